#pragma once
// Text from outside (a script's word, an option) as a message repeats it: cut
// short and with control bytes escaped, so that a long or hostile token
// neither floods the message nor steers the terminal.
#include <cstddef>
#include <string>
#include <string_view>

namespace shared {

constexpr std::size_t shownTokenChars = 60;

// At most shownTokenChars characters of token, "..." after a cut; control
// characters and bytes that are no UTF-8 as \t, \n, \r or \xNN.
std::string shownToken(std::string_view token);

}  // namespace shared
