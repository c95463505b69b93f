#pragma once
// What differs between the two programs' listings. Each program's entry point passes its build to
// the run; the shared code then calls through it and never asks which program it is.

#include <string>

#include "dirdata/entries.h"

namespace dirka {

class Output;
struct Listing;

struct DirTagPair {
  const char* upper;
  const char* mixed;
};

struct ListingBuild {
  DirTagPair onePerLineDirTag;
  DirTagPair twoColumnDirTag;
  /// The size piece of the one-entry-per-line layout, with the spaces after it.
  std::string (*onePerLineSize)(const FileEntry& entry);
  /// The date piece of the one-entry-per-line layout.
  std::string (*onePerLineDate)(uint32_t dateTime);
  void (*listTwoColumns)(Output& out, const Listing& listing);
  void (*listThreeColumns)(Output& out, const Listing& listing);
  void (*listFiveColumns)(Output& out, const Listing& listing);
};

/// Down the columns (dirka) and across the lines (dirka-across), each in its own library.
extern const ListingBuild DownBuild;
extern const ListingBuild AcrossBuild;

/// The directory tag of a pair in the letter case asked for.
const char* dirTag(const DirTagPair& pair, bool upperCaseNames);

}  // namespace dirka
