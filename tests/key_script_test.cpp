// Key scripts of the headless runner.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless/key_script.h"
#include "platform/keyboard.h"
#include "tests/test_support.h"

namespace {

using headless::ScriptToken;

// Flattens a script to one list, without a check beforehand. A directive enters as "@" and its
// argument, not its name, so a test sees where it stands among the keys.
std::vector<std::string> keysOf(const std::string& script) {
    std::istringstream in(script);
    headless::ScriptSource source{in};
    ScriptToken t;
    std::vector<std::string> keys;
    while (headless::nextScriptToken(source, t)) {
        if (t.kind != ScriptToken::Kind::keys) keys.push_back("@" + t.value);
        // The kind is part of the loop condition, so a directive adds no keys after its own entry.
        for (std::size_t n = 0; t.kind == ScriptToken::Kind::keys && n < keyCount(t) * static_cast<std::size_t>(t.repeat); ++n)
            keys.push_back(keyAt(t, n));
    }
    return keys;
}

// Runs the check alone; a script it refuses comes out as headless::ScriptError.
void checkScript(const std::string& script) {
    std::istringstream in(script);
    headless::checkKeyScript(in);
}

TEST(KeyScript, TokensBecomeKeys) {
    namespace key = platform::key;
    // F1 and F10 are two-byte keys led by zero, which is why they are built from character lists:
    // a plain literal would end at the zero. Undo and Redo are single control characters, those of
    // Ctrl+Z and Ctrl+Y.
    EXPECT_EQ(keysOf("Up Down\tLeft\nRight PgUp PgDn Delete Enter Esc Backspace Home End Insert F1 F10 Undo Redo"),
              (std::vector<std::string>{key::up, key::down, key::left, key::right, key::pgUp, key::pgDn, key::del,
                                        key::enter, key::escape, key::backspace, key::home, key::end, key::insert,
                                        std::string{'\0', ';'}, std::string{'\0', 'D'}, "\x1a", "\x19"}));
    // Every white space of the "C" locale parts tokens: scripts written on other systems end lines in "\r\n".
    EXPECT_EQ(keysOf("Up\r\nDown\vLeft\fRight\r"), (std::vector<std::string>{key::up, key::down, key::left, key::right}));
    // Inside quotes a backslash lets a quote or another backslash stand for itself.
    EXPECT_EQ(keysOf("\"ab\" \"\\\"\\\\\""), (std::vector<std::string>{"a", "b", "\"", "\\"}));
    // A letter that takes several bytes in the script becomes a single key byte.
    EXPECT_EQ(keysOf("\"ß\" \"äÖ\""), (std::vector<std::string>{"\xe1", "\x84", "\x99"}));
    // A repeat applies to the whole token, so "xy"*2 alternates x and y. Zero is a valid repeat
    // and types nothing.
    EXPECT_EQ(keysOf("Right*3 \"xy\"*2 Up*0"), (std::vector<std::string>{key::right, key::right, key::right, "x", "y", "x", "y"}));
    // A # opens a comment that runs to the end of the line, but inside quotes it is a key.
    EXPECT_EQ(keysOf("# a comment \"not typed\"\n\"#\" # another\nEsc"), (std::vector<std::string>{"#", key::escape}));
    EXPECT_EQ(keysOf("Up @shot a.png @text b.txt Down"), (std::vector<std::string>{key::up, "@a.png", "@b.txt", key::down}));
}

TEST(KeyScript, MalformedScriptsAreRefusedWithLineAndColumn) {
    struct Case {
        const char* script;
        int line, column;
    };
    // Lines and columns count from 1. A bad repeat is placed at its star, an unclosed quote at its
    // opening mark, and a missing argument just past the end: "@shot" has five characters, so
    // column 6. A bad escape is placed at the character after the backslash, but a character that
    // has no key at the opening quote.
    for (const Case& c : {Case{"Up\n  Sideways", 2, 3}, Case{"Up*x", 1, 3}, Case{"Up*", 1, 3}, Case{"\"abc", 1, 1},
                          Case{"Up\n\"a\" \"b", 2, 5}, Case{"@shot", 1, 6}, Case{"@photo x.png", 1, 1},
                          Case{"\"a\\n\"", 1, 4}, Case{"\"€\"", 1, 1}, Case{"up", 1, 1}}) {
        try {
            checkScript(c.script);
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const headless::ScriptError& e) {
            EXPECT_EQ(e.line, c.line) << c.script;
            EXPECT_EQ(e.column, c.column) << c.script;
        }
    }
}

TEST(KeyScript, UnknownKeysSuggestWhatWasMeant) {
    struct Case {
        const char* word;
        const char* message;
    };
    // The hint depends on the word: a single character or plain text is shown in quotes, a known
    // combination or other name gives the key's name, and a near miss, wrong case included, gives
    // the closest name. The quoted backslash is doubled so that the hint is itself a valid token.
    for (const Case& c : {
             Case{"n", "unknown key 'n' (letters are typed in quotes: \"n\")"},
             Case{"\\", "unknown key '\\' (letters are typed in quotes: \"\\\\\")"},
             Case{"ctrl+z", "unknown key 'ctrl+z' (Undo)"},
             Case{"Ctrl+Shift+Z", "unknown key 'Ctrl+Shift+Z' (Redo)"},
             Case{"Return", "unknown key 'Return' (Enter)"},
             Case{"Rigth", "unknown key 'Rigth' (did you mean Right?)"},
             Case{"up", "unknown key 'up' (did you mean Up?)"},
             Case{"Backspce", "unknown key 'Backspce' (did you mean Backspace?)"},
             Case{"hello", "unknown key 'hello' (text is typed in quotes: \"hello\")"},
         }) {
        try {
            checkScript(c.word);
            ADD_FAILURE() << "accepted: " << c.word;
        } catch (const headless::ScriptError& e) {
            // Both sides are C strings, so EXPECT_EQ would compare their addresses instead of the
            // text.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// A token in a message is cut short and shows its control characters
// escaped; a quote too long to hold is refused.
TEST(KeyScript, OffendingTokensAreShownCutAndEscaped) {
    struct Case {
        std::string script, message;
    };
    // The cut comes after 60 characters of the token, counted before escaping: ESC and "[31m" make
    // 5, and 55 x's fill the rest. In the directive below, "@" and the control character leave
    // room for 58 y's.
    const std::string cut = "\\x1B[31m" + std::string(55, 'x') + "...";
    for (const Case& c : {Case{"Up \x1b[31m" + std::string(200000, 'x'), "unknown key '" + cut + "'"},
                          Case{"@\x07" + std::string(300, 'y'), "unknown directive '@\\x07" + std::string(58, 'y') + "...'"},
                          Case{"Up*\t1", "bad repeat '*'"},
                          Case{"\"" + std::string(headless::maxQuotedChars + 1, 'q') + "\"",
                               "a quoted text of more than 1000000 characters"}}) {
        try {
            checkScript(c.script);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const headless::ScriptError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

// Five texts of ten keys a million times make the most a script may type; a
// sixth is refused where it stands, before anything runs.
TEST(KeyScript, ExpansionBeyondTheLimitIsRefused) {
    std::string script;
    for (int i = 0; i < 5; ++i) script += "\"abcdefghij\"*1000000\n";
    EXPECT_NO_THROW(checkScript(script));
    vt::Sandbox box;
    const vt::Run run = vt::runHeadless(box, script + "  \"a\"\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "script.keys:6:3: the script comes to more than 50000000 keys\n");
    EXPECT_FALSE(box.exists("page.png"));
}

}  // namespace
