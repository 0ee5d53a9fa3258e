#include "app/window/strip.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/shared/failure_words.h"
#include "app/window/file_view.h"
#include "app/window/frame_marks.h"
#include "app/window/level_question.h"
#include "app/window/guide_texts.h"
#include "app/window/held_keys.h"
#include "app/window/recovery_list.h"
#include "app/window/mouse_keys.h"
#include "core/activity.h"
#include "core/box_tools.h"
#include "core/config.h"
#include "core/modified.h"
#include "core/recovery.h"
#include "core/startup.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/font.h"
#include "platform/number_text.h"

namespace window {

namespace {

constexpr std::uint8_t background = stripBackground;
constexpr std::uint8_t ink = 15;
constexpr std::uint8_t alert = 14;

// Columns (1-based) of the fields.
constexpr int levelColumn = 2, positionColumn = 18, fillColumn = 60,
              keysColumn = 73, countsColumn = 2, taskColumn = 31, outcomeColumn = 2;
constexpr int swatchCells = 2;

// Each cell's character and the colour of its ink, a row at a time.
struct Strip {
    std::array<std::array<char, stripColumns>, stripRows> text;
    std::array<std::array<std::uint8_t, stripColumns>, stripRows> colour;
};

// Writes t at a column of a row (1-based), cut off at the end of the row;
// gives the column after it.
int put(Strip& s, int row, int column, std::string_view t, std::uint8_t colour = ink) {
    for (std::size_t i = 0; i < t.size() && column - 1 + static_cast<int>(i) < stripColumns; ++i) {
        auto at = static_cast<std::size_t>(column - 1) + i;
        s.text[static_cast<std::size_t>(row)][at] = t[i];
        s.colour[static_cast<std::size_t>(row)][at] = colour;
    }
    return column + static_cast<int>(t.size());
}

// Text in place of the last two rows, broken between words.
void putWrapped(Strip& s, std::string_view t, std::uint8_t colour) {
    const std::size_t width = stripColumns - 2;
    std::size_t cut = t.size() <= width ? t.size() : t.rfind(' ', width);
    if (cut == std::string::npos || cut == 0) cut = std::min(width, t.size());
    const std::size_t rest = std::min(t.find_first_not_of(' ', cut), t.size());
    for (int row = 1; row <= 2; ++row) {
        s.text[static_cast<std::size_t>(row)].fill(' ');
        s.colour[static_cast<std::size_t>(row)].fill(ink);
    }
    put(s, 1, 2, t.substr(0, cut), colour);
    put(s, 2, 2, t.substr(rest), colour);
}

// A number as formatNumber writes it, without the blank before it, in buf.
std::string_view numberIn(platform::PrintBuffer& buf, float v) {
    std::string_view t = platform::printFormIn(buf, v);
    t.remove_suffix(1);  // the print form's blank after it
    return t.substr(t.find_first_not_of(' '));
}

std::string number(float v) {
    platform::PrintBuffer buf;
    return std::string(numberIn(buf, v));
}

std::string levelField() {
    // Long answers are cut short; the file name in the last row has them whole.
    std::string num = model::editor.levelNum.size() > 9 ? model::editor.levelNum.substr(0, 8) + "~" : model::editor.levelNum;
    return num.empty() ? "level.dat" : "level " + num;
}

bool onPage() {
    return model::editor.cursorX >= 0 && model::editor.cursorX < 640 && model::editor.cursorY >= 0 && model::editor.cursorY < 480;
}

std::string fileOf(const core::FileOutcome& o) {
    if (o.task == core::FileTask::readConfig) return core::configFile;
    // A path without its separator names a file beside the install directory: said whole.
    if (!model::editor.installPath.empty() && model::editor.installPath.back() != '/' && !o.path.empty()) return o.path;
    return "level" + o.levelNum + ".dat";
}

std::string failure(int number) {
    auto words = shared::failureWords(number);
    return "error " + std::to_string(number) + (words ? ", " + std::string(*words) : "");
}

std::string fileOutcome(const core::FileOutcome& o) {
    using core::FileTask;
    if (o.task == FileTask::none) return "";
    if (o.task == FileTask::recover)
        return "recovered " + (o.levelNum.empty() ? std::string("level.dat") : "level " + o.levelNum) + " from " +
               core::clockTime(o.when);
    const std::string file = fileOf(o);
    if (o.error == 0) return (o.task == FileTask::save ? "saved " : "loaded ") + file + " " + core::clockTime(o.when);
    if (o.task == FileTask::open && o.error == platform::err::fileNotFound)
        return "no " + file + ": the level stays (" + failure(o.error) + ")";
    const char* doing = o.task == FileTask::save ? "could not save " : o.task == FileTask::open ? "could not load "
                                                                                                 : "could not read ";
    return doing + file + ": " + failure(o.error);
}

// Texts that most keys leave as they were are kept with what they were made
// of, and made again only when that changed. The strip drawn whole makes
// them afresh and leaves the kept ones alone: it is what they are checked
// against.
enum class Texts { kept, afresh };

std::string countsText() {
    using model::level;
    return "boxes " + number(level.boxCount) + "/" + std::to_string(model::maxBoxes) + " points " + number(level.pointCount) +
           "/" + std::to_string(model::maxPoints);
}

// By their bits, as the text tells -0 from 0.
const std::string& keptCountsText() {
    static std::optional<std::pair<std::uint64_t, std::string>> kept;
    const std::uint64_t counts = std::uint64_t{std::bit_cast<std::uint32_t>(model::level.boxCount)} << 32 |
                                 std::bit_cast<std::uint32_t>(model::level.pointCount);
    if (!kept || kept->first != counts) kept.emplace(counts, countsText());
    return kept->second;
}

struct KeptOutcome {
    core::FileOutcome file;
    std::string installPath, configFile;
    std::string text;
};

const std::string& keptFileOutcome() {
    static std::optional<KeptOutcome> kept;
    const core::FileOutcome& o = core::lastFile;
    if (!kept || !(kept->file == o) || kept->installPath != model::editor.installPath || kept->configFile != core::configFile)
        kept = KeptOutcome{o, model::editor.installPath, core::configFile, fileOutcome(o)};
    return kept->text;
}

// Before editing first starts (cursorStep is set then) the editor's state says nothing yet.
bool editingStarted() { return model::editor.cursorStep != 0; }

// What the next press is for, most pressing first.
std::string nextPress() {
    using namespace model;
    if (view.ended) return "the editor has ended: a key closes the window";
    if (view.cardUp) return "key card: F1 or Esc closes it";
    if (recoveryListUp()) return recoveryListHint();
    if (view.fileView) return "file view: the level as it is saved";
    if (core::keyTaker == core::KeyTaker::question) return "type the level number, then Enter (Esc cancels)";
    if (core::keyTaker == core::KeyTaker::propertyEditor) return propertyEditorTask();
    if (editor.clickPhase == 1) return "box: 1 of 2, press at the other corner";
    if (editor.clickPhase == 2) {
        std::string key = core::boxToolKey(get(level.boxes.kind, slotOf(level.boxCount)));
        return "box" + (key.empty() ? "" : " " + key) + ": 2 of 3, press at the extra point";
    }
    if (core::keyTaker == core::KeyTaker::mainLoop && editingStarted() && pageDiffersFromFile())
        return "the page differs from the file: F2 shows the file";
    return "";
}

// What stands in for the last load or save for now: a warning, else what is
// under the pointer, else what Undo or Redo did.
std::optional<Notice> thirdRowLine() {
    auto notice = stripNotice();
    if (notice && notice->alert) return notice;
    if (auto hover = hoverText()) return Notice{*hover, false};
    return notice;
}

}  // namespace

bool noConfigFound() {
    return core::configSource == core::ConfigSource::none && core::lastFile.task == core::FileTask::readConfig &&
           core::lastFile.error == platform::err::fileNotFound;
}

namespace {

void blankRows(Strip& s, int from, int to) {
    for (int row = from; row <= to; ++row) {
        s.text[static_cast<std::size_t>(row)].fill(' ');
        s.colour[static_cast<std::size_t>(row)].fill(ink);
    }
}

// The level's name and whether it holds work no file has, in the first row.
struct LevelPart {
    std::string name;
    bool modified;
};

LevelPart levelPart() { return {levelField(), editingStarted() && core::levelModified()}; }

// The first row: the level and its mark, where the cursor is, the colour, the fill.
void composeTopRow(Strip& s, const LevelPart& level) {
    using namespace model;
    blankRows(s, 0, 0);
    if (editingStarted()) {
        put(s, 0, levelColumn, level.name);
        if (level.modified) put(s, 0, levelColumn + static_cast<int>(level.name.size()) + 1, "*", alert);
        // Written piece by piece: this row is made again at every key.
        platform::PrintBuffer x, y, colour;
        int at = put(s, 0, positionColumn, "x ");
        at = put(s, 0, at, numberIn(x, editor.cursorX));
        at = put(s, 0, at, " y ");
        at = put(s, 0, at, numberIn(y, editor.cursorY));
        if (!onPage()) put(s, 0, at + 1, "off page", alert);
        put(s, 0, put(s, 0, colourColumn, "colour "), numberIn(colour, editor.drawColor));
        put(s, 0, fillColumn, editor.fillMode == 1 ? "filled" : "outline");
    }
    if (!view.ended) put(s, 0, keysColumn, "F1 keys");
}

// The other two: the counts, what the next press is for, the last load or save.
void composeLowerRows(Strip& s, Texts texts) {
    blankRows(s, 1, 2);
    if (editingStarted()) {
        if (texts == Texts::kept)
            put(s, 1, countsColumn, keptCountsText());
        else
            put(s, 1, countsColumn, countsText());
    }
    if (const std::string question = heldQuestion(levelField()); !question.empty()) {
        putWrapped(s, question, alert);
        return;
    }
    if (core::keyTaker == core::KeyTaker::question && !view.ended && !view.cardUp && !view.fileView) {
        if (const std::string answer = levelQuestionText(); !answer.empty()) {
            putWrapped(s, answer, ink);
            return;
        }
    }
    put(s, 1, taskColumn, nextPress(), view.ended ? alert : ink);
    const auto leftWork = core::leftWorkNotice();
    if (noConfigFound())
        put(s, 2, outcomeColumn, std::string("no config.dat: ") + configHint, alert);
    else if (view.ended && core::lastFile.error != core::endingError)
        put(s, 2, outcomeColumn, failure(core::endingError), alert);
    else if (leftWork && keysPassed() == 0)
        put(s, 2, outcomeColumn, *leftWork, alert);
    else if (const auto line = view.ended ? std::nullopt : thirdRowLine())
        put(s, 2, outcomeColumn, line->text, line->alert ? alert : ink);
    else if (texts == Texts::kept)
        put(s, 2, outcomeColumn, keptFileOutcome(), core::lastFile.error != 0 ? alert : ink);
    else
        put(s, 2, outcomeColumn, fileOutcome(core::lastFile), core::lastFile.error != 0 ? alert : ink);
}

Strip composeStrip(Texts texts, const LevelPart& level) {
    Strip s;
    composeTopRow(s, level);
    composeLowerRows(s, texts);
    return s;
}

// What the lower rows are made of in the main loop, besides what only a pass
// beyond the cursor changes; equal looks make the same rows, so a key that
// only moves the cursor or changes the colour leaves them as they were.
// Elsewhere (the property editor) there is no look: they are made each time.
// Whether the page differs from its file is no part of it: such a key puts
// back the pixel the cursor left and keeps the one it covers, which is what
// that answer takes at the cursor, and changes no other pixel it compares.
struct LowerLook {
    std::uint64_t passes;
    View view;
    bool recoveryList, noKeysYet, passKeyless;
    std::string passNotice, held;
    std::optional<std::string> hover;
    bool operator==(const LowerLook&) const = default;
};

std::optional<LowerLook> lowerLook() {
    if (core::keyTaker != core::KeyTaker::mainLoop) return std::nullopt;
    return LowerLook{core::passesBeyondTheCursor, view,       recoveryListUp(),           keysPassed() == 0,
                     core::passKey.empty(),       core::passNotice, heldQuestion(levelField()), hoverText()};
}

#ifdef VEXO_CHECKS
// The checking builds hold equal looks to the same answer.
bool differedWhenMade = false;
bool differsNow() { return editingStarted() && pageDiffersFromFile(); }
void noteLowerRowsMade() { differedWhenMade = differsNow(); }
void checkLowerRowsKept() {
    if (differsNow() == differedWhenMade) return;
    std::fprintf(stderr, "a key that kept the strip's lower rows changed whether the page differs from its file\n");
    std::abort();
}
#else
void noteLowerRowsMade() {}
void checkLowerRowsKept() {}
#endif

void fillRect(Frame& f, int x0, int y0, int w, int h, std::uint8_t c) {
    for (int y = y0; y < y0 + h; ++y)
        std::fill_n(f.begin() + y * frameWidth + x0, w, c);
}

void drawCell(Frame& f, int x0, int y0, unsigned char code, std::uint8_t colour) {
    drawTextCell(f, x0, y0, code, colour, background);
}

// What drawStrip drew last: the strip, the swatch's colour (-1 for none),
// the look its lower rows were made for and the level part of its first row,
// which only a pass beyond the cursor changes too.
struct Drawn {
    Strip strip;
    int swatch;
    std::optional<LowerLook> look;
    LevelPart level;
};
std::optional<Drawn> drawn;

int swatchNow() { return editingStarted() ? std::clamp(static_cast<int>(model::editor.drawColor), 0, 15) : -1; }

void drawCellOf(Frame& f, const Strip& s, int row, int col) {
    drawCell(f, col * 8, stripTextTop + row * 8, static_cast<unsigned char>(s.text[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]),
             s.colour[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
}

bool sameCell(const Strip& a, const Strip& b, int row, int col) {
    const auto r = static_cast<std::size_t>(row), c = static_cast<std::size_t>(col);
    return a.text[r][c] == b.text[r][c] && a.colour[r][c] == b.colour[r][c];
}

bool sameRow(const Strip& a, const Strip& b, int row) {
    const auto r = static_cast<std::size_t>(row);
    return a.text[r] == b.text[r] && a.colour[r] == b.colour[r];
}

// The swatch: the drawing colour framed in white, so that it shows on the strip's own colour too.
void drawSwatch(Frame& f, int colour) {
    const int x = (swatchColumn - 1) * 8, y = stripTextTop;
    fillRect(f, x, y, swatchCells * 8, 8, ink);
    fillRect(f, x + 1, y + 1, swatchCells * 8 - 2, 6, static_cast<std::uint8_t>(colour));
}

}  // namespace

void drawStrip(Frame& f) {
    fillRect(f, 0, 480, frameWidth, stripHeight, background);
    LevelPart level = levelPart();
    drawn = Drawn{composeStrip(Texts::afresh, level), swatchNow(), lowerLook(), std::move(level)};
    noteLowerRowsMade();
    for (int row = 0; row < stripRows; ++row)
        for (int col = 0; col < stripColumns; ++col) drawCellOf(f, drawn->strip, row, col);
    if (drawn->swatch >= 0) drawSwatch(f, drawn->swatch);
}

StripRedrawn updateStrip(Frame& f) {
    if (!drawn) {
        drawStrip(f);
        return {(1u << stripRows) - 1, 0, frameWidth};
    }
    StripRedrawn redrawn;
    Strip s = drawn->strip;
    std::optional<LowerLook> look = lowerLook();
    const bool sameLook = look && look == drawn->look;
    LevelPart level = sameLook ? drawn->level : levelPart();
    composeTopRow(s, level);
    if (sameLook) {
        checkLowerRowsKept();
    } else {
        composeLowerRows(s, Texts::kept);
        noteLowerRowsMade();
    }
    const int swatch = swatchNow();
    bool underSwatch = swatch != drawn->swatch;
    for (int row = 0; row < stripRows; ++row) {
        if (sameRow(s, drawn->strip, row) && !(row == 0 && underSwatch)) continue;
        for (int col = 0; col < stripColumns; ++col) {
            const bool covered = row == 0 && col >= swatchColumn - 1 && col < swatchColumn - 1 + swatchCells;
            if (sameCell(s, drawn->strip, row, col) && !(covered && underSwatch)) continue;
            drawCellOf(f, s, row, col);
            redrawn.rows |= 1u << row;
            redrawn.left = std::min(redrawn.left, col * 8);
            redrawn.right = std::max(redrawn.right, col * 8 + 8);
            underSwatch = underSwatch || covered;
        }
    }
    if (underSwatch && swatch >= 0) {
        drawSwatch(f, swatch);
        redrawn.rows |= 1u;
        redrawn.left = std::min(redrawn.left, (swatchColumn - 1) * 8);
        redrawn.right = std::max(redrawn.right, (swatchColumn - 1 + swatchCells) * 8);
    }
    drawn = Drawn{s, swatch, std::move(look), std::move(level)};
    return redrawn;
}

}  // namespace window
