#include "core/backups.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/state_trust.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/file_system.h"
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
std::string stampOf(long long nanoseconds) {
    const std::time_t seconds = static_cast<std::time_t>(nanoseconds / 1000000000);
    char text[40];
    const std::tm local = platform::localTimeOf(seconds);
    std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(nanoseconds / 1000000 % 1000));
    return text;
}

// All but the newest backupsPerLevel backups of the level file go.
void removeOldest(const platform::StateFolder& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (std::string& name : platform::namesIn(folder))
        if (name.size() >= prefix.size() + 23 && name.compare(0, prefix.size(), prefix) == 0) names.push_back(std::move(name));
    if (names.size() <= static_cast<std::size_t>(backupsPerLevel)) return;
    std::sort(names.begin(), names.end());
    for (std::size_t i = 0; i + backupsPerLevel < names.size(); ++i) platform::removeFile(folder, names[i]);
}

// backups/<install directory>/<level file>/ in the state directory: a save
// looks only at the backups of its own level.
platform::StateFolder backupFolder(const std::string& levelBase) {
    return platform::openStateFolder("backups/" + folderOf(platform::withOwnSeparators(model::editor.installPath)) + "/" +
                                     levelBase);
}

}  // namespace

std::string keepBackupOf(const std::string& levelPath, const std::string& newBytes) {
    const std::string prefix = platform::lastPartOf(levelPath) + ".";
    try {
        if (!stateDirectoryUsable()) return "";
        const platform::StateFolder folder = backupFolder(platform::lastPartOf(levelPath));
        // Named and dated by when the version it keeps was saved; versions
        // saved within one millisecond are told apart by a number.
        std::string stamp;
        const auto nameFor = [&](long long saved, int n) {
            if (n == 0) stamp = stampOf(saved != 0 ? saved : static_cast<long long>(std::time(nullptr)) * 1000000000);
            return n == 0 ? prefix + stamp : prefix + stamp + "-" + std::to_string(n);
        };
        if (!platform::copyToPrivateFile(levelPath, folder, nameFor, newBytes).empty()) removeOldest(folder, prefix);
    } catch (const platform::Failure& f) {
        return platform::lastPartOf(levelPath) + " is saved without a backup of the version it replaces (error " +
               std::to_string(f.number) + ")";
    }
    return "";
}

}  // namespace core
