#pragma once
// What the reader and the writer share: the items of each record, in file
// order, and the capacity both keep to.
#include <functional>

namespace levelfile {

// Called once per item of a record with the value the field holds; what it
// gives back is stored into the field. Fields without a place for the object
// read 0 and drop what is stored.
using RecordItem = std::function<float(float)>;

// The kind is visited first, so the items after it follow the kind it has then.
void visitBoxRecord(int i, const RecordItem& item);
void visitPointRecord(int j, const RecordItem& item);

// Raises tooManyObjects (9) when a count would take records beyond the tables.
void checkCounts();

}  // namespace levelfile
