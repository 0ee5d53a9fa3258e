#pragma once
// A log of every key the editor takes, written as a key script as it goes,
// so that vexoedit-headless replays the session, also after a crash.
#include <string>
#include <string_view>

namespace shared {

// Starts the log in a new file at path (an existing one is replaced), with
// header lines as comments; gives "" or why it could not be opened.
std::string openKeyLog(const std::string& path, std::string_view header);

// Appends comment lines.
void logNote(std::string_view note);

// Appends one key, after a comment line saying where it came from when there
// is one, and then a line end or, for a key of a run that goes on (the keys of
// one click), a blank. Each key reaches the file before the editor acts on it.
// A log that can no longer be written says so once on stderr and stops.
void logKey(const std::string& key, std::string_view note = {}, bool endsLine = true);

}  // namespace shared
