// The key log: every key the editor takes, written as a key script that the
// headless runner reads back as the same keys.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless/key_script.h"
#include "app/shared/key_log.h"
#include "app/shared/key_names.h"
#include "platform/keyboard.h"
#include "tests/test_support.h"

namespace {

// Runs the checker over the whole script first, so a malformed token throws before a key is
// gathered, then reads it again from the start as a run would.
std::vector<std::string> keysOf(const std::string& script) {
    std::istringstream in(script);
    headless::checkKeyScript(in);
    // The check has used up the stream. Its state is cleared before the seek, since seekg does
    // nothing while failbit is set.
    in.clear();
    in.seekg(0);
    headless::ScriptSource source{in};
    headless::ScriptToken t;
    std::vector<std::string> keys;
    // The index runs on over the repeats: two keys repeated twice give n = 0 to 3.
    while (headless::nextScriptToken(source, t))
        for (std::size_t n = 0; n < keyCount(t) * static_cast<std::size_t>(t.repeat); ++n) keys.push_back(keyAt(t, n));
    return keys;
}

TEST(KeyLog, EveryKeyIsWrittenAsATokenThatReadsBackAsIt) {
    std::vector<std::string> keys;
    for (const shared::NamedKey& k : shared::namedKeys) keys.push_back(k.key);
    // Starts at 1 because a zero byte leads a two-byte key.
    for (int code = 1; code < 256; ++code) keys.emplace_back(1, static_cast<char>(code));
    for (const std::string& key : keys) {
        auto token = shared::scriptTokenOf(key);
        // A named key may begin with a zero byte, so the last byte is shown, as a number from 0 to
        // 255.
        ASSERT_TRUE(token.has_value()) << static_cast<int>(static_cast<unsigned char>(key.back()));
        EXPECT_EQ(keysOf(*token), std::vector<std::string>{key}) << *token;
    }
    EXPECT_EQ(*shared::scriptTokenOf(platform::key::undo), "Undo");
    EXPECT_EQ(*shared::scriptTokenOf("\""), "\"\\\"\"");
    EXPECT_FALSE(shared::scriptTokenOf(std::string{'\0', 'X'}));
}

TEST(KeyLog, IsAScriptOfTheKeysWithNotesAsComments) {
    vt::Sandbox box;
    const std::string path = box.dir + "/keys.log";
    // An empty string means the log is open; otherwise the result is the reason. Each line of the
    // note becomes a comment of its own.
    ASSERT_EQ(shared::openKeyLog(path, "started here\nreplay it"), "");
    using namespace platform::key;
    shared::logKey("c");
    // The note goes on a line before its key; the empty note of the next call adds none.
    shared::logKey(right, "left press at 330,240 with tool p", false);
    shared::logKey(right, "", false);
    shared::logKey("p");
    shared::logKey("#");
    shared::logKey(sharpS);
    EXPECT_EQ(box.readFile("keys.log"),
              "# started here\n# replay it\n\"c\"\n# left press at 330,240 with tool p\nRight Right \"p\"\n\"#\"\n\"ß\"\n");
    EXPECT_EQ(keysOf(box.readFile("keys.log")), (std::vector<std::string>{"c", right, right, "p", "#", sharpS}));

    // A new log replaces the file; one that cannot be opened says why.
    ASSERT_EQ(shared::openKeyLog(path, "again"), "");
    EXPECT_EQ(box.readFile("keys.log"), "# again\n");
    EXPECT_EQ(shared::openKeyLog(box.dir + "/no/such/dir/keys.log", ""), "No such file or directory");
    shared::logKey("c");  // no log: nothing to write to
}

}  // namespace
