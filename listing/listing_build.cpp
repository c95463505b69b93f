/*
 * Forwards each column layout to the function held by the listing's build, which must be set
 * before the call, so callers need not know the fill order.
 */
#include "listing/listing_build.h"

#include "listing/listing.h"

namespace dirka {

const char* dirTag(const DirTagPair& pair, bool upperCaseNames) { return upperCaseNames ? pair.upper : pair.mixed; }

void listTwoColumns(Output& out, const Listing& listing) { listing.build->listTwoColumns(out, listing); }
void listThreeColumns(Output& out, const Listing& listing) { listing.build->listThreeColumns(out, listing); }
void listFiveColumns(Output& out, const Listing& listing) { listing.build->listFiveColumns(out, listing); }

}  // namespace dirka
