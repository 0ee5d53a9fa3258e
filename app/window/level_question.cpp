/*
 * Tells what Enter would do with the level number typed so far, and shows that level and its
 * neighbours in a panel. Work is split between two threads: the main thread puts the wanted look
 * in the reader's slot, the reader thread reads the file and lists the directory, then leaves the
 * result in a second slot and wakes the window with an event. The main thread turns that result
 * into a Seen by parsing and drawing it, and the strip text and the panel use it while it still
 * matches the answer. The reader's lock guards the two slots; the model, the page, asked and seen
 * are touched by the main thread alone.
 */
#include "app/window/level_question.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/vexolevel/level_check.h"
#include "app/window/file_view.h"
#include "app/window/frame_marks.h"
#include "core/activity.h"
#include "core/recovery.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/line_input.h"
#include "platform/page.h"
#include "platform/text_file.h"
#include "platform/text_grid.h"

namespace window {

namespace {

// A level is tens of kilobytes; what is far larger is not read for a look.
constexpr std::size_t largestLook = 4u << 20;
// Directory entries looked through for the list, at most.
constexpr int mostEntries = 100000;

// What identifies a look. A result carries its Look along, so that one for an answer since changed
// can be told apart.
struct Look {
    std::string installPath, answer;
};

// What the reader found for one look.
struct Found {
    Look look;
    std::string path;
    int error = 0;  // of reading the file; 0 when read
    std::string bytes;
    std::time_t modified = 0;
    std::vector<std::string> levels;  // the numbers of the level files present, in order
};

// Each slot holds one item: a new wish replaces one not yet taken. If "4" and then "42" are typed
// while the thread is busy, it goes straight on to 42. The event number is set before the thread
// starts and not changed after, so the thread reads it without the lock.
struct Reader {
    std::mutex lock;
    std::condition_variable wanted;
    std::optional<Look> next;  // taken by the thread
    std::optional<Found> found;
    bool started = false;
    Uint32 event = 0;
};

// Never destroyed: the thread waits on it until the program ends.
Reader& reader = *new Reader;

// "level" joined to the install path, split where the directory ends.
struct Names {
    std::filesystem::path directory;
    std::string prefix;  // of every level file's name
};

// The install path is a plain prefix, not always a directory: "games/vexo/" gives directory
// "games/vexo" and prefix "level", while "games/old" gives "games" and "oldlevel". An empty path
// means the current directory.
Names namesOf(const std::string& installPath) {
    const std::string joined = installPath + "level";
    const std::size_t slash = joined.rfind('/');
    if (slash == std::string::npos) return {".", joined};
    return {slash == 0 ? std::filesystem::path("/") : std::filesystem::path(joined.substr(0, slash)), joined.substr(slash + 1)};
}

bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> levelsIn(const std::string& installPath) {
    const Names names = namesOf(installPath);
    std::vector<std::string> levels;
    std::error_code ec;
    // Errors go to ec instead of being thrown: a missing directory gives an empty list, where an
    // exception escaping the reader thread would end the program.
    std::filesystem::directory_iterator it(names.directory, ec), end;
    for (int n = 0; !ec && it != end && n < mostEntries; it.increment(ec), ++n) {
        const std::string name = it->path().filename().string();
        // The length test asks for at least one character between prefix and ".dat", so
        // "level.dat" is passed over and the substr below cannot get a negative length.
        if (name.size() <= names.prefix.size() + 4 || !name.starts_with(names.prefix) || !name.ends_with(".dat")) continue;
        const std::string number = name.substr(names.prefix.size(), name.size() - names.prefix.size() - 4);
        if (allDigits(number)) levels.push_back(number);
    }
    // Shorter first, then by character, sorts by value without converting: "9" comes before "10"
    // and "10" before "42", and a very long number cannot overflow.
    std::sort(levels.begin(), levels.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return levels;
}

// Runs on the reader thread, so it gathers bytes and names and leaves the model alone. The
// directory is listed even when the file could not be read, since the panel shows the list in that
// case too.
Found lookAt(const Look& look) {
    Found f{};
    f.look = look;
    f.path = look.installPath + "level" + look.answer + ".dat";
    try {
        f.bytes = platform::readSmallFile(f.path, largestLook);
        f.modified = platform::modifiedTime(f.path);
    } catch (const platform::Failure& e) {
        f.error = e.number;
    }
    f.levels = levelsIn(look.installPath);
    return f;
}

void readLooks() {
    for (;;) {
        Look look;
        {
            std::unique_lock<std::mutex> hold(reader.lock);
            reader.wanted.wait(hold, [] { return reader.next.has_value(); });
            look = std::move(*reader.next);
            reader.next.reset();
        }
        // Done without the lock; otherwise a slow disk would hold up the main thread in takeIn.
        Found found = lookAt(look);
        {
            std::lock_guard<std::mutex> hold(reader.lock);
            reader.found = std::move(found);
        }
        // Pushed after the result is stored, so that the window finds it when the event wakes it.
        // SDL allows pushing events from other threads.
        SDL_Event e{};
        e.type = reader.event;
        SDL_PushEvent(&e);
    }
}

// What the page's main thread made of the latest look: the level read, its
// thumbnail and the first problem a check finds.
struct Seen {
    Look look;
    std::string path;
    int error = 0;
    bool read = false;  // the editor's reader took it whole
    float boxes = 0, points = 0;
    std::time_t modified = 0;
    std::string problem;  // the first, or empty
    platform::Page page;
    std::vector<std::string> levels;
};

std::optional<Seen> seen;
std::optional<Look> asked;  // the last look handed to the reader

// Must run on the main thread: the level reader fills the global model the editor works with. The
// level and the page are put back here, model::editor by the caller.
Seen seeFound(const Found& f) {
    Seen s{};
    s.look = f.look;
    s.path = f.path;
    s.error = f.error;
    s.modified = f.modified;
    s.levels = f.levels;
    if (f.error != 0) return s;
    const model::Level editorLevel = model::level;
    const platform::Page editorPage = platform::page;
    // The check runs apart from the read below, so a problem can be named even for a file the
    // editor's reader refuses. If the check itself fails, problem stays empty.
    try {
        platform::InputFile in = platform::inMemory(f.bytes);
        const auto problems = vexolevel::checkLevel(in);
        if (!problems.empty()) s.problem = problems.front().message;
    } catch (const platform::Failure&) {
    }
    try {
        model::resetModel();
        model::editor = {};
        levelfile::readLevelText(f.bytes);
        s.read = true;
        s.boxes = model::level.boxCount;
        s.points = model::level.pointCount;
    } catch (const platform::Failure& e) {
        s.error = e.number;
    }
    // Placed after the catch so that the editor's level returns also when the read stopped
    // halfway.
    model::level = editorLevel;
    platform::restorePage(editorPage);
    if (s.read) drawLevelBytes(f.bytes, s.page);
    return s;
}

// Gives nothing when no question is up, or when the line typed has no single answer because of a
// comma outside quotes.
std::optional<Look> lookWanted() {
    if (core::keyTaker != core::KeyTaker::question) return std::nullopt;
    const std::optional<std::string> answer = platform::answerSoFar();
    if (!answer) return std::nullopt;
    return Look{model::editor.installPath, *answer};
}

bool same(const Look& a, const Look& b) { return a.installPath == b.installPath && a.answer == b.answer; }

// Started with the first question, so that a start-up has no thread to make.
void startReader() {
    if (reader.started) return;
    reader.event = SDL_RegisterEvents(1);
    // SDL returns this value when it has no event numbers left. No thread is started then, and the
    // question goes on without a look.
    if (reader.event == static_cast<Uint32>(-1)) return;
    std::thread(readLooks).detach();
    reader.started = true;
}

// Hands the wanted look to the reader once, and takes in what it found.
void takeIn() {
    // When no look is wanted, a result still in the slot waits there for a later question;
    // current() then drops it if its answer differs.
    const std::optional<Look> wanted = lookWanted();
    if (!wanted) return;
    startReader();
    if (!reader.started) return;
    std::optional<Found> found;
    {
        std::lock_guard<std::mutex> hold(reader.lock);
        // Compared with the last wish, not with what was found, so that frames drawn while the
        // reader is busy do not ask again.
        if (!asked || !same(*asked, *wanted)) {
            asked = wanted;
            reader.next = wanted;
            reader.wanted.notify_one();
        }
        if (reader.found) {
            found = std::move(reader.found);
            reader.found.reset();
        }
    }
    // Parsing and drawing happen after the lock is released, so the reader is free to take its
    // next look.
    if (found) {
        // seeFound resets model::editor, which holds the install path and the editing state, so it
        // is saved around the call.
        const model::Editor editor = model::editor;
        seen = seeFound(*found);
        model::editor = editor;
    }
}

// What was taken in for the answer typed now, if anything yet.
const Seen* current() {
    const std::optional<Look> wanted = lookWanted();
    // Null while the look for the present answer is still under way, so words about an earlier
    // answer are not shown for this one. The pointer holds until the next takeIn replaces seen.
    return wanted && seen && same(seen->look, *wanted) ? &*seen : nullptr;
}

std::string wholeOf(float v) { return std::to_string(static_cast<long>(v)); }

// What the game plays: level numbers written as whole numbers without a leading zero.
bool playable(const std::string& answer) { return allDigits(answer) && (answer == "0" || answer[0] != '0'); }

std::string contents(const Seen& s) {
    return wholeOf(s.boxes) + (s.boxes == 1 ? " box, " : " boxes, ") + wholeOf(s.points) +
           (s.points == 1 ? " point" : " points") + ", saved " + core::clockTime(s.modified);
}

std::string errorWords(int number) {
    if (number == platform::err::pathNotFound) return "the install directory is missing (error 76)";
    if (number == platform::err::pathFileAccess) return "it is no regular file, or far too large (error 75)";
    if (number == platform::err::permissionDenied) return "it may not be read (error 70)";
    return "error " + std::to_string(number);
}

std::string fileName(const Look& l) { return "level" + l.answer + ".dat"; }

const std::string noDirectory = "the install directory is missing: Enter says \"Wrong install Path\"";

// The order of the tests matters: without a directory nothing can be saved, whatever the answer.
// Next come answers the game would not play, such as "07", which would be saved as level07.dat.
// After that the file is new, unreadable or about to be replaced.
std::string saveText(const Seen& s) {
    const std::string file = fileName(s.look);
    if (s.error == platform::err::pathNotFound) return noDirectory + " and saves nothing";
    std::string text;
    if (!playable(s.look.answer)) {
        const std::string what = s.look.answer.empty() ? "an empty answer" : "\"" + s.look.answer + "\"";
        text = what + " is not a level number: Enter saves " + file + ", which the game does not play";
        if (s.error != platform::err::fileNotFound) text += " (it exists: a backup is kept)";
        return text;
    }
    if (s.error == platform::err::fileNotFound) return file + " is new";
    if (!s.read) return file + " exists but cannot be read (" + errorWords(s.error) + ") - Enter tries to replace it";
    return file + " exists: " + contents(s) + " - Enter replaces it (a backup is kept)";
}

// Unlike saving, this does not ask whether the number is playable: a file that exists under the
// answer can be opened. When the read failed, the problem found by the check is preferred, as it
// says more than an error number.
std::string openText(const Seen& s) {
    const std::string file = fileName(s.look);
    if (s.error == platform::err::pathNotFound) return noDirectory + " and keeps this level";
    if (s.error == platform::err::fileNotFound) return "no " + file + ": Enter keeps this level";
    if (!s.read) {
        if (!s.problem.empty()) return file + " cannot be opened: " + s.problem + " - Enter keeps this level";
        return file + " cannot be opened: " + errorWords(s.error);
    }
    std::string text = "opens " + file + ": " + contents(s);
    if (!s.problem.empty()) text += "; first problem: " + s.problem;
    return text;
}

constexpr std::uint8_t panelColour = 1, inkColour = 15;
constexpr int panelLeft = 392, panelTop = 16, panelWidth = 240;
constexpr int listRows = 2, listColumns = panelWidth / 8;
constexpr int thumbScale = 4, thumbWidth = platform::pageWidth / thumbScale, thumbHeight = platform::pageHeight / thumbScale;
constexpr int thumbLeft = panelLeft + (panelWidth - thumbWidth) / 2, thumbTop = panelTop + listRows * 8 + 4;
// Two list rows, a gap of 4, the thumbnail and another gap of 4; the thumbnail's one-pixel border
// lies in those gaps.
constexpr int panelHeight = listRows * 8 + 4 + thumbHeight + 4;

// Nothing is clipped: the rectangle must lie within the frame.
void fill(Frame& f, int x0, int y0, int w, int h, std::uint8_t c) {
    for (int y = y0; y < y0 + h; ++y) std::fill_n(f.begin() + y * frameWidth + x0, w, c);
}

// Each thumbnail pixel takes the colour most of its block has, black aside,
// so that one-pixel outlines stay.
void drawThumbnail(Frame& f, const platform::Page& page) {
    for (int ty = 0; ty < thumbHeight; ++ty)
        for (int tx = 0; tx < thumbWidth; ++tx) {
            std::array<int, 16> votes{};
            for (int dy = 0; dy < thumbScale; ++dy)
                for (int dx = 0; dx < thumbScale; ++dx)
                    ++votes[page.pixels[static_cast<std::size_t>((ty * thumbScale + dy) * platform::pageWidth + tx * thumbScale + dx)] & 15];
            // Black counts only when a block has nothing else: 15 black pixels and one white give
            // white. On a tie max_element takes the first, the lower colour number.
            votes[0] = 0;
            const auto best = std::max_element(votes.begin(), votes.end());
            markIn(f, thumbLeft + tx, thumbTop + ty, *best > 0 ? static_cast<std::uint8_t>(best - votes.begin()) : 0);
        }
}

std::vector<std::string> listLines(const std::vector<std::string>& levels) {
    std::vector<std::string> lines{"levels:"};
    for (const std::string& n : levels) {
        // The 1 is the blank before the number. "levels:" and seven two-digit numbers take 28 of
        // the 30 columns; an eighth would need 31 and starts the second row.
        if (lines.back().size() + 1 + n.size() > static_cast<std::size_t>(listColumns)) {
            if (lines.size() == listRows) {
                lines.back() += " ...";
                // The panel draws each character of a line without a limit, so the row is cut back
                // to the panel's width.
                lines.back().resize(std::min<std::size_t>(lines.back().size(), listColumns));
                return lines;
            }
            lines.emplace_back();
        }
        lines.back() += (lines.back().empty() ? "" : " ") + n;
    }
    if (levels.empty()) lines.back() += " none";
    return lines;
}

}  // namespace

// Stays 0 until the first question registers the event.
unsigned levelQuestionEvent() { return reader.event; }

void lookAtLevelQuestion() { takeIn(); }

std::string levelQuestionText() {
    const Seen* s = current();
    if (!s) {
        // Nothing seen has two causes: the line cannot be taken as one answer, which is said at
        // once, or the reader is not done, which leaves the strip empty.
        if (core::keyTaker == core::KeyTaker::question && !platform::answerSoFar())
            return "a comma outside quotes: Enter asks again";
        return "";
    }
    const std::string text = core::asking == core::FileTask::save ? saveText(*s) : openText(*s);
    // Before anything is typed, what to type comes first.
    return s->look.answer.empty() ? "type the level number, then Enter (Esc cancels) - now " + text : text;
}

void drawLevelQuestionPanel(Frame& f) {
    const Seen* s = current();
    if (!s) return;
    fill(f, panelLeft, panelTop, panelWidth, panelHeight, panelColour);
    const std::vector<std::string> lines = listLines(s->levels);
    for (std::size_t r = 0; r < lines.size(); ++r)
        for (std::size_t c = 0; c < lines[r].size(); ++c)
            drawTextCell(f, panelLeft + static_cast<int>(c) * 8, panelTop + static_cast<int>(r) * 8,
                         static_cast<unsigned char>(lines[r][c]), inkColour, panelColour);
    // A light rectangle one pixel larger on each side, then black over its inside, leaves the
    // border. When the file was not read the black area stays, with the list of levels above it.
    fill(f, thumbLeft - 1, thumbTop - 1, thumbWidth + 2, thumbHeight + 2, 7);
    fill(f, thumbLeft, thumbTop, thumbWidth, thumbHeight, 0);
    if (s->read) drawThumbnail(f, s->page);
}

}  // namespace window
