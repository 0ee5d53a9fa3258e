// Temporary: replaced by the property editor.
#include "propedit/edit_properties.h"
namespace propedit {
void editProperties() {}
}  // namespace propedit
