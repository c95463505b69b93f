#include "listing/build_pieces.h"
#include "listing/listing_build.h"

namespace dirka {

const ListingBuild DownBuild = {
    {"<DIR>      ", "<Dir>      "},
    {"   <DIR> ", "   <Dir> "},
    downOnePerLineSize,
    downOnePerLineDate,
    downListTwoColumns,
    downListThreeColumns,
    downListFiveColumns,
};

}  // namespace dirka
