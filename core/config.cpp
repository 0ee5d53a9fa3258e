#include "core/config.h"

#include "platform/failure.h"
#include "platform/text_file.h"

namespace core {

std::string readInstallPath() {
    platform::InputFile f = platform::openForReading("config.dat");
    const std::string& s = f.bytes;
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos) throw platform::Failure(platform::err::inputPastEnd);
    if (s[i] == '"') {
        // Quotes keep commas and blanks.
        std::size_t close = s.find('"', i + 1);
        return s.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
    }
    std::size_t end = s.find_first_of(",\r\n", i);
    std::string item = s.substr(i, end == std::string::npos ? std::string::npos : end - i);
    item.erase(item.find_last_not_of(' ') + 1);
    return item;
}

}  // namespace core
