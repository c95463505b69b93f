#include "listing/build_pieces.h"
#include "listing/listing_build.h"

namespace dirka {

const ListingBuild AcrossBuild = {
    {"<DIR>     ", "<Dir>     "}, {"<DIR>    ", "<Dir>    "}, acrossOnePerLineSize,  acrossOnePerLineDate,
    acrossListTwoColumns,         acrossListThreeColumns,     acrossListFiveColumns,
};

}  // namespace dirka
