/*
 * Prints one line for each recovery copy found for the install directory. listLeftWork first puts
 * the path from the config file into the model, since leftCopies is given none, and lineOf then
 * words each copy.
 */
#include "core/left_work_list.h"


#include "core/config.h"
#include "model/model.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/standard_error.h"

namespace core {

namespace {

// A level number is any text typed; one line per copy whatever it holds.
std::string shown(const std::string& levelNum) {
    std::string t = platform::cp437ToUtf8(levelNum);
    // The cast matters: where char is signed, the bytes of UTF-8 letters are negative and would
    // pass as below 32.
    for (char& ch : t)
        if (static_cast<unsigned char>(ch) < 32 || ch == 127) ch = '?';
    return t;
}

}  // namespace

std::string lineOf(const LeftCopy& c) {
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", std::localtime(&c.time));
    std::string line = c.id + "  " + when;
    // A damaged copy without a number shows just its ID, time and "damaged"; an undamaged one
    // without a number is called level.dat.
    if (!c.damaged || !c.levelNum.empty())
        line += "  " + (c.levelNum.empty() ? std::string("level.dat") : "level " + shown(c.levelNum));
    if (c.damaged) return line + "  damaged";
    line += "  boxes " + std::to_string(c.boxes) + "  points " + std::to_string(c.points);
    return line + "  " + (c.program.empty() ? "unknown program" : c.program);
}

int listLeftWork() {
    try {
        model::editor.installPath = readInstallPath();
    } catch (const platform::Failure& f) {
        platform::sayOnStandardError("vexoedit: " + configFile + " cannot be read (error " + std::to_string(f.number) + ")\n");
        return 1;
    }
    for (const LeftCopy& c : leftCopies(CopyBytes::dropped)) platform::writeToStandardOutput(lineOf(c) + '\n');
    return 0;
}

}  // namespace core
