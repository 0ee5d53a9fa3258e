#pragma once
// The verbs of vexolevel: each takes the arguments after its name and gives
// the exit status.
#include <string>
#include <vector>

namespace vexolevel {

using Args = std::vector<std::string>;

namespace status {
constexpr int ok = 0;
constexpr int problem = 1;  // a level with problems, or one that could not be used
constexpr int usage = 2;    // bad arguments, or a file that cannot be opened
}  // namespace status

struct Verb {
    const char* name;
    const char* help;  // the usage line and what the verb does
    int (*run)(const Args& args);
};

extern const Verb renderVerb, checkVerb, jsonVerb, datVerb, tmxVerb;

// An argument that starts with "-" and is not "-" alone, the standard stream.
inline bool isOption(const std::string& a) { return a.starts_with("-") && a != "-"; }

// Prints the verb's usage on stderr; gives status::usage.
int usageError(const Verb& verb);

}  // namespace vexolevel
