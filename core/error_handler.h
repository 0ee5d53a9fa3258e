#pragma once

namespace core {

// The one error handler: prints what the error number and the loading flags
// call for. True when editing goes on (startEditing); false when the program
// ends.
bool handleFailure(int number);

}  // namespace core
