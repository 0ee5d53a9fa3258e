#include "app/vexolevel/level_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "app/vexolevel/error_text.h"
#include "app/vexolevel/item_text.h"
#include "app/vexolevel/object_tables.h"
#include "levelfile/level_records.h"
#include "model/model.h"
#include "platform/file_number.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/page.h"
#include "render/shapes.h"

namespace vexolevel {

namespace {

using levelfile::Item;
using model::Table;

// One item as the reader took it: its bytes run from start (separator of the
// previous item already consumed) to end (its own separator consumed).
struct ReadItem {
    Item item;
    std::size_t start, end;
    float value;
};

constexpr int mostObjects = std::max(model::maxBoxes, model::maxPoints);

// A record takes at most this many items.
constexpr std::size_t longestRecord = 9;

struct Findings {
    const std::string& bytes;
    std::vector<Problem> problems;
    // Where a record written short by an earlier save puts every later item out of step.
    std::optional<std::size_t> outOfStepAfter;
    // What later checks look back at of the items read: the header's, each
    // object's kind (by table and number, -1 for none), the last few.
    std::vector<ReadItem> header, kinds;
    std::array<std::array<int, mostObjects + 1>, 2> kindItems;
    std::array<ReadItem, longestRecord> recent{};
    std::size_t taken = 0;  // items read so far
};

// The k-th item read, one of the last longestRecord.
const ReadItem& itemAt(const Findings& f, std::size_t k) { return f.recent[k % longestRecord]; }

void report(Findings& f, std::size_t offset, const std::string& message) { f.problems.push_back({offset, message}); }

// A problem of one value; past a record read out of step, every value is
// shifted, and that record's one line says so instead.
void reportValue(Findings& f, std::size_t offset, const std::string& message) {
    if (!f.outOfStepAfter || offset <= *f.outOfStepAfter) report(f, offset, message);
}

std::string objectName(Table table, int number) {
    return (table == Table::boxes ? "box " : "point ") + std::to_string(number);
}

std::string placeOf(const Item& item) {
    if (!item.table) return item.field;
    return objectName(*item.table, item.number) + " " + item.field;
}

// Where an item's own text begins: after the blanks the reader skips.
std::size_t textStart(const Findings& f, std::size_t from, std::size_t to) {
    while (from < to && f.bytes[from] == ' ') ++from;
    return from;
}

// Blanks and line ends around a sign, digits and at most one point: what
// nearly every item is, and a number as plain as can be.
bool plainItem(std::string_view read) {
    std::size_t i = 0;
    const auto isDigit = [&] { return i < read.size() && read[i] >= '0' && read[i] <= '9'; };
    const auto blanks = [&] {
        for (; i < read.size(); ++i) {
            const char c = read[i];
            if (c != ' ' && c != '\r' && !(c == '\n' && i > 0 && read[i - 1] == '\r')) break;
        }
    };
    blanks();
    if (i < read.size() && (read[i] == '-' || read[i] == '+')) ++i;
    if (!isDigit()) return false;
    while (isDigit()) ++i;
    if (i < read.size() && read[i] == '.') ++i;
    while (isDigit()) ++i;
    blanks();
    return i == read.size();
}

void checkText(Findings& f, const ReadItem& r, std::size_t at) {
    if (plainItem(std::string_view(f.bytes).substr(r.start, r.end - r.start))) return;
    const std::string text = visibleText(std::string_view(f.bytes).substr(r.start, r.end - r.start));
    if (text.empty()) {
        reportValue(f, at, placeOf(r.item) + ": an empty item reads as 0");
    } else if (text.find_first_not_of('\n') == std::string::npos) {
        reportValue(f, at, placeOf(r.item) + ": a line end without a carriage return after a blank reads as an extra 0");
    } else if (!hasDigit(text)) {
        reportValue(f, at, placeOf(r.item) + ": text " + quoted(text) + " is no number and reads as 0");
    } else if (!plainNumber(text)) {
        reportValue(f, at, placeOf(r.item) + ": " + quoted(text) + " reads as " + valueText(r.value));
    }
}

// The value a save writes for v reads back as.
float afterSave(float v) { return levelfile::kindAsWritten(v); }

void checkValue(Findings& f, const ReadItem& r, std::size_t at) {
    const float v = r.value;
    const float back = afterSave(v);
    if (back != v) {
        const std::string saved = platform::formatNumber(v);
        reportValue(f, at, placeOf(r.item) + ": " + valueText(v) + " is saved as " + saved.substr(saved[0] == ' ') +
                          " and reads back as " + valueText(back));
    }
    const std::string_view field = r.item.field;
    if (field == "kind" && r.item.table) {
        if (!render::lookOf(*r.item.table, v))
            reportValue(f, at, placeOf(r.item) + ": " + valueText(v) + " is drawn by nothing");
    }
    if (field == "radius" && !platform::radiusDrawable(v))
        reportValue(f, at, placeOf(r.item) + ": " + valueText(v) + (v < 0 ? " is negative" : " is 32768 or more") +
                          ": the point cannot be drawn and is not shown");
}

bool endsLine(const Findings& f, const ReadItem& r) {
    return std::string_view(f.bytes).substr(r.start, r.end - r.start).find('\r') != std::string_view::npos;
}

// Earlier saves wrote a kind such as 3.0000002 as 3 with the 6 items of its
// own record, one record a line: read as a 3, it takes 9 items, three of them
// from the next line. r is the item after which that short record ended.
void checkShortRecord(Findings& f, const ReadItem& r) {
    if (f.outOfStepAfter || !r.item.table || !endsLine(f, r)) return;
    const bool box = r.item.table == Table::boxes;
    const float kind = model::get(box ? model::level.boxes.kind : model::level.points.kind, r.item.number);
    const bool fullLength = box ? (kind == 3.0f || kind == 5.0f) : kind == 4.0f;
    if (!fullLength || std::string_view(r.item.field) != (box ? "time" : "y")) return;
    const std::size_t shortItems = box ? 6 : 3;
    if (f.taken < shortItems) return;
    const ReadItem& first = itemAt(f, f.taken - shortItems);
    for (std::size_t k = f.taken - shortItems; k + 1 < f.taken; ++k)
        if (endsLine(f, itemAt(f, k))) return;  // one record over several lines, as a file may have it
    report(f, textStart(f, first.start, first.end),
           objectName(*r.item.table, r.item.number) + ": its line ends after " + std::to_string(shortItems) + " items, but kind " + valueText(kind) + " takes " +
               (box ? "9" : "5") + " (an earlier save wrote a kind such as " + (box ? "3.0000002" : "3.9999998") +
               " so): the editor and the game read every record from here on out of step");
    f.outOfStepAfter = r.end;
}

int& kindItem(Findings& f, Table table, int number) {
    return f.kindItems[table == Table::boxes ? 0 : 1][static_cast<std::size_t>(number)];
}

float take(Findings& f, const ReadItem& r) {
    if (!r.item.table) {
        f.header.push_back(r);
    } else if (r.item.number >= 0 && r.item.number <= mostObjects && std::string_view(r.item.field) == "kind" &&
               kindItem(f, *r.item.table, r.item.number) < 0) {
        kindItem(f, *r.item.table, r.item.number) = static_cast<int>(f.kinds.size());
        f.kinds.push_back(r);
    }
    f.recent[f.taken++ % longestRecord] = r;
    checkShortRecord(f, r);
    const std::size_t at = textStart(f, r.start, r.end);
    checkText(f, r, at);
    if (r.item.kept) {
        checkValue(f, r, at);
    } else if (r.value != 0) {
        // The editor reads and writes 0 for a field without a place, so only other values are lost.
        const bool box = r.item.table == Table::boxes;
        reportValue(f, at, placeOf(r.item) + ": " + valueText(r.value) + " is dropped: only " + (box ? "boxes" : "points") + " 1 to " +
                          std::to_string(model::maxTagged) + " carry a " + r.item.field);
    }
    return r.value;
}

const ReadItem* findInHeader(const Findings& f, std::string_view field) {
    for (const ReadItem& r : f.header)
        if (field == r.item.field) return &r;
    return nullptr;
}

const ReadItem* findKind(Findings& f, Table table, int number) {
    const int k = kindItem(f, table, number);
    return k < 0 ? nullptr : &f.kinds[static_cast<std::size_t>(k)];
}

// Where and why the reader stopped; the item it was reading began at start
// and, for a value too large, ends at at.
void failed(Findings& f, int number, const Item& item, std::size_t start, std::size_t at) {
    const std::string place = placeOf(item);
    const std::string tail = " (error " + std::to_string(number) + ")";
    if (number == platform::err::inputPastEnd) {
        report(f, f.bytes.size(), "file ends early: " + place + " is missing" + tail);
    } else if (number == platform::err::overflow) {
        const std::string text = visibleText(std::string_view(f.bytes).substr(start, at - start));
        report(f, textStart(f, start, at), place + ": " + quoted(text) + " is too large for single precision" + tail);
    } else if (number == platform::err::tooManyObjects) {
        for (const auto& [count, most] :
             {std::pair{"boxCount", model::maxBoxes}, std::pair{"pointCount", model::maxPoints}}) {
            const ReadItem* r = findInHeader(f, count);
            if (r && std::floor(r->value) > most)
                report(f, textStart(f, r->start, r->end),
                       std::string(count) + ": " + valueText(r->value) + " is above " + std::to_string(most) +
                           ", the most a level holds" + tail);
        }
    } else {
        report(f, textStart(f, start, at), place + ": " + errorText(number));
    }
}

// Boxes whose corners a save puts in another order, told by the save's own ordering.
void checkOrder(Findings& f) {
    using Values = std::vector<std::pair<const char*, float>>;
    const auto recordTo = [](Values& to) {
        return [&to](const Item& item, float held) {
            to.emplace_back(item.field, held);
            return held;
        };
    };
    const float boxes = model::level.boxCount;
    Values before, after;
    for (int i = 1; i <= model::maxBoxes && static_cast<float>(i) <= boxes; ++i) {
        before.clear();
        after.clear();
        levelfile::visitBoxRecord(model::level, i, recordTo(before));
        levelfile::putBoxInOrder(model::level, i);
        levelfile::visitBoxRecord(model::level, i, recordTo(after));
        // Most boxes are in order already: nothing to tell.
        if (before == after) continue;
        std::string changes;
        for (std::size_t k = 0; k < before.size(); ++k) {
            if (before[k].second == after[k].second) continue;
            changes += std::string(changes.empty() ? "" : ", ") + before[k].first + " " + valueText(before[k].second) +
                       " becomes " + valueText(after[k].second);
        }
        const ReadItem* kind = findKind(f, Table::boxes, i);
        if (!changes.empty() && kind)
            reportValue(f, textStart(f, kind->start, kind->end),
                   "box " + std::to_string(i) + ": a save reorders its corners: " + changes);
    }
}

// How many items the record of object i takes with the kind it holds.
int recordItems(void (*visit)(int, const levelfile::RecordItem&), int i) {
    int n = 0;
    visit(i, [&n](const Item&, float held) {
        ++n;
        return held;
    });
    return n;
}

// A kind that a save writes as a kind with a longer record: the save writes
// the fields of that kind too, with what their places hold.
void checkSavedKinds(Findings& f) {
    for (const ObjectTable& t : objectTables()) {
        for (int i = 1; i <= t.most && static_cast<float>(i) <= t.count; ++i) {
            const float kind = model::get(t.kinds, i);
            const float saved = afterSave(kind);
            if (saved == kind) continue;
            const int now = recordItems(t.visit, i);
            model::put(t.kinds, i, saved);
            std::string added;
            int item = 0;
            t.visit(i, [&](const Item& it, float held) {
                if (++item > now) added += (added.empty() ? "" : ", ") + std::string(it.field) + " " + valueText(held);
                return held;
            });
            model::put(t.kinds, i, kind);
            const ReadItem* r = findKind(f, t.table, i);
            if (!added.empty() && r)
                reportValue(f, textStart(f, r->start, r->end),
                            placeOf(r->item) + ": a save writes " + valueText(kind) + " as " + valueText(saved) +
                                ", with the " + std::to_string(item) + " items of its record, not " +
                                std::to_string(now) + ": it adds " + added);
        }
    }
}

void checkTrailing(Findings& f, std::size_t from) {
    const std::size_t at = f.bytes.find_first_not_of(" \r\n\t", from);
    if (at == std::string::npos) return;
    constexpr std::size_t shown = 20;
    std::string_view rest = std::string_view(f.bytes).substr(at);
    rest = rest.substr(0, rest.find_first_of("\r\n"));
    report(f, at,
           "trailing data after the last record: " + quoted(rest.substr(0, shown)) + (rest.size() > shown ? "..." : ""));
}

void checkLineEnds(Findings& f) {
    std::size_t first = 0, count = 0;
    for (std::size_t i = 0; i < f.bytes.size(); ++i) {
        if (f.bytes[i] != '\n' || (i > 0 && f.bytes[i - 1] == '\r')) continue;
        if (count++ == 0) first = i;
    }
    if (count > 0)
        report(f, first,
               "line end without a carriage return (" + std::to_string(count) +
                   " in the file): the editor and the game read an extra 0 after a trailing blank");
}

}  // namespace

std::vector<Problem> checkLevel(platform::InputFile& file) {
    model::resetModel();
    Findings f{file.bytes, {}, {}, {}, {}, {}};
    for (auto& kinds : f.kindItems) kinds.fill(-1);
    f.kinds.reserve(model::maxBoxes + model::maxPoints);
    Item current{std::nullopt, 0, "boxCount", true};
    std::size_t start = file.pos;
    try {
        levelfile::readLevel(model::level, [&](const Item& item, float) {
            current = item;
            start = file.pos;
            const float v = platform::readFileNumber(file);
            return take(f, {item, start, file.pos, v});
        });
        checkSavedKinds(f);
        checkOrder(f);
        checkTrailing(f, file.pos);
    } catch (const platform::Failure& e) {
        failed(f, e.number, current, start, file.pos);
    }
    checkLineEnds(f);
    std::stable_sort(f.problems.begin(), f.problems.end(),
                     [](const Problem& a, const Problem& b) { return a.offset < b.offset; });
    return f.problems;
}

Position positionOf(const std::string& bytes, std::size_t offset) {
    const std::string_view before = std::string_view(bytes).substr(0, offset);
    const std::size_t line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    return {line, column};
}

}  // namespace vexolevel
