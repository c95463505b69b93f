/*
 * Turns alias entries into a checksummed byte string and back, with no file access of its own.
 * Encoding appends mark, rules value, count, entries and checksum to one string; decoding verifies
 * the checksum first, then takes the rest in the written order through a Reader, whose failure
 * flag lets it read a whole entry before testing once. A change of layout must be made in the
 * encoder, the decoder and the size constants together. A single bad entry discards the whole
 * file.
 */
#include "platform/host/files/alias_cache_file.h"

#include <algorithm>

namespace dirka {

namespace {

// The first bytes of every file of this format; a new format takes a new mark.
constexpr std::string_view Magic = "DKALIAS1";
// Also the largest length one prefix byte can hold, so putText never truncates the length of a
// well-formed name.
constexpr size_t MostNameBytes = 255;
constexpr size_t MostAliasBytes = 12;
constexpr size_t HeadBytes = Magic.size() + 8 + 4;
// Five 8-byte numbers plus the two length bytes, 42 in all; the texts themselves are counted
// separately.
constexpr size_t FixedEntryBytes = 5 * 8 + 1 + 1;
constexpr size_t ChecksumBytes = 8;

// FNV-1a: enough to tell a torn or damaged file, which is all the checksum is for.
uint64_t checksumOf(std::string_view bytes) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (const char byte : bytes) {
    hash ^= static_cast<uint8_t>(byte);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

void putNumber(std::string& out, uint64_t value, size_t bytes) {
  // Lowest byte first whatever the machine's byte order: 256 in 4 bytes becomes 00 01 00 00.
  for (size_t i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void putText(std::string& out, std::string_view text) {
  putNumber(out, text.size(), 1);
  out += text;
}

// Reads the file front to back; any read past the end makes every later read fail too.
class Reader {
public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  uint64_t number(size_t bytes) {
    if (!take(bytes)) return 0;
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
      value |= uint64_t{static_cast<uint8_t>(bytes_[at_ - bytes + i])} << (8 * i);
    return value;
  }
  std::string text() {
    const size_t length = number(1);
    // After a failed length read, length is 0, yet take still refuses because good_ stays false.
    if (!take(length)) return {};
    return std::string(bytes_.substr(at_ - length, length));
  }
  bool good() const { return good_; }
  bool atEnd() const { return at_ == bytes_.size(); }

private:
  bool take(size_t bytes) {
    // at_ never passes the size, so the subtraction cannot wrap; comparing with the remainder also
    // avoids an overflow from adding a large length.
    good_ = good_ && bytes_.size() - at_ >= bytes;
    if (good_) at_ += bytes;
    return good_;
  }
  std::string_view bytes_;
  size_t at_ = 0;
  bool good_ = true;
};

bool isHostName(std::string_view name) {
  // The explicit length 2 keeps the NUL in the search set; without it the view would end after the
  // slash.
  return name.size() <= MostNameBytes && !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// The characters an alias is made of: A..Z, 0..9, the punctuation an 8.3 name may hold, and every
// code from 128 up.
bool isAliasCharacter(char c) {
  const auto code = static_cast<uint8_t>(c);
  if (code >= 128 || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// One to eight characters, then optionally a dot and one to three.
bool isAliasText(std::string_view alias) {
  const size_t dot = alias.find('.');
  const std::string_view name = alias.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : alias.substr(dot + 1);
  if (name.empty() || name.size() > 8 || extension.size() > 3) return false;
  // Refuses a trailing dot such as "NAME."; a second dot, as in "A.B.C", lands in the extension
  // and fails the character test.
  if (dot != std::string_view::npos && extension.empty()) return false;
  return std::all_of(name.begin(), name.end(), isAliasCharacter) &&
         std::all_of(extension.begin(), extension.end(), isAliasCharacter);
}

}  // namespace

bool isWellFormed(const CachedAlias& entry) {
  return isHostName(entry.name) && entry.alias.size() <= MostAliasBytes && isAliasText(entry.alias);
}

size_t largestAliasCacheFile() {
  // With 256 entries: 20 + 256 * (42 + 255 + 12) + 8 = 79132 bytes.
  return HeadBytes + MostCachedAliases * (FixedEntryBytes + MostNameBytes + MostAliasBytes) + ChecksumBytes;
}

std::string encodeCachedAliases(std::span<const CachedAlias> entries, uint64_t rules) {
  std::string out(Magic);
  putNumber(out, rules, 8);
  putNumber(out, entries.size(), 4);
  for (const CachedAlias& entry : entries) {
    putNumber(out, entry.directory.device, 8);
    putNumber(out, entry.directory.inode, 8);
    putNumber(out, static_cast<uint64_t>(entry.directory.changed), 8);
    putNumber(out, static_cast<uint64_t>(entry.directory.modified), 8);
    putNumber(out, static_cast<uint64_t>(entry.readAt), 8);
    putText(out, entry.name);
    putText(out, entry.alias);
  }
  // The sum is computed before putNumber appends, so it covers every byte ahead of itself, Magic
  // included.
  putNumber(out, checksumOf(out), ChecksumBytes);
  return out;
}

std::vector<CachedAlias> decodeCachedAliases(std::string_view bytes, uint64_t rules) {
  if (bytes.size() < HeadBytes + ChecksumBytes || bytes.size() > largestAliasCacheFile() ||
      bytes.substr(0, Magic.size()) != Magic)
    return {};
  const std::string_view body = bytes.substr(0, bytes.size() - ChecksumBytes);
  Reader trailer(bytes.substr(body.size()));
  if (trailer.number(ChecksumBytes) != checksumOf(body)) return {};
  Reader in(body.substr(Magic.size()));
  if (in.number(8) != rules) return {};
  const uint64_t count = in.number(4);
  // Checked before the vector is sized, so a wrong count cannot cause a huge allocation.
  if (count > MostCachedAliases) return {};
  std::vector<CachedAlias> entries(count);
  for (CachedAlias& entry : entries) {
    entry.directory.device = in.number(8);
    entry.directory.inode = in.number(8);
    entry.directory.changed = static_cast<int64_t>(in.number(8));
    entry.directory.modified = static_cast<int64_t>(in.number(8));
    entry.readAt = static_cast<int64_t>(in.number(8));
    entry.name = in.text();
    entry.alias = in.text();
    if (!in.good() || !isWellFormed(entry)) return {};
  }
  // Bytes left over are no file this format wrote.
  if (!in.good() || !in.atEnd()) return {};
  return entries;
}

}  // namespace dirka
