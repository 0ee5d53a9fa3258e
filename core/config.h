#pragma once
// config.dat: which one the editor reads, and the install path in it.
#include <string>

namespace core {

// Where the config file read at start came from.
enum class ConfigSource { option, currentDirectory, remembered, none };

extern std::string configFile;  // the path read; "config.dat" unless chosen otherwise
extern ConfigSource configSource;

// Picks the config file: the one named on the command line (non-empty
// `named`), else config.dat in the current directory, else, with
// `useRemembered`, the one remembered by rememberConfigFile. When none is
// there, configFile stays "config.dat", whose reading fails as it always has.
void chooseConfigFile(const std::string& named, bool useRemembered);

// Once the editor has started on it, remembers configFile, as an absolute
// path, for a later start that finds none; only after chooseConfigFile was
// told to use remembered ones. A failure is said on stderr; starting goes on.
void rememberConfigFile();

// The install path: the first text item of configFile.
std::string readInstallPath();

}  // namespace core
