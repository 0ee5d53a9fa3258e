#pragma once
// What the reader and the writer share: the items of each record, in file
// order, and the capacity both keep to.
#include <functional>
#include <optional>

#include "model/model.h"

namespace levelfile {

// Where an item of a level file goes.
struct Item {
    std::optional<model::Table> table;  // none in the header
    int number;         // the object number; 0 in the header
    const char* field;  // named as the level model names it
    bool kept;          // false when the object has no place for the field
};

// Called once per item of a record with the value the field holds; what it
// gives back is stored into the field. Fields without a place for the object
// read 0 and drop what is stored.
using RecordItem = std::function<float(const Item&, float)>;

// Each visits the values of `level`: boxCount, pointCount and extraHeader.
void visitHeader(model::Level& level, const RecordItem& item);

// What decides the items of a record: the kind as the table holds it (as
// read), or as its print form reads back (as written: a kind of 3.0000002 is
// written as 3, so it takes the 9 items that a 3 is read with).
enum class KindRule { held, printed };
// What any value reads back as after the writer printed it.
float kindAsWritten(float kind);

// The kind is visited first, so the items after it follow the kind it has then.
void visitBoxRecord(model::Level& level, int i, const RecordItem& item, KindRule rule = KindRule::held);
void visitPointRecord(model::Level& level, int j, const RecordItem& item, KindRule rule = KindRule::held);

// Raises tooManyObjects (9) when a count would take records beyond the tables.
void checkCounts(const model::Level& level);

// The whole level in file order, each item from next: the header, then as
// many records as its counts call for.
void readLevel(model::Level& level, const RecordItem& next);

// Puts box i in the order a save gives it, by its kind as written.
void putBoxInOrder(model::Level& level, int i);

}  // namespace levelfile
