#pragma once
// The user's directories for vexoedit: state in $XDG_STATE_HOME/vexoedit/
// (or ~/.local/state/vexoedit/), settings in $XDG_CONFIG_HOME/vexoedit/ (or
// ~/.config/vexoedit/). The state directory and every folder in it are made
// with mode 0700, and each is used only while it is a directory (no symbolic
// link) of the user's own that nobody else may write to; the files in it are
// written with writePrivateFile.
#include <string>

#include "platform/failure.h"
#include "platform/text_file.h"

namespace platform {

// Raised when the state directory, or a folder in it, is not the user's own.
struct StateDirectoryDistrusted : Failure {
    std::string why;  // "/x/vexoedit/ belongs to user 65534"
    explicit StateDirectoryDistrusted(std::string w) : Failure(err::permissionDenied), why(std::move(w)) {}
};

// The state directory, ending in '/'; `sub` names a folder inside it
// ("backups/x"), made when missing. Raises Failure when it cannot be had, and
// StateDirectoryDistrusted when it is not the user's own.
std::string stateDirectory(const std::string& sub = "");

// The same folder, kept open on POSIX systems so that what is done in it
// looks its names up from the very folder that was checked; on Windows,
// which has no such descriptors, names go by the path.
struct StateFolder {
    std::string path;  // ending in a separator
    OwnedDescriptor opened;
};
StateFolder openStateFolder(const std::string& sub = "");

// The settings directory, ending in '/', as it is named: empty when neither
// variable names a place. Nothing is made.
std::string configDirectoryName();
// The same, made (private to the user) when missing; raises Failure when it
// cannot be had.
std::string configDirectory();

}  // namespace platform
