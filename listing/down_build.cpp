/*
 * Fills in the dirka build: grouped sizes, month-name dates and column layouts that run down each
 * page.
 */
#include "listing/build_pieces.h"
#include "listing/entry_fields.h"
#include "listing/listing_build.h"

namespace dirka {

// Values go by field position; the one-per-line tags are 11 characters, as wide as the size piece.
const ListingBuild DownBuild = {
    "dirka",
    {"<DIR>      ", "<Dir>      "},
    {"   <DIR> ", "   <Dir> "},
    downOnePerLineSize,
    monthNameDate,
    downListTwoColumns,
    downListThreeColumns,
    downListFiveColumns,
};

}  // namespace dirka
