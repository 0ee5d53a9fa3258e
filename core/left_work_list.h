#pragma once
// --recover=list: the left work of the install directory that config.dat
// names, one line per recovery copy, newest first.
#include <string>

#include "core/recovery_store.h"

namespace core {

// On standard output. Gives the exit status: 0, or 1 when config.dat cannot be read.
int listLeftWork();

// "ID  2026-12-25 14:02  level 42  boxes 3  points 2  vexoedit", or with "damaged".
std::string lineOf(const LeftCopy& copy);

}  // namespace core
