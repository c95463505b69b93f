/*
 * Binds the names, directory tags, size and date formatters and column layouts that make up the
 * across-the-lines listing.
 */
#include "listing/build_pieces.h"
#include "listing/entry_fields.h"
#include "listing/listing_build.h"

namespace dirka {

const ListingBuild AcrossBuild = {
    "dirka-across", {"<DIR>     ", "<Dir>     "}, {"<DIR>    ", "<Dir>    "}, acrossOnePerLineSize,
    numericDate,    acrossListTwoColumns,         acrossListThreeColumns,     acrossListFiveColumns,
};

}  // namespace dirka
