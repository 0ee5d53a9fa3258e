/*
 * Settles which config file is read and takes the install path from it. chooseConfigFile has to
 * run first: it sets configFile and configSource and decides whether a later rememberConfigFile
 * may write. readInstallPath then opens whatever configFile names. A platform failure with the
 * remembered path is not passed on, while one in reading the config file itself goes to the
 * caller.
 */
#include "core/config.h"

#include <climits>
#include <optional>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/state_dir.h"
#include "platform/text_file.h"
#include "platform/standard_error.h"

namespace core {

std::string configFile = "config.dat";
ConfigSource configSource = ConfigSource::currentDirectory;

namespace {

constexpr const char* rememberedName = "last-config";
bool remembering = false;
// The remembered path as last read or written here, if it was.
std::optional<std::string> rememberedAtStart;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The remembered path, empty when there is none to be had.
std::string rememberedConfigFile() {
    const std::string dir = platform::configDirectoryName();
    if (dir.empty()) return "";
    try {
        // Room for a path of PATH_MAX bytes and the newline that rememberConfigFile adds.
        std::string path = platform::readSmallFile(dir + rememberedName, PATH_MAX + 1);
        if (!path.empty() && path.back() == '\n') path.pop_back();
        return path;
    } catch (const platform::Failure&) {
        return "";
    }
}

}  // namespace

void chooseConfigFile(const std::string& named, bool useRemembered) {
    remembering = useRemembered;
    rememberedAtStart.reset();
    if (!named.empty()) {
        configFile = named;
        configSource = ConfigSource::option;
    } else if (platform::nameTaken("config.dat") || !useRemembered) {
        // Without useRemembered this is chosen whether or not the file is there.
        configFile = "config.dat";
        configSource = ConfigSource::currentDirectory;
    } else if (rememberedAtStart = rememberedConfigFile(); !rememberedAtStart->empty()) {
        configFile = *rememberedAtStart;
        configSource = ConfigSource::remembered;
    } else {
        configFile = "config.dat";
        configSource = ConfigSource::none;
    }
}

void rememberConfigFile() {
    if (!remembering) return;
    const std::string path = platform::absoluteNormalPath(configFile);
    // Unset means the remembered path was not looked at while choosing, so it is read now; set but
    // empty means there was none. An unchanged path is not written again.
    if (path.empty() || path == (rememberedAtStart ? *rememberedAtStart : rememberedConfigFile())) return;
    try {
        platform::writeFileAtomically(platform::configDirectory() + rememberedName, path + "\n");
        rememberedAtStart = path;
    } catch (const platform::Failure& f) {
        platform::sayOnStandardError("vexoedit: cannot remember " + path + " for the next start (error " +
                                     std::to_string(f.number) + ")\n");
    }
}

std::string readInstallPath() {
    platform::InputFile f = platform::openForReading(configFile);
    while (platform::moreInput(f) && f.bytes[f.pos] == ' ') ++f.pos;
    // A file that is empty or all blanks fails here, while a comma or line end at this place gives
    // an empty path.
    if (!platform::moreInput(f)) throw platform::Failure(platform::err::inputPastEnd);

    // Quotes keep commas and blanks; neither kind of item goes past the line.
    const bool quoted = f.bytes[f.pos] == '"';
    if (quoted) ++f.pos;
    std::string item;
    while (platform::moreInput(f)) {
        const char c = f.bytes[f.pos++];
        // Unquoted, a,b ends at the comma and gives a; in quotes the comma is kept and the item is
        // a,b.
        if (isLineEnd(c) || (quoted ? c == '"' : c == ',')) break;
        // The system would end the name at a NUL and open another file.
        if (c == '\0' || item.size() >= PATH_MAX) throw platform::Failure(platform::err::badFileName);
        item += c;
    }
    // Drops the blanks before the comma. For an empty item npos + 1 wraps to 0, so the erase stays
    // in range.
    if (!quoted) item.erase(item.find_last_not_of(' ') + 1);
    return item;
}

}  // namespace core
