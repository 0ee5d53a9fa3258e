// Key scripts of the headless runner.
#include <gtest/gtest.h>

#include "app/headless/key_script.h"
#include "platform/keyboard.h"

namespace {

using headless::ScriptStep;

std::vector<std::string> keysOf(const std::string& script) {
    std::vector<std::string> keys;
    for (const auto& s : headless::parseKeyScript(script))
        keys.push_back(s.kind == ScriptStep::Kind::key ? s.value : "@" + s.value);
    return keys;
}

TEST(KeyScript, TokensBecomeKeys) {
    namespace key = platform::key;
    EXPECT_EQ(keysOf("Up Down\tLeft\nRight PgUp PgDn Delete Enter Esc Backspace Home End Insert F1 F10 Undo Redo"),
              (std::vector<std::string>{key::up, key::down, key::left, key::right, key::pgUp, key::pgDn, key::del,
                                        key::enter, key::escape, key::backspace, key::home, key::end, key::insert,
                                        std::string{'\0', ';'}, std::string{'\0', 'D'}, "\x1a", "\x19"}));
    EXPECT_EQ(keysOf("\"ab\" \"\\\"\\\\\""), (std::vector<std::string>{"a", "b", "\"", "\\"}));
    EXPECT_EQ(keysOf("\"ß\" \"äÖ\""), (std::vector<std::string>{"\xe1", "\x84", "\x99"}));
    EXPECT_EQ(keysOf("Right*3 \"xy\"*2 Up*0"), (std::vector<std::string>{key::right, key::right, key::right, "x", "y", "x", "y"}));
    EXPECT_EQ(keysOf("# a comment \"not typed\"\n\"#\" # another\nEsc"), (std::vector<std::string>{"#", key::escape}));
    EXPECT_EQ(keysOf("Up @shot a.png @text b.txt Down"), (std::vector<std::string>{key::up, "@a.png", "@b.txt", key::down}));
}

TEST(KeyScript, MalformedScriptsAreRefusedWithLineAndColumn) {
    struct Case {
        const char* script;
        int line, column;
    };
    for (const Case& c : {Case{"Up\n  Sideways", 2, 3}, Case{"Up*x", 1, 3}, Case{"Up*", 1, 3}, Case{"\"abc", 1, 1},
                          Case{"Up\n\"a\" \"b", 2, 5}, Case{"@shot", 1, 6}, Case{"@photo x.png", 1, 1},
                          Case{"\"a\\n\"", 1, 4}, Case{"\"€\"", 1, 1}, Case{"up", 1, 1}}) {
        try {
            headless::parseKeyScript(c.script);
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const headless::ScriptError& e) {
            EXPECT_EQ(e.line, c.line) << c.script;
            EXPECT_EQ(e.column, c.column) << c.script;
        }
    }
}

}  // namespace
