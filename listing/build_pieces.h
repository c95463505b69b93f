#pragma once
// The pieces each program's listing build is made of; each program's library defines its own.

#include <cstdint>
#include <string>

#include "dirdata/entries.h"

namespace dirka {

// Down the columns (dirka).
std::string downOnePerLineSize(const FileEntry& entry);
void downListTwoColumns();
void downListThreeColumns();
void downListFiveColumns();

// Across the lines (dirka-across).
std::string acrossOnePerLineSize(const FileEntry& entry);
void acrossListTwoColumns();
void acrossListThreeColumns();
void acrossListFiveColumns();

}  // namespace dirka
