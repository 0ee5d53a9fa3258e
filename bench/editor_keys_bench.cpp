// One key of the property editor beside one arrow key of the main loop, on
// a full level, timed in turn. One editor runs for the whole row, on a stack
// of its own: its keyboard hands out a batch of keys and then returns to the
// bench until the next batch, so that both kinds of key run in the real
// loops and the bench still decides when each batch is timed.
#include <ucontext.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/full_level.h"
#include "bench/interleaved.h"
#include "core/activity.h"
#include "core/startup.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/keyboard.h"

namespace bench {

namespace {

namespace key = platform::key;

// Arrows around a square: the cursor ends where it started.
const std::vector<std::string> arrowCycle{key::right, key::down, key::left, key::up};
// Moving between fields and objects and changing values, each change
// undone: it ends on the object and field it started from, those of a
// property editor just started.
const std::vector<std::string> propertyCycle{key::right, "5", key::backspace, key::pgDn, key::right,
                                             "7", key::backspace, key::pgUp, key::left, key::left};

const std::vector<std::string> enter{"e"}, leave{key::escape}, none;

struct Session : platform::Keyboard {
    ucontext_t bench{}, editor{};
    std::vector<char> stack = std::vector<char>(8 << 20);
    // The keys to hand out before going back to the bench: `count` of
    // `cycle`, round and round.
    const std::vector<std::string>* cycle = &none;
    std::size_t next = 0, count = 0;
    bool ending = false;

    std::string waitKey() override {
        while (next == count) {
            swapcontext(&editor, &bench);
            if (ending) throw platform::InputEnded{};
        }
        return (*cycle)[next++ % cycle->size()];
    }
    // Hands out `cycles` times the keys of `c`, and comes back when the
    // editor waits for the key after them. Whole cycles leave the editor as
    // they found it.
    void type(const std::vector<std::string>& c, int cycles = 1) {
        cycle = &c;
        next = 0;
        count = c.size() * static_cast<std::size_t>(cycles);
        swapcontext(&bench, &editor);
    }
};

bool inPropertyEditor() { return core::keyTaker == core::KeyTaker::propertyEditor; }

// The editor's whole run, on the session's stack.
void runEditor() { core::runEditor({}); }

}  // namespace

PairedRow propertyKeyRow() {
    // The editor starts where config.dat names the scratch directory, with
    // the full level as level 999.
    fullLevel();
    model::editor.levelNum = "999";
    levelfile::writeLevelFile();
    const std::string dir = benchDir();
    std::ofstream(dir + "config.dat", std::ios::binary) << '"' << dir << "\"\r\n";
    const auto back = std::filesystem::current_path();
    std::filesystem::current_path(dir);

    Session session;
    platform::useKeyboard(session);
    getcontext(&session.editor);
    session.editor.uc_stack.ss_sp = session.stack.data();
    session.editor.uc_stack.ss_size = session.stack.size();
    session.editor.uc_link = &session.bench;
    makecontext(&session.editor, runEditor, 0);
    session.type(none);  // to the first wait of the main loop

    const Batched property{[&](int cycles) { session.type(propertyCycle, cycles); },
                           [&] {
                               if (!inPropertyEditor()) session.type(enter);
                           }};
    const Batched arrow{[&](int cycles) { session.type(arrowCycle, cycles); },
                        [&] {
                            if (inPropertyEditor()) session.type(leave);
                        }};
    Paired paired = timePaired(property, arrow);
    session.ending = true;
    session.type(none);
    std::filesystem::current_path(back);

    // From cycles to keys.
    const double perProperty = static_cast<double>(propertyCycle.size()), perArrow = static_cast<double>(arrowCycle.size());
    paired.oursNs /= perProperty;
    paired.floorNs /= perArrow;
    for (double* r : {&paired.ratio, &paired.lowRatio, &paired.highRatio}) *r *= perArrow / perProperty;
    return {"one property-editor key, the mix of moves, digits and new selections", "one arrow key", 2.0, paired};
}

}  // namespace bench
