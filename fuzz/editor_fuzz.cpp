// The whole editor on any key sequence: main loop, tools, property editor,
// "n", "#", "o" and "s" into a scratch directory, Undo and Redo. After every key the
// counts, the property editor's selection and field, and every level just
// saved or loaded are checked.
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "core/startup.h"
#include "fuzz/fuzz_target.h"
#include "levelfile/level_file.h"
#include "levelfile/level_records.h"
#include "model/model.h"
#include "platform/keyboard.h"
#include "platform/number_text.h"
#include "propedit/editor_state.h"
#include "propedit/fields.h"

namespace fuzz {

namespace {

namespace key = platform::key;

// Every key either loop acts on, some answer characters and one key that
// nothing acts on. Escape ends the run in the main loop, so it appears once.
// New keys go at the end, so that kept inputs keep their meaning.
const std::array<std::string, 42> keys{
    key::up, key::down, key::left, key::right, "#", "n", "R", "r", "l", "p", "d", "c", "0", key::sharpS,
    "j", "+", "-", "e", key::enter, "o", "s", key::escape, key::pgUp, key::pgDn, key::del, key::backspace,
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "x", key::home, " ", key::undo, key::redo, key::undo, key::redo,
};

// A level with every kind of object, loaded at start as level 999.
const std::string startLevel =
    " 5  5  0 \r\n"
    " 1  100  50  200  80  0 \r\n"
    " 3  300  200  340  210  3  100  250  100 \r\n"
    " 5  10  300  60  320  400  500  310  1 \r\n"
    " 6  200  100  150  90  0 \r\n"
    " 2  400  400  380  420  0 \r\n"
    " 1  10  10 \r\n 2  20  20 \r\n 3  30  30 \r\n 4  320  240  10  20 \r\n 4  50  60  1.5  2.25 \r\n";

float throughText(float v) { return platform::storeSingle(platform::parseNumber(platform::formatNumber(v))); }

// The saved file read back equals the tables, each saved value as its text gives it.
void checkSavedLevel() {
    const model::Level saved = model::level;
    levelfile::readLevel(model::level, [](const levelfile::Item&, float v) { return throughText(v); });
    const model::Level expected = model::level;
    model::level = saved;
    levelfile::readLevelFile();
    require(model::sameLevel(model::level, expected), "level " + model::editor.levelNum + " reads back differently");
    model::level = saved;
}

bool wholeIn(float v, float low, float high) { return v >= low && v <= high && v == static_cast<float>(static_cast<int>(v)); }

void checkState() {
    require(wholeIn(model::level.boxCount, 0, model::maxBoxes), "box count " + std::to_string(model::level.boxCount));
    require(wholeIn(model::level.pointCount, 0, model::maxPoints), "point count " + std::to_string(model::level.pointCount));
    if (model::editor.fieldIndex == 0) return;
    const float count = propedit::count();
    require(wholeIn(propedit::selection(), 1, count), "selection " + std::to_string(propedit::selection()));
    require(model::editor.fieldCount == propedit::fieldCountOf(model::editor.editTable, propedit::selectedSlot()),
            "field count of the selected object");
    require(wholeIn(model::editor.fieldIndex, 1, model::editor.fieldCount), "field " + std::to_string(model::editor.fieldIndex));
}

struct FileStamp {
    ino_t inode = 0;
    long long nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

class FuzzKeyboard : public platform::Keyboard {
public:
    FuzzKeyboard(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::string waitKey() override {
        checkState();
        const std::string name = levelfile::levelFileName();
        const FileStamp now = stampOf(name);
        // A level file new since its name was last current has just been
        // saved or loaded, and reads back as the tables hold it. Undo may
        // bring back an earlier name; its file is then as it was seen.
        auto seen = stamps_.find(name);
        if (now.inode != 0 && (seen == stamps_.end() || !(seen->second == now))) {
            checkSavedLevel();
            stamps_[name] = now;
        }
        if (next_ >= size_) throw platform::InputEnded{};
        return keys[data_[next_++] % keys.size()];
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
    std::map<std::string, FileStamp> stamps_;
};

}  // namespace

int editor(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const std::string dir = [] {
        const std::string d = scratchDirectory();
        fs::create_directory(d + "levels");
        fs::create_directory(d + "state");
        ::setenv("XDG_STATE_HOME", (d + "state").c_str(), 1);
        fs::current_path(d);
        std::FILE* config = std::fopen("config.dat", "wb");
        std::fputs(("\"" + d + "levels/\"\r\n").c_str(), config);
        std::fclose(config);
        return d;
    }();
    // Each run starts afresh: no level saved by an earlier one, no recovery copy.
    for (const char* sub : {"levels", "state"})
        for (const auto& e : fs::directory_iterator(dir + sub)) fs::remove_all(e.path());
    std::FILE* level = std::fopen((dir + "levels/level999.dat").c_str(), "wb");
    std::fputs(startLevel.c_str(), level);
    std::fclose(level);

    FuzzKeyboard keyboard(data, size);
    platform::useKeyboard(keyboard);
    // The error handler's lines would only bury libFuzzer's.
    std::streambuf* err = std::cerr.rdbuf(nullptr);
    core::runEditor({});
    std::cerr.rdbuf(err);
    std::cerr.clear();
    return 0;
}

}  // namespace fuzz

VEXO_FUZZ_ENTRY(fuzz::editor)
