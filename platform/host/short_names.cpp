#include "platform/host/short_names.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>

#include "platform/cp437.h"
#include "platform/host/parallel_tasks.h"

namespace dirka {
namespace {

// Characters an 8.3 name may hold: A..Z, 0..9, ! # $ % & ' ( ) - @ ^ _ ` { } ~ and every code from
// 128 to 255. Blanks, controls, 7Fh and " * + , . / : ; < = > ? [ \ ] | are not allowed.
bool isNameCharacter(uint8_t code) {
  if (code >= 128) return true;
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return true;
  constexpr std::string_view Punctuation = "!#$%&'()-@^_`{}~";
  return Punctuation.find(static_cast<char>(code)) != std::string_view::npos;
}

// How each character up to U+07FF (one or two UTF-8 bytes) enters a DOS name: the upper-case code,
// or -1 when it becomes "_". Dots and blanks are kept for the split into name and extension.
constexpr char32_t TableEnd = 0x800;

// How a character of code page 437 enters a DOS name.
int16_t nameCode(int code) {
  const uint8_t upper = code < 0 ? 0 : cp437ToUpper(static_cast<uint8_t>(code));
  const bool kept = code == '.' || code == ' ' || (code >= 0 && isNameCharacter(upper));
  return kept ? upper : int16_t{-1};
}

const std::array<int16_t, TableEnd>& characterConversion() {
  static const std::array<int16_t, TableEnd> table = [] {
    std::array<int16_t, TableEnd> conversion{};
    for (char32_t character = 0; character < 0x80; ++character)
      conversion[character] = nameCode(unicodeToCp437(character));
    // Past ASCII a character has a code only as one of the codes 128 to 255; filled from those
    // (the smallest code wins, as in unicodeToCp437) rather than by a search per character.
    for (char32_t character = 0x80; character < TableEnd; ++character) conversion[character] = -1;
    for (int code = 255; code >= 128; --code) {
      const char32_t character = cp437ToUnicode(static_cast<uint8_t>(code));
      if (character >= 0x80 && character < TableEnd) conversion[character] = nameCode(code);
    }
    return conversion;
  }();
  return table;
}

// A host name in code page 437, upper case: name characters as they are, dots and blanks kept for
// the split into name and extension, anything else replaced by "_". The pass that converts the name
// also notes where its dots and blanks fall, so that telling a plain 8.3 name and cutting a basis
// read no byte again. The text is reused from name to name, so no name costs an allocation.
struct DosText {
  static constexpr size_t None = std::string::npos;
  std::string text;
  bool lossless = true;  // nothing was replaced
  bool blank = false;
  size_t dots = 0;
  size_t leadingDots = 0;
  size_t firstDot = None;
  size_t lastDot = None;
};

void toDosText(std::string_view hostName, DosText& dos) {
  const std::array<int16_t, TableEnd>& table = characterConversion();
  // No character takes more bytes in the text than in the name.
  dos.text.resize(hostName.size());
  char* const begin = dos.text.data();
  char* out = begin;
  // Kept in locals: stores through `out` could otherwise change any of them.
  const char* in = hostName.data();
  const char* const end = in + hostName.size();
  bool lossless = true;
  bool blank = false;
  size_t dots = 0;
  size_t leadingDots = 0;
  size_t firstDot = DosText::None;
  size_t lastDot = DosText::None;
  while (in != end) {
    const auto lead = static_cast<uint8_t>(*in);
    int converted = 0;
    if (lead < 0x80) {
      converted = table[lead];
      ++in;
      if (converted == '.') {
        const auto position = static_cast<size_t>(out - begin);
        if (position == leadingDots) ++leadingDots;
        if (dots++ == 0) firstDot = position;
        lastDot = position;
      }
      blank |= converted == ' ';
    } else if (lead >= 0xC2 && lead <= 0xDF && end - in >= 2 &&
               (static_cast<uint8_t>(in[1]) & 0xC0) == 0x80) {
      // Two bytes, U+0080 to U+07FF: no dot or blank among them.
      converted = table[((lead & 0x1Fu) << 6) | (static_cast<uint8_t>(in[1]) & 0x3Fu)];
      in += 2;
    } else {
      const DecodedUtf8 decoded = decodeUtf8({in, static_cast<size_t>(end - in)});
      const int code = decoded.length == 0 ? -1 : unicodeToCp437(decoded.codePoint);
      in += std::max<size_t>(decoded.length, 1);
      const uint8_t upper = code < 0 ? 0 : cp437ToUpper(static_cast<uint8_t>(code));
      converted = code >= 0 && isNameCharacter(upper) ? upper : -1;
    }
    lossless &= converted >= 0;
    *out++ = converted < 0 ? '_' : static_cast<char>(converted);
  }
  dos.text.resize(static_cast<size_t>(out - begin));
  dos.lossless = lossless;
  dos.blank = blank;
  dos.dots = dots;
  dos.leadingDots = leadingDots;
  dos.firstDot = firstDot;
  dos.lastDot = lastDot;
}

bool isPlain83(const DosText& dos) {
  if (!dos.lossless || dos.blank) return false;
  const size_t size = dos.text.size();
  if (dos.dots == 0) return size >= 1 && size <= 8;
  const size_t extension = size - dos.firstDot - 1;
  return dos.dots == 1 && dos.firstDot >= 1 && dos.firstDot <= 8 && extension >= 1 && extension <= 3;
}

// What a tailed alias is built from: the first 6 characters of the name without leading dots,
// blanks or inner dots ("_" when none is left), and up to 3 characters after the last dot.
struct Basis {
  std::array<char, 6> name{};
  uint8_t nameLength = 0;
  std::array<char, 3> extension{};
  uint8_t extensionLength = 0;
};

Basis basisOf(const DosText& dos) {
  const std::string_view text = dos.text;
  // The last dot splits off the extension unless it is one of the leading dots.
  const bool split = dos.lastDot != DosText::None && dos.lastDot >= dos.leadingDots;
  const size_t nameEnd = split ? dos.lastDot : text.size();
  Basis basis;
  for (size_t at = dos.leadingDots; at < nameEnd; ++at) {
    const char c = text[at];
    if (c == '.' || c == ' ') continue;
    basis.name[basis.nameLength++] = c;
    if (basis.nameLength == basis.name.size()) break;
  }
  if (basis.nameLength == 0) basis.name[basis.nameLength++] = '_';
  if (!split) return basis;
  for (char c : text.substr(dos.lastDot + 1)) {
    if (c == ' ') continue;
    basis.extension[basis.extensionLength++] = c;
    if (basis.extensionLength == basis.extension.size()) break;
  }
  return basis;
}

// Up to 16 bytes packed into two words, the key of the hash tables below; never all zero.
struct Key16 {
  uint64_t low = 0;
  uint64_t high = 0;
};

// Every bit of the key reaches the low bits of the hash, which pick the slot: names that differ
// only in their last characters ("F0000001.TXT", "F0000002.TXT") still spread over the table.
uint64_t hashOf(const Key16& key) {
  uint64_t h = key.low ^ (key.high * 0x9E3779B97F4A7C15ull);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

Key16 toKey(const char (&bytes)[16]) {
  Key16 key;
  std::memcpy(&key.low, bytes, 8);
  std::memcpy(&key.high, bytes + 8, 8);
  return key;
}

Key16 textKey(std::string_view text) {  // text of at most 12 bytes
  char bytes[16] = {};
  std::memcpy(bytes, text.data(), text.size());
  bytes[15] = static_cast<char>(text.size());
  return toKey(bytes);
}

// The first prefixLength characters of the basis name, its extension and a tail width (0 stands
// for the whole group of names sharing the first 6 characters and the extension), in 12 bytes.
Key16 tailKey(const Basis& basis, size_t prefixLength, size_t width) {
  char bytes[16] = {};
  std::memcpy(bytes, basis.name.data(), prefixLength);
  std::memcpy(bytes + 6, basis.extension.data(), basis.extensionLength);
  bytes[9] = static_cast<char>(prefixLength);
  bytes[10] = static_cast<char>(basis.extensionLength);
  bytes[11] = static_cast<char>(width);
  return toKey(bytes);
}

// A flat open-addressing map from non-zero keys to numbers: one array of 16-byte slots (the 12
// meaningful bytes of the key and the number), no node per key, linear probing, at most 3/4 full.
class FlatCounters {
public:
  /// Room for `more` new keys without moving any slot, so that references stay valid meanwhile.
  void makeRoom(size_t more) {
    while ((used_ + more) * 4 > slots_.size() * 3) grow();
  }
  /// The number stored for the key, inserted as `initial` when the key is new.
  uint32_t& at(const Key16& key, uint32_t initial) {
    makeRoom(1);
    const Slot wanted = slotOf(key, initial);
    const size_t mask = slots_.size() - 1;
    size_t slot = wanted.home() & mask;
    while (!slots_[slot].emptySlot() && !slots_[slot].sameKey(wanted)) slot = (slot + 1) & mask;
    if (slots_[slot].emptySlot()) {
      slots_[slot] = wanted;
      ++used_;
    }
    return slots_[slot].value;
  }
  bool contains(const Key16& key) const {
    if (slots_.empty()) return false;
    const Slot wanted = slotOf(key, 0);
    const size_t mask = slots_.size() - 1;
    for (size_t slot = wanted.home() & mask; !slots_[slot].emptySlot(); slot = (slot + 1) & mask) {
      if (slots_[slot].sameKey(wanted)) return true;
    }
    return false;
  }
  bool empty() const { return used_ == 0; }
  /// Changes whenever the slots move, which ends every reference into them.
  size_t generation() const { return generation_; }

private:
  struct Slot {
    uint64_t low = 0;
    uint32_t high = 0;
    uint32_t value = 0;
    bool emptySlot() const { return low == 0 && high == 0; }
    bool sameKey(const Slot& other) const { return low == other.low && high == other.high; }
    uint64_t home() const { return hashOf({low, high}); }
  };
  // A tail key leaves its last 4 bytes zero; a text key holds its length (at most 12) in byte 15
  // and nothing in bytes 12 to 14. Folded into byte 11 the length keeps texts apart: a text of 12
  // bytes ends in a name character, which is no length.
  static Slot slotOf(const Key16& key, uint32_t value) {
    return {key.low, static_cast<uint32_t>(key.high) ^ static_cast<uint32_t>(key.high >> 32), value};
  }
  void grow() {
    std::vector<Slot> old(std::max<size_t>(64, slots_.size() * 2));
    old.swap(slots_);
    ++generation_;
    used_ = 0;
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.emptySlot()) continue;
      size_t at = slot.home() & mask;
      while (!slots_[at].emptySlot()) at = (at + 1) & mask;
      slots_[at] = slot;
      ++used_;
    }
  }
  std::vector<Slot> slots_;
  size_t used_ = 0;
  size_t generation_ = 0;
};

// While the aliases are made, a name waiting for a tail keeps the basis of its tail in its alias
// slot, marked by a length no alias has.
constexpr uint8_t WaitingMark = 0xFF;

// Names with different extensions never share a tail counter, so the waiting names are numbered
// group by group (by a hash of the extension): a group's sort and counters are small enough to
// stay in the caches, and only one group's sort items exist at a time.
constexpr size_t ExtensionGroups = 64;

uint8_t extensionGroup(const Basis& basis) {
  uint32_t packed = basis.extensionLength;
  for (size_t i = 0; i < basis.extensionLength; ++i)
    packed = (packed << 8) | static_cast<uint8_t>(basis.extension[i]);
  return static_cast<uint8_t>((packed * 0x9E3779B1u) >> 26);
}

// The slot also holds the name's extension group, in its last byte.
ShortName waitingSlot(const Basis& basis) {
  static_assert(sizeof(Basis) < sizeof(ShortName::bytes));
  ShortName slot;
  std::memcpy(slot.bytes.data(), &basis, sizeof basis);
  slot.bytes.back() = static_cast<char>(extensionGroup(basis));
  slot.length = WaitingMark;
  return slot;
}

size_t groupIn(const ShortName& slot) { return static_cast<uint8_t>(slot.bytes.back()); }

Basis basisIn(const ShortName& slot) {
  Basis basis;
  std::memcpy(&basis, slot.bytes.data(), sizeof basis);
  return basis;
}

// Which name holds each plain 8.3 text placed so far: open addressing over name indices, each with
// 32 bits of the text's hash, which pick its home slot too, so that neither a probe nor a rehash
// needs the holder's alias (a read anywhere in the array) to tell texts apart.
class PlainOwners {
public:
  static constexpr uint32_t None = UINT32_MAX;

  explicit PlainOwners(std::span<const ShortName> aliases) : aliases_(aliases) {}

  /// The owner slot of a text; None when the text is new (the caller then fills it).
  uint32_t& ownerOf(std::string_view text) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    const auto tag = static_cast<uint32_t>(hashOf(textKey(text)) >> 32);
    Slot& slot = slots_[find(text, tag)];
    if (slot.owner == None) {
      slot.tag = tag;
      ++used_;
    }
    return slot.owner;
  }

private:
  struct Slot {
    uint32_t owner = None;
    uint32_t tag = 0;
  };
  size_t find(std::string_view text, uint32_t tag) const {
    const size_t mask = slots_.size() - 1;
    size_t at = tag & mask;
    while (slots_[at].owner != None && (slots_[at].tag != tag || aliases_[slots_[at].owner].view() != text))
      at = (at + 1) & mask;
    return at;
  }
  void grow() {
    std::vector<Slot> old(std::max<size_t>(256, slots_.size() * 2));
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.owner == None) continue;
      size_t at = slot.tag & mask;
      while (slots_[at].owner != None) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }
  std::span<const ShortName> aliases_;
  std::vector<Slot> slots_;
  size_t used_ = 0;
};

// The next 8 bytes of a name from `offset`, big-endian so that comparing words compares bytes;
// zero past the end, so a name sorts before every longer name it begins.
uint64_t bytesKey(std::string_view name, size_t offset) {
  const size_t left = name.size() > offset ? name.size() - offset : 0;
  if (left >= 8 && std::endian::native == std::endian::little) {
    uint64_t word = 0;
    std::memcpy(&word, name.data() + offset, 8);
    return __builtin_bswap64(word);
  }
  uint64_t key = 0;
  for (size_t i = 0; i < 8; ++i) key = (key << 8) | (i < left ? static_cast<uint8_t>(name[offset + i]) : 0u);
  return key;
}

// Sorts positions into the byte order of their names, equal names by position. Each round sorts a
// range by the next 8 bytes packed into one word and by how far the name goes past them (0 to 8
// bytes, or 9 for "more"); only runs that agree on all 8 bytes and go on are sorted again by the 8
// after. An item is 12 bytes: the word, and the position with that length in its top 4 bits.
class ByteOrder {
public:
  static constexpr uint32_t PositionBits = 28;

  explicit ByteOrder(size_t count) { items_.reserve(count); }
  /// Empty again, keeping the memory for the next group.
  void clear() { items_.clear(); }
  /// A waiting name with the basis of its tail, which travels with it through the sort.
  void add(uint32_t position, std::string_view name, const Basis& basis) {
    items_.push_back(itemFor(position, name, 0, basis));
  }
  size_t size() const { return items_.size(); }
  uint32_t position(size_t i) const { return items_[i].rankAndPosition & ((1u << PositionBits) - 1); }
  const Basis& basis(size_t i) const { return items_[i].basis; }

  void sort(const PackedNames& names) {
    struct Range {
      size_t begin, end, offset;
    };
    std::vector<Range> ranges{{0, items_.size(), 0}};
    while (!ranges.empty()) {
      const Range range = ranges.back();
      ranges.pop_back();
      if (range.offset > 0) {
        for (size_t i = range.begin; i < range.end; ++i) {
          // The names are read in sorted order, all over the buffer: ask for them a little ahead.
          if (i + 32 < range.end) names.prefetchOffset(position(i + 32));
          if (i + 16 < range.end) __builtin_prefetch(names.cName(position(i + 16)) + range.offset);
          const uint32_t at = position(i);
          items_[i] = itemFor(at, names[at], range.offset, items_[i].basis);
        }
      }
      sortRange(items_.data() + range.begin, items_.data() + range.end);
      for (size_t begin = range.begin; begin < range.end;) {
        size_t end = begin + 1;
        const uint32_t rank = items_[begin].rankAndPosition >> PositionBits;
        while (end < range.end && items_[end].high == items_[begin].high &&
               items_[end].low == items_[begin].low && items_[end].rankAndPosition >> PositionBits == rank)
          ++end;
        if (end - begin > 1 && rank == 9) ranges.push_back({begin, end, range.offset + 8});
        begin = end;
      }
    }
  }

private:
  struct Item {
    uint32_t high, low;
    uint32_t rankAndPosition;
    Basis basis;
  };
  // A range arrives with equal items in position order (a group is gathered in position order, and
  // a run of equal words in the round before is sorted by position), so a stable sort by word and
  // length gives the order of the comparison by word, length and position. Long ranges are radix
  // sorted, a byte at a time from the lowest (the length first), passing over bytes all items share.
  void sortRange(Item* first, Item* last) {
    const auto count = static_cast<size_t>(last - first);
    if (count < 64) {
      std::sort(first, last, [](const Item& a, const Item& b) {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        return a.rankAndPosition < b.rankAndPosition;
      });
      return;
    }
    constexpr size_t Digits = 9;
    const auto digit = [](const Item& item, size_t d) -> uint32_t {
      if (d == 0) return item.rankAndPosition >> PositionBits;
      return ((d <= 4 ? item.low : item.high) >> (8 * ((d - 1) % 4))) & 0xFF;
    };
    std::array<std::array<uint32_t, 256>, Digits> counts{};
    for (const Item* item = first; item != last; ++item) {
      ++counts[0][item->rankAndPosition >> PositionBits];
      for (size_t byte = 0; byte < 4; ++byte) {
        ++counts[1 + byte][(item->low >> (8 * byte)) & 0xFF];
        ++counts[5 + byte][(item->high >> (8 * byte)) & 0xFF];
      }
    }
    if (scratch_.size() < count) scratch_.resize(count);
    Item* from = first;
    Item* to = scratch_.data();
    for (size_t d = 0; d < Digits; ++d) {
      if (counts[d][digit(*first, d)] == count) continue;
      std::array<uint32_t, 256> next{};
      for (size_t value = 1; value < 256; ++value) next[value] = next[value - 1] + counts[d][value - 1];
      for (const Item* item = from; item != from + count; ++item) to[next[digit(*item, d)]++] = *item;
      std::swap(from, to);
    }
    if (from != first) std::copy(from, from + count, first);
  }

  static Item itemFor(uint32_t position, std::string_view name, size_t offset, const Basis& basis) {
    const uint64_t key = bytesKey(name, offset);
    const auto rank = static_cast<uint32_t>(std::min<size_t>(name.size() - std::min(name.size(), offset), 9));
    return {static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key), (rank << PositionBits) | position,
            basis};
  }
  std::vector<Item> items_;
  std::vector<Item> scratch_;
};

// Hands out "~N" tails. For every prefix, extension and tail width it keeps the next number to try,
// and for every basis the narrowest width not yet used up, so a tail already taken is passed over
// once, not once per name: O(1) work per name on average. Tails never meet each other (the text
// before the last "~", the digits and the extension tell the key and number back), so only plain
// names holding a "~" can have taken one.
class TailNumbers {
public:
  explicit TailNumbers(const FlatCounters& plainWithTilde) : plainWithTilde_(plainWithTilde) {}

  ShortName aliasFor(const Basis& basis) {
    // Names in byte order mostly come in runs sharing a basis: the run's group width and counter
    // are kept at hand while the table's slots stay where they are.
    if (last_.width != nullptr && last_.generation == numbers_.generation() &&
        *last_.width == last_.widthValue && std::memcmp(&basis, &last_.basis, sizeof basis) == 0) {
      const uint32_t limit = powerOfTen(last_.widthValue);
      while (*last_.next < limit) {
        const ShortName alias = tailed(basis, last_.prefixLength, (*last_.next)++);
        if (!taken(alias)) return alias;
      }
    }
    // Room for the group's key and a counter for each width first, so that no insertion below
    // moves the slot `width` refers to.
    numbers_.makeRoom(8);
    uint32_t& width = numbers_.at(tailKey(basis, basis.nameLength, 0), 1);
    for (; width <= 7; ++width) {
      const size_t prefixLength = std::min<size_t>(basis.nameLength, 7 - width);
      const uint32_t limit = powerOfTen(width);
      uint32_t& next = numbers_.at(tailKey(basis, prefixLength, width), limit / 10);
      while (next < limit) {
        const ShortName alias = tailed(basis, prefixLength, next++);
        if (taken(alias)) continue;
        last_ = {basis, &width, width, &next, prefixLength, numbers_.generation()};
        return alias;
      }
    }
    // Only reachable with about ten million names sharing one extension.
    throw std::length_error("no 8.3 alias left for a host name");
  }

private:
  struct Run {
    Basis basis;
    uint32_t* width = nullptr;  // the group width of the basis, and its value when the run began
    uint32_t widthValue = 0;
    uint32_t* next = nullptr;  // the counter of that width
    size_t prefixLength = 0;
    size_t generation = 0;
  };

  bool taken(const ShortName& alias) const {
    return !plainWithTilde_.empty() && plainWithTilde_.contains(textKey(alias.view()));
  }

  static uint32_t powerOfTen(size_t exponent) {
    uint32_t power = 1;
    while (exponent-- > 0) power *= 10;
    return power;
  }

  static ShortName tailed(const Basis& basis, size_t prefixLength, uint32_t number) {
    ShortName alias;
    char* out = alias.bytes.data();
    out = std::copy_n(basis.name.data(), prefixLength, out);
    *out++ = '~';
    char digits[8];
    size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0);
    while (count > 0) *out++ = digits[--count];
    if (basis.extensionLength > 0) {
      *out++ = '.';
      out = std::copy_n(basis.extension.data(), basis.extensionLength, out);
    }
    alias.length = static_cast<uint8_t>(out - alias.bytes.data());
    return alias;
  }

  const FlatCounters& plainWithTilde_;
  FlatCounters numbers_;
  Run last_;
};

ShortName shortNameOf(std::string_view text) {
  ShortName name;
  std::copy(text.begin(), text.end(), name.bytes.begin());
  name.length = static_cast<uint8_t>(text.size());
  return name;
}

// Names converted in one stretch of the directory: the plain 8.3 ones hold their text for now and
// are placed afterwards, in name order, where equal texts decide who keeps the plain form.
struct ConvertedStretch {
  std::vector<uint32_t> plain;
  std::array<uint32_t, ExtensionGroups> waiting{};  // per extension group
};

void convertStretch(const PackedNames& names, uint32_t begin, uint32_t end, std::span<ShortName> aliases,
                    ConvertedStretch& stretch) {
  DosText dos;
  for (uint32_t index = begin; index < end; ++index) {
    toDosText(names[index], dos);
    if (isPlain83(dos)) {
      aliases[index] = shortNameOf(dos.text);
      stretch.plain.push_back(index);
    } else {
      aliases[index] = waitingSlot(basisOf(dos));
    }
  }
}

ShortName waitingSlotOf(std::string_view name) {
  DosText dos;
  toDosText(name, dos);
  return waitingSlot(basisOf(dos));
}

// A name valid as 8.3 once upper-cased keeps that form unless a byte-smaller name has it; the
// others wait for a tail. The plain names holding a "~" are noted: no tail may take their text.
void placePlainNames(const PackedNames& names, std::span<const ConvertedStretch> stretches,
                     std::span<ShortName> aliases, FlatCounters& plainWithTilde) {
  PlainOwners owners(aliases);
  for (const ConvertedStretch& stretch : stretches) {
    for (const uint32_t index : stretch.plain) {
      const std::string_view text = aliases[index].view();
      uint32_t& owner = owners.ownerOf(text);
      if (owner == PlainOwners::None) {
        owner = index;
        if (text.find('~') != std::string_view::npos) plainWithTilde.at(textKey(text), 0);
      } else if (names[index] < names[owner]) {
        aliases[owner] = waitingSlotOf(names[owner]);
        owner = index;
      } else {
        aliases[index] = waitingSlotOf(names[index]);
      }
    }
  }
}

// The aliases of the names, into aliases. Converting the names and gathering the waiting ones into
// their groups are spread over the threads given; the groups are numbered one after another.
void makeAliases(const PackedNames& names, std::span<ShortName> aliases, size_t threads) {
  const size_t count = names.size();
  if (count >= (size_t{1} << ByteOrder::PositionBits))
    throw std::length_error("too many names in one directory");
  const size_t parts = threads == 1 ? 1 : 4 * threads;
  const auto partStart = [&](size_t part) { return static_cast<uint32_t>(count * part / parts); };
  std::vector<ConvertedStretch> stretches(parts);
  runTasks(parts, threads, [&](size_t part) {
    convertStretch(names, partStart(part), partStart(part + 1), aliases, stretches[part]);
  });
  FlatCounters plainWithTilde;
  placePlainNames(names, stretches, aliases, plainWithTilde);
  // Each stretch counts its waiting names per group, so that each knows where its own go.
  runTasks(parts, threads, [&](size_t part) {
    for (uint32_t index = partStart(part); index < partStart(part + 1); ++index) {
      if (aliases[index].length == WaitingMark) ++stretches[part].waiting[groupIn(aliases[index])];
    }
  });
  std::array<uint32_t, ExtensionGroups + 1> starts{};
  std::vector<std::array<uint32_t, ExtensionGroups>> next(parts);
  for (size_t group = 0; group < ExtensionGroups; ++group) {
    uint32_t at = starts[group];
    for (size_t part = 0; part < parts; ++part) {
      next[part][group] = at;
      at += stretches[part].waiting[group];
    }
    starts[group + 1] = at;
  }
  const uint32_t waiting = starts[ExtensionGroups];
  if (waiting == 0) return;
  std::vector<uint32_t> grouped(waiting);
  runTasks(parts, threads, [&](size_t part) {
    for (uint32_t index = partStart(part); index < partStart(part + 1); ++index) {
      if (aliases[index].length == WaitingMark) grouped[next[part][groupIn(aliases[index])]++] = index;
    }
  });
  // One sort and its memory serve every group: the pages are touched once, not once per group.
  size_t largest = 0;
  for (size_t group = 0; group < ExtensionGroups; ++group)
    largest = std::max<size_t>(largest, starts[group + 1] - starts[group]);
  ByteOrder order(largest);
  for (size_t group = 0; group < ExtensionGroups; ++group) {
    if (starts[group] == starts[group + 1]) continue;
    order.clear();
    for (uint32_t i = starts[group]; i < starts[group + 1]; ++i) {
      // A group's names are spread over the buffer: ask for them a little ahead.
      if (i + 16 < starts[group + 1]) __builtin_prefetch(names.cName(grouped[i + 16]));
      if (i + 16 < starts[group + 1]) __builtin_prefetch(&aliases[grouped[i + 16]]);
      order.add(grouped[i], names[grouped[i]], basisIn(aliases[grouped[i]]));
    }
    order.sort(names);
    TailNumbers tails(plainWithTilde);
    // The slots are written in name order, all over the array.
    constexpr size_t Ahead = 16;
    for (size_t i = 0; i < order.size(); ++i) {
      if (i + Ahead < order.size()) __builtin_prefetch(&aliases[order.position(i + Ahead)], 1);
      aliases[order.position(i)] = tails.aliasFor(order.basis(i));
    }
  }
}

template <typename Names>
PackedNames packed(const Names& hostNames) {
  PackedNames names;
  for (std::string_view name : hostNames) names.add(name);
  return names;
}

}  // namespace

void makeShortNames(const PackedNames& names, std::span<ShortName> aliases, size_t threads) {
  makeAliases(names, aliases, threads);
}

bool isPlainShortName(std::string_view hostName, ShortName& alias) {
  DosText dos;
  toDosText(hostName, dos);
  if (!isPlain83(dos)) return false;
  alias = shortNameOf(dos.text);
  return true;
}

// The names that can change an alias with a basis cut to `prefixLength` characters share those
// characters and the extension: tail counters are keyed on them, and a family only ever narrows its
// prefix. So the alias is made among them (and the plain names holding a "~", which may have taken
// a tail), first with the whole basis, again with a shorter prefix when the tail came out wider.
ShortName shortNameIn(const PackedNames& names, size_t index) {
  DosText own;
  toDosText(names[index], own);
  const Basis basis = basisOf(own);
  DosText dos;
  const std::array<int16_t, TableEnd>& ascii = characterConversion();
  size_t prefixLength = basis.nameLength;
  while (true) {
    PackedNames related;
    size_t position = 0;
    for (uint32_t i = 0; i < names.size(); ++i) {
      const std::string_view name = names[i];
      if (i != index && prefixLength > 0 && basis.name[0] != '_' &&
          name.find('~') == std::string_view::npos) {
        // The first name character of a basis is the first byte that is no dot or blank (converted),
        // or "_" when the basis has none; a different ASCII byte there rules the name out.
        const size_t first = name.find_first_not_of(". ");
        const auto lead = first == std::string_view::npos ? uint8_t{'_'} : static_cast<uint8_t>(name[first]);
        if (lead < 0x80 && ascii[lead] != static_cast<uint8_t>(basis.name[0])) continue;
      }
      toDosText(name, dos);
      if (i != index && !(isPlain83(dos) && dos.text.find('~') != std::string::npos)) {
        const Basis other = basisOf(dos);
        if (other.extensionLength != basis.extensionLength || other.nameLength < prefixLength ||
            std::memcmp(other.extension.data(), basis.extension.data(), basis.extensionLength) != 0 ||
            std::memcmp(other.name.data(), basis.name.data(), prefixLength) != 0)
          continue;
      }
      if (i == index) position = related.size();
      related.add(name);
    }
    std::vector<ShortName> aliases(related.size());
    makeAliases(related, aliases, 1);
    const ShortName alias = aliases[position];
    const size_t tilde = alias.view().rfind('~');
    // A plain alias, or a tail cut no shorter than the prefix the names were chosen by, is final.
    if (alias.view() == own.text || tilde == std::string_view::npos || tilde >= prefixLength) return alias;
    prefixLength = tilde;
  }
}

std::vector<ShortName> makeShortNames(std::span<const std::string_view> hostNames) {
  std::vector<ShortName> aliases(hostNames.size());
  makeAliases(packed(hostNames), aliases, 1);
  return aliases;
}

std::vector<std::string> makeShortNames(const std::vector<std::string>& hostNames) {
  std::vector<ShortName> aliases(hostNames.size());
  makeAliases(packed(hostNames), aliases, 1);
  std::vector<std::string> result;
  result.reserve(hostNames.size());
  for (const ShortName& alias : aliases) result.emplace_back(alias.view());
  return result;
}

}  // namespace dirka
