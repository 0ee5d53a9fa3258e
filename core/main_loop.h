#pragma once

namespace core {

// Runs passes until Escape; failures propagate to the error handler.
void mainLoop();

}  // namespace core
