#include "core/backups.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/state_trust.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/name_hash.h"
#include "platform/state_dir.h"
#include "platform/text_file.h"

namespace core {

namespace {

// A folder name a person recognises the install directory by; the hash keeps
// two directories with the same readable name apart.
std::string folderOf(const std::string& installPath) {
    std::string readable;
    for (unsigned char c : installPath)
        readable += std::isalnum(c) || c == '.' || c == '-' ? static_cast<char>(c) : '_';
    readable.erase(0, readable.find_first_not_of('_'));
    if (readable.size() > 80) readable.erase(0, readable.size() - 80);
    return readable + "-" + platform::shortHashOf(installPath);
}

// "2026-12-22_19-40-12.345": sorts as the times do.
std::string stampOf(const timespec& t) {
    char text[40];
    std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", std::localtime(&t.tv_sec));
    std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(t.tv_nsec / 1000000));
    return text;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// All but the newest backupsPerLevel backups of the level file go.
void removeOldest(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() >= prefix.size() + 23 && name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    }
    ::closedir(d);
    if (names.size() <= static_cast<std::size_t>(backupsPerLevel)) return;
    std::sort(names.begin(), names.end());
    for (std::size_t i = 0; i + backupsPerLevel < names.size(); ++i) ::unlink((dir + names[i]).c_str());
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// backups/<install directory>/<level file>/ in the state directory: a save
// looks only at the backups of its own level.
std::string backupDirectory(const std::string& levelBase) {
    return platform::stateDirectory("backups/" + folderOf(model::editor.installPath) + "/" + levelBase);
}

}  // namespace

std::string keepBackupOf(const std::string& levelPath, const std::string& newBytes) {
    const std::string prefix = baseName(levelPath) + ".";
    try {
        if (!stateDirectoryUsable()) return "";
        // Named and dated by when the version it keeps was saved.
        struct stat level {};
        if (::stat(levelPath.c_str(), &level) != 0) level.st_mtim = timespec{std::time(nullptr), 0};
        const std::string dir = backupDirectory(baseName(levelPath));
        const std::string stamp = stampOf(level.st_mtim);
        std::string name = dir + prefix + stamp;
        // Versions saved within one millisecond.
        for (int n = 1; exists(name); ++n) name = dir + prefix + stamp + "-" + std::to_string(n);
        if (platform::copyToPrivateFile(levelPath, name, newBytes)) {
            // The folder is the user's own alone, so the name is still the file just made.
            const timespec times[2] = {level.st_atim, level.st_mtim};
            ::utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW);
            ::chmod(name.c_str(), level.st_mode & 0600);
            removeOldest(dir, prefix);
        }
    } catch (const platform::Failure& f) {
        return "vexoedit: " + baseName(levelPath) + " is saved without a backup of the version it replaces (error " +
               std::to_string(f.number) + ")\n";
    }
    return "";
}

}  // namespace core
