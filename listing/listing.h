#pragma once
// What a layout lists and how: the entries in listing order, the settings the lines read, and the
// program's variant; and the four layouts that write the entry lines to an output.

#include <algorithm>
#include <cstdint>
#include <span>

#include "core/settings.h"
#include "dirdata/entries.h"
#include "listing/entry_fields.h"

namespace dirka {

class Output;
struct Variant;

struct Listing {
  /// The entries in listing order.
  std::span<const FileEntry* const> entries;
  DisplayFormat displayFormat{};
  SortKey sortKey{};
  NameCase nameCase;
  const Variant* variant = nullptr;

  int count() const { return static_cast<int>(entries.size()); }
  /// The entry at a listing position counted from 1.
  const FileEntry& at(int position) const { return *entries[static_cast<size_t>(position - 1)]; }
  /// Asks the processor for the entries at positions first to last (those there are) ahead of
  /// their use. Once sorted, a large listing's entries lie all over memory; asked for in one burst,
  /// their reads from memory overlap, where one asked for a line ahead waits alone.
  void prefetch(int first, int last) const {
    for (int position = std::max(first, 1); position <= std::min(last, count()); ++position)
      __builtin_prefetch(entries[static_cast<size_t>(position - 1)]);
  }
};

void listOnePerLine(Output& out, const Listing& listing);
void listTwoColumns(Output& out, const Listing& listing);
void listThreeColumns(Output& out, const Listing& listing);
void listFiveColumns(Output& out, const Listing& listing);

}  // namespace dirka
