#pragma once
// Backups: before a save replaces a level file, the version it replaces is
// kept in the state directory's backups/, in a folder per install directory
// and level file, the last 20 per level file, each of mode 0600.
#include <string>

namespace core {

constexpr int backupsPerLevel = 20;

// Keeps the file at levelPath unless it is missing or already holds
// newBytes. Gives, when the backup cannot be kept, the words to say once the
// save is done, without a program's name or line end: the save goes on
// without it.
std::string keepBackupOf(const std::string& levelPath, const std::string& newBytes);

}  // namespace core
