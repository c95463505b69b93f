#include "listing/listing_build.h"

#include "core/settings.h"
#include "listing/layouts.h"

namespace dirka {

namespace {
const ListingBuild* Selected = nullptr;
}

void selectListingBuild(const ListingBuild& build) { Selected = &build; }
const ListingBuild& listingBuild() { return *Selected; }

const char* dirTag(const DirTagPair& pair) {
  return WorkingSettings.upperCaseNames ? pair.upper : pair.mixed;
}

void listTwoColumns() { listingBuild().listTwoColumns(); }
void listThreeColumns() { listingBuild().listThreeColumns(); }
void listFiveColumns() { listingBuild().listFiveColumns(); }

}  // namespace dirka
