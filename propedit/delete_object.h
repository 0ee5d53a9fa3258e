#pragma once
#include <string>

namespace propedit {

// Removes the selected object; the later ones move down one number each.
void deleteSelected(const std::string& key);

}  // namespace propedit
