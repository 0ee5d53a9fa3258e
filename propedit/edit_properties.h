#pragma once

namespace propedit {

// The property editor on "e": returns on Escape or when its table is empty.
void editProperties();

}  // namespace propedit
