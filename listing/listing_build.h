#pragma once
// What differs between the two programs' listings. Each program's entry point selects its build
// once; the shared code then calls through it and never asks which program it is.

#include <string>

#include "dirdata/entries.h"

namespace dirka {

struct DirTagPair {
  const char* upper;
  const char* mixed;
};

struct ListingBuild {
  /// The program's name, which also names its settings file.
  const char* programName;
  DirTagPair onePerLineDirTag;
  DirTagPair twoColumnDirTag;
  /// The size piece of the one-entry-per-line layout, with the spaces after it.
  std::string (*onePerLineSize)(const FileEntry& entry);
  /// The date piece of the one-entry-per-line layout.
  std::string (*onePerLineDate)(uint32_t dateTime);
  void (*listTwoColumns)();
  void (*listThreeColumns)();
  void (*listFiveColumns)();
};

/// Down the columns (dirka) and across the lines (dirka-across), each in its own library.
extern const ListingBuild DownBuild;
extern const ListingBuild AcrossBuild;

void selectListingBuild(const ListingBuild& build);
const ListingBuild& listingBuild();

/// The directory tag of a pair in the case the settings ask for.
const char* dirTag(const DirTagPair& pair);

}  // namespace dirka
