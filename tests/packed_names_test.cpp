#include "platform/host/files/packed_names.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host/files/name_room.h"

namespace dirka {
namespace {

std::vector<std::string> namesOf(const PackedNames& names) {
  std::vector<std::string> all;
  for (size_t i = 0; i < names.size(); ++i) all.emplace_back(names[i]);
  return all;
}

// Parts of one room filled side by side come together in order, empty ones too, each name where
// its part wrote it: the last name of a part ends at its NUL, not where the next part begins.
TEST(PackedNames, PartsOfOneRoomComeTogetherWhereTheyLie) {
  constexpr size_t PartBytes = 64;
  const auto room = std::make_shared<NameRoom>(3 * PartBytes);
  std::vector<PackedNames> parts;
  for (size_t part = 0; part < 3; ++part) parts.emplace_back(room, part * PartBytes, PartBytes);
  parts[0].add("alpha");
  parts[0].add("b");
  parts[2].addTerminated("gamma delta", 11);
  parts[2].add("e");
  PackedNames joined;
  for (const PackedNames& part : parts) joined.addPart(part);
  EXPECT_EQ(namesOf(joined), (std::vector<std::string>{"alpha", "b", "gamma delta", "e"}));
  EXPECT_EQ(joined.cName(0), room->data());
  EXPECT_EQ(joined.cName(2), room->data() + 2 * PartBytes);
  EXPECT_STREQ(joined.cName(1), "b");
  EXPECT_STREQ(joined.cName(3), "e");
  // Their parts end where they ended: the names put together take no more.
  EXPECT_THROW(joined.add("f"), std::logic_error);
  EXPECT_EQ(joined.size(), 4u);
}

// A name that does not fit its part is not added, nor any after it: the part is full, and what it
// holds is whole.
TEST(PackedNames, APartEndsFullWhereANameFindsNoRoom) {
  const auto room = std::make_shared<NameRoom>(4096);
  PackedNames part(room, 100, 10);
  part.add("abcd");
  part.add("efgh");
  EXPECT_FALSE(part.full()) << "10 bytes, terminators included, fill the part exactly";
  part.add("i");
  part.add("");
  EXPECT_TRUE(part.full());
  EXPECT_EQ(namesOf(part), (std::vector<std::string>{"abcd", "efgh"}));
}

// Offsets hold 31 bits: a part reaching past them is refused, not wrapped round to the start
// (the room is address space only).
TEST(PackedNames, APartPastTheOffsetsIsRefused) {
  const auto room = std::make_shared<NameRoom>(PackedNames::MostBytes + 4096);
  EXPECT_NO_THROW(PackedNames(room, PackedNames::MostBytes - 4096, 4096));
  EXPECT_THROW(PackedNames(room, PackedNames::MostBytes - 4096, 4097), std::length_error);
}

}  // namespace
}  // namespace dirka
