// "n", "o" and "s": a new, a loaded and a saved level.

#include <algorithm>
#include <string_view>

#include "core/backups.h"
#include "core/error_handler.h"
#include "core/main_keys.h"
#include "core/activity.h"
#include "core/modified.h"
#include "core/recovery.h"
#include "core/startup.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/keyboard.h"
#include "platform/line_input.h"
#include "platform/page.h"
#include "platform/text_grid.h"
#include "platform/standard_error.h"

namespace core {

using namespace model;

namespace {

constexpr const char* question = "Levelnum:";

// The page as it was before the question, kept as far as the question comes
// to write, for a question that is cancelled. A question writes only text:
// its prompt and echo stay on the text row it starts on until a key could
// take them further, and only then is the whole page kept.
struct PageBefore {
    platform::Page kept;
    int row = 0;         // the text row kept, 1-based
    bool whole = false;  // every row kept
};
PageBefore before;

platform::RowSet pixelRowsOf(int textRow) {
    platform::RowSet rows{};
    platform::addRows(rows, (textRow - 1) * platform::cellSize, textRow * platform::cellSize - 1);
    return rows;
}

void keepWholePage() {
    const std::size_t from = static_cast<std::size_t>(before.row - 1) * platform::cellSize * platform::pageWidth;
    const std::size_t rowBytes = static_cast<std::size_t>(platform::cellSize) * platform::pageWidth;
    // The kept row already holds what it held before; the others still do on the page.
    const auto& now = platform::page.pixels;
    std::copy(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(from), before.kept.pixels.begin());
    std::copy(now.begin() + static_cast<std::ptrdiff_t>(from + rowBytes), now.end(),
              before.kept.pixels.begin() + static_cast<std::ptrdiff_t>(from + rowBytes));
    before.whole = true;
}

// The question's wait work: before a key that could write off the kept row
// (a character past its end, Backspace at its start, Enter on an answer that
// asks again), the rest of the page is kept.
void keepPageForNextKey() {
    platform::setWaitWork(keepPageForNextKey);
    if (before.whole) return;
    const platform::Page& page = platform::page;
    const bool staysOnRow = page.textRow == before.row && page.textCol > 1 && page.textCol <= platform::textColumns &&
                            platform::answerSoFar().has_value();
    if (!staysOnRow) keepWholePage();
}

// The text row the question starts on, when its prompt ("? " after the
// question) fits on it; otherwise the whole page. The text position kept is
// that before the question was placed.
void keepPageBeforeQuestion(bool atTop) {
    const platform::Page& page = platform::page;
    before.kept.textRow = page.textRow;
    before.kept.textCol = page.textCol;
    before.kept.textColor = page.textColor;
    before.kept.cells = page.cells;
    before.kept.drawnOver = page.drawnOver;
    if (atTop) platform::locate(1, 1);
    const int promptEnd = page.textCol + static_cast<int>(std::string_view(question).size() + 2) - 1;
    before.row = page.textRow;
    if (page.textRow < 1 || page.textRow > platform::textRows || (page.textCol != 1 && promptEnd > platform::textColumns)) {
        before.kept.pixels = page.pixels;
        before.whole = true;
        return;
    }
    const std::size_t from = static_cast<std::size_t>(page.textRow - 1) * platform::cellSize * platform::pageWidth;
    std::copy_n(page.pixels.begin() + static_cast<std::ptrdiff_t>(from), platform::cellSize * platform::pageWidth,
                before.kept.pixels.begin() + static_cast<std::ptrdiff_t>(from));
    before.whole = false;
}

// Whatever way the question ends, what it set for the waits goes.
struct QuestionWaits {
    QuestionWaits() { platform::setWaitWork(keepPageForNextKey); }
    ~QuestionWaits() { platform::setWaitWork(nullptr); }
};

// The level number asked for "o" and "s" (at the text position, or atTop at
// row 1, column 1); nothing when the question was cancelled, and then the
// page is back as it was before the key.
std::optional<std::string> askLevelNumber(FileTask task, bool atTop) {
    std::optional<std::string> answer;
    keepPageBeforeQuestion(atTop);
    {
        const TakingKeys taking(KeyTaker::question);
        const QuestionWaits waits;
        asking = task;
        answer = platform::inputText(question);
        asking = FileTask::none;
    }
    if (!answer) {
        if (before.whole)
            platform::restorePage(before.kept);
        else
            platform::restorePageRows(before.kept, pixelRowsOf(before.row));
    }
    return answer;
}

}  // namespace

PassEnd newLevel(const std::string&) {
    // The work left is kept as it stands.
    keepRecoveryCurrent();
    setRecoveryAside();
    platform::clearScreen();
    level.boxCount = 0;
    level.pointCount = 0;
    platform::drawLine(0, 430, 640, 430, 7);
    markUnmodified();
    return PassEnd::endOfPass;
}

PassEnd openLevelKey(const std::string&) {
    const std::optional<std::string> answer = askLevelNumber(FileTask::open, false);
    if (!answer) return PassEnd::endOfPass;
    // The copy keeps the level under the number it had.
    keepRecoveryCurrent();
    // The content on the page stays that of the level before, should the file be missing.
    const bool keptAlready = lastFile.task == FileTask::open && lastFile.error == platform::err::fileNotFound &&
                             lastFile.levelNum == editor.levelNum;
    if (!keptAlready) keptContentOf = editor.levelNum;
    editor.levelNum = *answer;
    try {
        openLevel();
        setRecoveryAside();
    } catch (const platform::Failure& f) {
        // A missing file shows as the level staying as it was.
        if (f.number != platform::err::fileNotFound)
            reportFailure(f.number);
        else
            fileFailureSaid();
    }
    startEditing();
    return PassEnd::leavePass;
}

PassEnd saveLevel(const std::string&) {
    const std::optional<std::string> answer = askLevelNumber(FileTask::save, true);
    if (!answer) return PassEnd::endOfPass;
    editor.levelNum = *answer;
    platform::locate(1, 1);
    platform::printText("              ", true);
    try {
        // Made once for the backup's check and the file.
        const std::string bytes = levelBytesNow();
        const std::string backupTrouble = keepBackupOf(levelfile::levelFileName(), bytes);
        noteFileTask(FileTask::save, [&bytes] { levelfile::writeLevelFileText(bytes); });
        if (!backupTrouble.empty()) platform::sayOnStandardError("vexoedit: " + backupTrouble + "\n");
    } catch (const platform::Failure& f) {
        reportFailure(f.number);
        startEditing();
        return PassEnd::leavePass;
    }
    markUnmodified();
    keepRecoveryCurrent();
    return PassEnd::endOfPass;
}

}  // namespace core
