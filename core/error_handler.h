#pragma once

namespace core {

// The one error handler: prints what the error number and the loading flags
// call for. True when editing goes on (startEditing); false when the program
// ends.
bool handleFailure(int number);

// The lines the handler prints for a failure of loading or saving: those of
// a wrong install path for 76, the one of any other failure otherwise.
void reportFailure(int number);

}  // namespace core
