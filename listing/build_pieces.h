#pragma once
// The pieces each program's listing build is made of; each program's library defines its own.

#include <cstdint>
#include <string>

#include "dirdata/entries.h"

namespace dirka {

class Output;
struct Listing;

// Down the columns (dirka).
std::string downOnePerLineSize(const FileEntry& entry);
void downListTwoColumns(Output& out, const Listing& listing);
void downListThreeColumns(Output& out, const Listing& listing);
void downListFiveColumns(Output& out, const Listing& listing);

// Across the lines (dirka-across).
std::string acrossOnePerLineSize(const FileEntry& entry);
void acrossListTwoColumns(Output& out, const Listing& listing);
void acrossListThreeColumns(Output& out, const Listing& listing);
void acrossListFiveColumns(Output& out, const Listing& listing);

}  // namespace dirka
