// The property editor repaints only what a key changes; on seeded random
// levels and key sessions the page must come out as when every pass draws
// the marking and writes the panel whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/keyboard.h"
#include "platform/page.h"
#include "platform/text_grid.h"
#include "propedit/edit_properties.h"
#include "propedit/panel.h"
#include "propedit/value_entry.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "render/shapes.h"
#include "tests/test_support.h"

namespace {

constexpr int share = vt::sanitizerShare;

namespace key = platform::key;

// What a key leaves on the page: its pixels and where text goes next.
std::uint64_t pageHash() {
    std::uint64_t h = 14695981039346656037u;
    const auto& px = platform::page.pixels;
    for (std::size_t i = 0; i < px.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, &px[i], 8);
        h = (h ^ w) * 1099511628211u;
    }
    for (int v : {platform::page.textRow, platform::page.textCol, platform::page.textColor})
        h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211u;
    return h;
}

// Notes the page at every wait for a key; for the reference, the panel is
// forgotten before each key, so that every pass writes it whole.
struct NotingKeyboard : platform::Keyboard {
    std::vector<std::string> keys;
    bool reference = false;
    std::size_t next = 0;
    std::vector<std::uint64_t> seen;
    std::string waitKey() override {
        seen.push_back(pageHash());
        if (next == keys.size()) throw platform::InputEnded{};
        if (reference) propedit::forgetPanel();
        return keys[next++];
    }
};

struct SessionMaker {
    std::mt19937 rng;
    int below(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    // Values of every length the print form has, halves that round onto
    // either side of a text cell's edge, and values that draw nothing.
    float value() {
        switch (below(10)) {
        case 0: return -static_cast<float>(below(100000)) / 8;
        case 1: return static_cast<float>(below(1000)) * 1e7f;
        case 2: return 1.0f / static_cast<float>(1 + below(1000));
        case 3: return static_cast<float>(8 * below(81)) + (below(2) ? 0.5f : -0.5f);
        case 4: {
            static constexpr float odd[] = {NAN, INFINITY, -INFINITY, 3e9f, -3e9f, 4096.5f};
            return odd[below(6)];
        }
        default: return static_cast<float>(below(640));
        }
    }
    // Mostly on or near the panel's rows (pixel rows 448 to 463).
    float y() {
        switch (below(4)) {
        case 0: return static_cast<float>(430 + below(50));
        case 1: return static_cast<float>(440 + below(30)) + 0.5f;
        case 2: return value();
        default: return static_cast<float>(below(480));
        }
    }
    float radius() { return below(4) == 0 ? value() : static_cast<float>(below(30)); }
    void level() {
        model::resetModel();
        auto& b = model::level.boxes;
        auto& p = model::level.points;
        model::level.boxCount = static_cast<float>(below(6));
        model::level.pointCount = static_cast<float>(below(6));
        // Now and then a kind of a long print form, whose entry's blanks reach the rows' last words.
        auto kind = [&](int n) { return below(8) ? static_cast<float>(below(n)) : value(); };
        for (int i = 1; i <= 6; ++i) {
            b.kind[i] = kind(8);
            b.x1[i] = value(), b.y1[i] = y(), b.x2[i] = value(), b.y2[i] = y();
            b.auxX[i] = value(), b.auxY[i] = y(), b.speed[i] = value(), b.time[i] = value(), b.tag[i] = value();
            p.kind[i] = kind(6);
            p.x[i] = value(), p.y[i] = y(), p.radius[i] = radius(), p.jForce[i] = value();
        }
    }
    std::vector<std::string> keys() {
        static const std::vector<std::string> all{key::left, key::right, key::pgUp, key::pgDn, "o", key::del,
                                                  key::backspace, "0", "5", "9", "x", key::up};
        std::vector<std::string> k;
        for (int n = 6 + below(14); n > 0; --n) k.push_back(all[static_cast<std::size_t>(below(static_cast<int>(all.size())))]);
        if (below(2)) k.push_back(key::escape);
        return k;
    }
};

std::vector<std::uint64_t> run(NotingKeyboard& keyboard) {
    platform::useKeyboard(keyboard);
    try {
        propedit::editProperties();
    } catch (const platform::InputEnded&) {
    }
    keyboard.seen.push_back(pageHash());
    return keyboard.seen;
}

TEST(PanelSameness, KeysRepaintTheSamePageAsWholePasses) {
    SessionMaker make{std::mt19937(2626)};
    static platform::Page before;
    int wrong = 0, keys = 0;
    for (int n = 0; keys < 12000 / share; ++n) {
        make.level();
        platform::resetPage();
        platform::locate(57, 1);
        platform::printText("older text under the panel, left as it is", false);
        render::drawLevel();
        before = platform::page;
        const model::Level level = model::level;
        const model::Editor editor = model::editor;
        NotingKeyboard ours, whole;
        ours.keys = whole.keys = make.keys();
        whole.reference = true;
        keys += static_cast<int>(ours.keys.size());
        const auto got = run(ours);
        const platform::Page after = platform::page;
        platform::page = before;
        model::level = level;
        model::editor = editor;
        const auto expected = run(whole);
        if ((got != expected || after.cells != platform::page.cells) && ++wrong <= 5) {
            std::size_t at = 0;
            while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
            ADD_FAILURE() << "session " << n << " differs after key " << at << (got == expected ? " (cells only)" : "");
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A digit or Backspace gives the value of formatNumber's text with the digit
// appended or its last character dropped, on values of every print form,
// whether or not a pass has shown the value before.
TEST(PanelSameness, DigitsAndBackspaceEditTheValuesText) {
    SessionMaker make{std::mt19937(2727)};
    model::resetModel();
    platform::resetPage();
    model::level.boxCount = 1;
    model::level.boxes.kind[1] = 1;
    model::editor.editTable = model::Table::boxes;
    model::editor.selBox = 1;
    model::editor.fieldIndex = 2;  // X1
    const std::string keys[] = {"0", "5", "9", key::backspace};
    for (int n = 0; n < 10000 / share; ++n) {
        const float v = make.value();
        const std::string& k = keys[make.below(4)];
        const std::string text = platform::formatNumber(v);
        float want = v;
        try {
            want = platform::storeSingle(platform::parseNumber(k == key::backspace ? text.substr(0, text.size() - 1) : text + k));
        } catch (const platform::Failure&) {
        }
        model::level.boxes.x1[1] = v;
        if (make.below(2)) propedit::refreshEditor("x");
        k == key::backspace ? propedit::dropLastCharacter(k) : propedit::appendDigit(k);
        const float got = model::level.boxes.x1[1];
        ASSERT_TRUE(std::memcmp(&got, &want, sizeof got) == 0) << "\"" << text << "\" and " << (k == key::backspace ? "Backspace" : k);
    }
}

}  // namespace
