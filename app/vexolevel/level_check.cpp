#include "app/vexolevel/level_check.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "app/vexolevel/error_text.h"
#include "app/vexolevel/item_text.h"
#include "levelfile/level_records.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/page.h"
#include "render/shapes.h"

namespace vexolevel {

namespace {

using levelfile::Item;
using levelfile::Record;

// One item as the reader took it: its bytes run from start (separator of the
// previous item already consumed) to end (its own separator consumed).
struct ReadItem {
    Item item;
    std::size_t start, end;
    float value;
};

std::string placeOf(const Item& item) {
    switch (item.record) {
    case Record::header: return item.field;
    case Record::box: return "box " + std::to_string(item.number) + " " + item.field;
    case Record::point: return "point " + std::to_string(item.number) + " " + item.field;
    }
    return item.field;
}

std::size_t firstNonBlank(const std::string& bytes, std::size_t from, std::size_t to) {
    while (from < to && bytes[from] == ' ') ++from;
    return from;
}

struct Checker {
    const std::string& bytes;
    std::vector<ReadItem> items;
    std::vector<Problem> problems;

    void report(std::size_t offset, const std::string& message) { problems.push_back({offset, message}); }

    void checkText(const ReadItem& r, std::size_t at, const std::string& place) {
        const std::string text = visibleText(std::string_view(bytes).substr(r.start, r.end - r.start));
        const std::string value = valueText(r.value);
        if (text.empty()) {
            report(at, place + ": an empty item reads as 0");
        } else if (text.find_first_not_of('\n') == std::string::npos) {
            report(at, place + ": a line end without a carriage return after a blank reads as an extra 0");
        } else if (!hasDigit(text)) {
            report(at, place + ": text " + quoted(text) + " is no number and reads as 0");
        } else if (!plainNumber(text)) {
            report(at, place + ": " + quoted(text) + " reads as " + value);
        }
    }

    void checkValue(const ReadItem& r, std::size_t at, const std::string& place) {
        const float v = r.value;
        const std::string saved = platform::formatNumber(v);
        const float back = platform::storeSingle(platform::parseNumber(saved));
        if (back != v)
            report(at, place + ": " + valueText(v) + " is saved as " + saved.substr(saved[0] == ' ') +
                           " and reads back as " + valueText(back));
        const std::string_view field = r.item.field;
        if (field == "kind" && r.item.record != Record::header) {
            const auto table = r.item.record == Record::box ? render::Table::boxes : render::Table::points;
            if (!render::lookOf(table, v)) report(at, place + ": " + valueText(v) + " is drawn by nothing");
        }
        if (field == "radius" && !platform::radiusDrawable(v))
            report(at, place + ": " + valueText(v) + (v < 0 ? " is negative" : " is 32768 or more") +
                           ": the point cannot be drawn and is not shown");
    }

    float take(const ReadItem& r) {
        items.push_back(r);
        const std::size_t at = firstNonBlank(bytes, r.start, r.end);
        const std::string place = placeOf(r.item);
        checkText(r, at, place);
        if (!r.item.kept) {
            // The editor reads and writes 0 for a field without a place, so only other values are lost.
            if (r.value == 0) return r.value;
            const bool box = r.item.record == Record::box;
            report(at, place + ": " + valueText(r.value) + " is dropped: only " + (box ? "boxes" : "points") +
                           " 1 to " + std::to_string(model::maxTagged) + " carry a " + r.item.field);
        } else {
            checkValue(r, at, place);
        }
        return r.value;
    }

    const ReadItem* find(Record record, int number, std::string_view field) const {
        for (const ReadItem& r : items)
            if (r.item.record == record && r.item.number == number && field == r.item.field) return &r;
        return nullptr;
    }

    void failed(int number, const Item& item, std::size_t start, std::size_t at) {
        const std::string place = placeOf(item);
        const std::string tail = " (error " + std::to_string(number) + ")";
        if (number == platform::err::inputPastEnd) {
            report(bytes.size(), "file ends early: " + place + " is missing" + tail);
        } else if (number == platform::err::overflow) {
            const std::string text = visibleText(std::string_view(bytes).substr(start, at - start));
            report(firstNonBlank(bytes, start, at),
                   place + ": " + quoted(text) + " is too large for single precision" + tail);
        } else if (number == platform::err::tooManyObjects) {
            for (const auto& [count, most] : {std::pair{"boxCount", model::maxBoxes}, std::pair{"pointCount", model::maxPoints}}) {
                const ReadItem* r = find(Record::header, 0, count);
                if (r && std::floor(r->value) > most)
                    report(firstNonBlank(bytes, r->start, r->end),
                           std::string(count) + ": " + valueText(r->value) + " is above " + std::to_string(most) +
                               ", the most a level holds" + tail);
            }
        } else {
            report(firstNonBlank(bytes, start, at), place + ": " + errorText(number));
        }
    }

    // Boxes whose corners a save puts in another order, told by the save itself.
    void checkOrder() {
        const float boxes = model::boxCount;
        for (int i = 1; i <= model::maxBoxes && static_cast<float>(i) <= boxes; ++i) {
            std::vector<std::pair<const char*, float>> before;
            const auto recordTo = [](std::vector<std::pair<const char*, float>>& to) {
                return [&to](const Item& item, float held) {
                    to.emplace_back(item.field, held);
                    return held;
                };
            };
            levelfile::visitBoxRecord(i, recordTo(before));
            levelfile::putBoxInOrder(i);
            std::vector<std::pair<const char*, float>> after;
            levelfile::visitBoxRecord(i, recordTo(after));
            std::string changes;
            for (std::size_t k = 0; k < before.size(); ++k) {
                if (before[k].second == after[k].second) continue;
                changes += std::string(changes.empty() ? "" : ", ") + before[k].first + " " +
                           valueText(before[k].second) + " becomes " + valueText(after[k].second);
            }
            const ReadItem* kind = find(Record::box, i, "kind");
            if (!changes.empty() && kind)
                report(firstNonBlank(bytes, kind->start, kind->end),
                       "box " + std::to_string(i) + ": a save reorders its corners: " + changes);
        }
    }

    void checkTrailing(std::size_t from) {
        const std::size_t at = bytes.find_first_not_of(" \r\n\t", from);
        if (at == std::string::npos) return;
        constexpr std::size_t shown = 20;
        std::string_view rest = std::string_view(bytes).substr(at);
        rest = rest.substr(0, rest.find_first_of("\r\n"));
        report(at, "trailing data after the last record: " + quoted(rest.substr(0, shown)) +
                       (rest.size() > shown ? "..." : ""));
    }

    void checkLineEnds() {
        std::size_t first = std::string::npos, count = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '\n' || (i > 0 && bytes[i - 1] == '\r')) continue;
            if (count++ == 0) first = i;
        }
        if (count > 0)
            report(first, "line end without a carriage return (" + std::to_string(count) +
                              " in the file): the editor and the game read an extra 0 after a trailing blank");
    }
};

}  // namespace

std::vector<Problem> checkLevel(platform::InputFile& f) {
    model::resetModel();
    Checker c{f.bytes, {}, {}};
    Item current{Record::header, 0, "boxCount", true};
    std::size_t start = f.pos;
    try {
        levelfile::readLevel([&](const Item& item, float) {
            current = item;
            start = f.pos;
            const float v = platform::readFileNumber(f);
            return c.take({item, start, f.pos, v});
        });
        c.checkOrder();
        c.checkTrailing(f.pos);
    } catch (const platform::Failure& e) {
        c.failed(e.number, current, start, f.pos);
    }
    c.checkLineEnds();
    std::stable_sort(c.problems.begin(), c.problems.end(),
                     [](const Problem& a, const Problem& b) { return a.offset < b.offset; });
    return c.problems;
}

Position positionOf(const std::string& bytes, std::size_t offset) {
    const std::string_view before = std::string_view(bytes).substr(0, offset);
    const std::size_t line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    return {line, column};
}

}  // namespace vexolevel
