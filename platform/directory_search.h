#pragma once
// The directory search: the entries of the current directory that match an 8.3 spec and a search
// attribute, one at a time, in the order the directory stores them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace dirka {

struct SearchRecord {
  uint8_t attribute = 0;
  uint32_t dateTime = 0;  // packed DOS date (high 16 bits) and time (low 16 bits)
  int64_t size = 0;
  std::string name;  // NAME.EXT, upper case, a dot only when there is an extension
  /// When false, a search may fill only the name and the attribute bits it knows without asking the
  /// file system for details; the caller is only counting.
  bool detailsWanted = true;
  /// Set before findFirst: the caller takes every entry the search finds (a whole listing), so a
  /// search may prepare what each entry needs for all at once.
  bool everyEntryWanted = false;
  std::shared_ptr<void> state;  // private to the search implementation
};

class DirectorySearch {
public:
  virtual ~DirectorySearch() = default;
  /// Starts a search of the current directory. Succeeds with the first entry in the record, or
  /// fails: FileNotFound when nothing matches, another error when the directory cannot be read.
  virtual Status findFirst(std::string_view spec, uint8_t searchAttribute, SearchRecord& record) = 0;
  /// The next entry of the search started on this record; NoMoreFiles at the end.
  virtual Status findNext(SearchRecord& record) = 0;
  /// What countRest found: the entries counted and the failure that ended the search (NoMoreFiles
  /// at the end of the directory, or the error that stopped it).
  struct RestCount {
    int64_t count = 0;
    Status end = Status(DosError::NoMoreFiles);
  };
  /// Counts the entries this search has yet to return that a listing takes: an attribute sharing a
  /// bit with `mask` (an attribute of 0 counts as 80h) and a name not beginning with ".". The
  /// search is at its end afterwards. A search that can count without filling the record for each
  /// entry does so.
  virtual RestCount countRest(SearchRecord& record, uint8_t mask) {
    RestCount rest;
    record.detailsWanted = false;
    while ((rest.end = findNext(record)).ok()) {
      if (countsAsListed(record.attribute, record.name, mask)) ++rest.count;
    }
    return rest;
  }

protected:
  static bool countsAsListed(uint8_t attribute, std::string_view name, uint8_t mask) {
    if (attribute == 0) attribute = 0x80;
    return (attribute & mask) != 0 && !name.empty() && name[0] != '.';
  }
};

}  // namespace dirka
