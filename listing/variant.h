#pragma once
// What differs between the two programs, as data: the order the column layouts fill a page in,
// the directory tags, and the size and date styles of the one-entry-per-line layout.

#include <string>

#include "dirdata/entries.h"
#include "listing/page_fill.h"

namespace dirka {

struct DirTagPair {
  const char* upper;
  const char* mixed;
};

/// The directory tag of a pair in the letter case asked for.
inline const char* dirTag(const DirTagPair& pair, bool upperCaseNames) {
  return upperCaseNames ? pair.upper : pair.mixed;
}

/// Sizes with "," between groups of three digits in 9 columns, or plain digits in 8.
enum class SizeStyle { Grouped, Plain };
/// Dates as "Apl 07-91" or " 4-07-91".
enum class DateStyle { MonthName, Numeric };

struct Variant {
  /// The program's name, which also names its settings file and its version line.
  const char* programName;
  FillOrder fillOrder;
  DirTagPair onePerLineDirTag;
  DirTagPair twoColumnDirTag;
  SizeStyle onePerLineSize;
  DateStyle onePerLineDate;
};

/// dirka: the column layouts fill each page down the columns.
inline constexpr Variant DownVariant = {"dirka",
                                        FillOrder::Down,
                                        {"<DIR>      ", "<Dir>      "},
                                        {"   <DIR> ", "   <Dir> "},
                                        SizeStyle::Grouped,
                                        DateStyle::MonthName};
/// dirka-across: the column layouts fill the lines from left to right.
inline constexpr Variant AcrossVariant = {
    "dirka-across",   FillOrder::Across, {"<DIR>     ", "<Dir>     "}, {"<DIR>    ", "<Dir>    "},
    SizeStyle::Plain, DateStyle::Numeric};

/// The size piece of the one-entry-per-line layout, with the spaces after it.
std::string onePerLineSize(const Variant& variant, const FileEntry& entry);
/// The date piece of the one-entry-per-line layout.
std::string onePerLineDate(const Variant& variant, uint32_t dateTime);

}  // namespace dirka
