#include "platform/host/files/short_names.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>

#include "platform/cp437.h"
#include "platform/host/processes/parallel_tasks.h"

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

// nextCharacter for the characters past ASCII, kept out of line so that the ASCII step stays a few
// instructions in every loop that converts names.
[[gnu::noinline]] int characterPastAscii(const char*& in, const char* end,
                                         const std::array<int16_t, TableEnd>& table) {
  const auto lead = static_cast<uint8_t>(*in);
  if (lead >= 0xC2 && lead <= 0xDF && end - in >= 2 && (static_cast<uint8_t>(in[1]) & 0xC0) == 0x80) {
    // Two bytes, U+0080 to U+07FF.
    const int converted = table[((lead & 0x1Fu) << 6) | (static_cast<uint8_t>(in[1]) & 0x3Fu)];
    in += 2;
    return converted;
  }
  const DecodedUtf8 decoded = decodeUtf8({in, static_cast<size_t>(end - in)});
  const int code = decoded.length == 0 ? -1 : unicodeToCp437(decoded.codePoint);
  in += std::max<size_t>(decoded.length, 1);
  const uint8_t upper = code < 0 ? 0 : cp437ToUpper(static_cast<uint8_t>(code));
  return code >= 0 && isNameCharacter(upper) ? upper : -1;
}

// One character of a host name as it enters a DOS name, from `in` (moved past it): the upper-case
// code page 437 code, a dot or blank as they are, or -1 for anything else (it becomes "_"). Dots
// and blanks come only from their own ASCII bytes, and no UTF-8 sequence holds a "." byte, so a
// name may be read from any dot onwards.
[[gnu::always_inline]] inline int nextCharacter(const char*& in, const char* end,
                                                const std::array<int16_t, TableEnd>& table) {
  const auto lead = static_cast<uint8_t>(*in);
  if (lead < 0x80) {
    ++in;
    return table[lead];
  }
  return characterPastAscii(in, end, table);
}

using Conversion = std::array<int16_t, TableEnd>;

// Up to 16 bytes packed into two words, the key of the hash tables below; never all zero.
struct Key16 {
  uint64_t low = 0;
  uint64_t high = 0;
};

// What a tailed alias is built from: the first 6 characters of the name without leading dots,
// blanks or inner dots ("_" when none is left), and up to 3 characters after the last dot.
struct Basis {
  std::array<char, 6> name{};
  uint8_t nameLength = 0;
  std::array<char, 3> extension{};
  uint8_t extensionLength = 0;
};

// A basis as it is made, in registers: character k in byte k of its word. Converting every name
// of a directory makes one, and it goes straight into the name's slot; a Basis built a byte at a
// time and then copied whole would wait on the processor's store buffer at each copy.
struct BasisWords {
  uint64_t name = 0;
  uint32_t extension = 0;
  uint8_t nameLength = 0;
  uint8_t extensionLength = 0;
};

Basis basisOfWords(const BasisWords& words) {
  Basis basis;
  for (size_t k = 0; k < basis.name.size(); ++k) basis.name[k] = static_cast<char>(words.name >> (8 * k));
  for (size_t k = 0; k < basis.extension.size(); ++k)
    basis.extension[k] = static_cast<char>(words.extension >> (8 * k));
  basis.nameLength = words.nameLength;
  basis.extensionLength = words.extensionLength;
  return basis;
}

// The basis of a name whose first `nameLength` name characters (past any leading dots, before the
// last dot), those up to `in`, are in `name` already. Only the characters the basis keeps are
// converted: those up to the sixth, and those after the last dot.
BasisWords basisFrom(std::string_view hostName, const char* in, uint64_t name, size_t nameLength,
                     const Conversion& table) {
  constexpr size_t NameCharacters = 6;
  constexpr size_t ExtensionCharacters = 3;
  const char* const begin = hostName.data();
  const char* const end = begin + hostName.size();
  // The last dot splits off the extension unless it is one of the leading dots.
  const auto* dotAt = static_cast<const char*>(::memrchr(begin, '.', hostName.size()));
  const bool split = dotAt != nullptr && dotAt >= in;
  const char* const nameEnd = split ? dotAt : end;
  while (in < nameEnd && nameLength < NameCharacters) {
    const int c = nextCharacter(in, nameEnd, table);
    if (c == '.' || c == ' ') continue;
    name |= uint64_t{c < 0 ? uint8_t{'_'} : static_cast<uint8_t>(c)} << (8 * nameLength++);
  }
  if (nameLength == 0) {
    name = '_';
    nameLength = 1;
  }
  BasisWords words{name, 0, static_cast<uint8_t>(nameLength), 0};
  if (!split) return words;
  in = dotAt + 1;
  size_t extensionLength = 0;
  while (in < end && extensionLength < ExtensionCharacters) {
    const int c = nextCharacter(in, end, table);
    if (c == ' ') continue;
    words.extension |= uint32_t{c < 0 ? uint8_t{'_'} : static_cast<uint8_t>(c)} << (8 * extensionLength++);
  }
  words.extensionLength = static_cast<uint8_t>(extensionLength);
  return words;
}

BasisWords basisWordsOf(std::string_view hostName, const Conversion& table) {
  const char* in = hostName.data();
  while (in != hostName.data() + hostName.size() && *in == '.') ++in;
  return basisFrom(hostName, in, 0, 0, table);
}

Basis basisOf(std::string_view hostName, const Conversion& table) {
  return basisOfWords(basisWordsOf(hostName, table));
}

// While the aliases are made, a name waiting for a tail keeps the basis of its tail in its alias
// slot, marked by a length no alias has.
constexpr uint8_t WaitingMark = 0xFF;

// Names with different extensions never share a tail counter, so the waiting names are numbered
// group by group (by a hash of the extension): a group's sort and counters are small enough to
// stay in the caches, and only one group's sort items exist at a time.
constexpr size_t ExtensionGroups = 64;

uint8_t extensionGroup(const BasisWords& basis) {
  uint32_t packed = basis.extensionLength;
  for (size_t i = 0; i < basis.extensionLength; ++i)
    packed = (packed << 8) | ((basis.extension >> (8 * i)) & 0xFFu);
  return static_cast<uint8_t>((packed * 0x9E3779B1u) >> 26);
}

// A waiting slot's 12 bytes are two words: the name's 6 characters, its length and the first
// character of the extension; then the extension's other two, its length and the extension group.
// Each is written and read as a whole word.
struct SlotWords {
  uint64_t low = 0;
  uint32_t high = 0;
};

SlotWords slotWords(const ShortName& slot) {
  SlotWords words;
  std::memcpy(&words.low, slot.bytes.data(), sizeof words.low);
  std::memcpy(&words.high, slot.bytes.data() + sizeof words.low, sizeof words.high);
  return words;
}

void waitingSlot(const BasisWords& basis, ShortName& slot) {
  static_assert(sizeof(SlotWords::low) + sizeof(SlotWords::high) == sizeof(ShortName::bytes));
  const uint64_t low = (basis.name & 0xFFFF'FFFF'FFFFull) | uint64_t{basis.nameLength} << 48 |
                       uint64_t{basis.extension & 0xFFu} << 56;
  const uint32_t high = (basis.extension >> 8 & 0xFFFFu) | uint32_t{basis.extensionLength} << 16 |
                        uint32_t{extensionGroup(basis)} << 24;
  std::memcpy(slot.bytes.data(), &low, sizeof low);
  std::memcpy(slot.bytes.data() + sizeof low, &high, sizeof high);
  slot.length = WaitingMark;
}

size_t groupIn(const ShortName& slot) { return slotWords(slot).high >> 24; }

// The slot's words as a key that tells bases apart (a basis is zero past its lengths), for the
// names of one extension group waiting for a tail of width 1.
Key16 waitingKey(const ShortName& slot) {
  const SlotWords words = slotWords(slot);
  return {words.low, words.high};
}

Basis basisIn(const ShortName& slot) {
  const SlotWords words = slotWords(slot);
  return basisOfWords({words.low & 0xFFFF'FFFF'FFFFull,
                       static_cast<uint32_t>(words.low >> 56) | (words.high & 0xFFFFu) << 8,
                       static_cast<uint8_t>(words.low >> 48), static_cast<uint8_t>(words.high >> 16)});
}

// Whether the raw bytes alone rule out a valid 8.3 name: nine ASCII characters, none a dot, begin
// the name (past the 8 a name may hold before its dot), or it has more than 12 characters.
bool cannotBePlain(std::string_view hostName) {
  constexpr uint64_t HighBits = 0x8080808080808080ull;
  constexpr uint64_t Ones = 0x0101010101010101ull;
  const size_t size = hostName.size();
  if (size < 9) return false;
  uint64_t word = 0;
  std::memcpy(&word, hostName.data(), sizeof word);
  const auto ninth = static_cast<uint8_t>(hostName[8]);
  // A zero byte in word ^ dots marks a dot (the usual test for a zero byte in a word).
  const uint64_t dots = word ^ (Ones * '.');
  const bool dotInWord = ((dots - Ones) & ~dots & HighBits) != 0;
  if ((word & HighBits) == 0 && ninth < 0x80 && ninth != '.' && !dotInWord) return true;
  if (size <= 12) return false;
  // Every character but a lost byte begins with a byte that continues none: more than 12 such
  // bytes are more than 12 characters.
  const auto starts = std::count_if(hostName.begin(), hostName.end(),
                                    [](char c) { return (static_cast<uint8_t>(c) & 0xC0) != 0x80; });
  return starts > 12;
}

// Converts a name into its slot: its plain text when it is a valid 8.3 name once converted (every
// character kept, no blank, 1 to 8 characters, then maybe one dot and 1 to 3 more), else the
// waiting slot of its basis; tells which. A long name is given up at its first character past
// what 8.3 allows, and the characters converted until then (when no dot is among them) are the
// first of its basis, which goes on from there. The text gathers in two words, as a basis does.
bool convertInto(std::string_view hostName, const Conversion& table, ShortName& slot) {
  constexpr size_t NoDot = SIZE_MAX;
  const char* in = hostName.data();
  const char* const end = in + hostName.size();
  const char* stop = in;  // where the characters given up begin
  uint64_t first = 0;     // characters 0 to 7
  uint32_t rest = 0;      // characters 8 to 11
  size_t count = 0;
  size_t dot = NoDot;
  bool plain = true;
  while (in != end && plain) {
    stop = in;
    const int c = nextCharacter(in, end, table);
    if (c == '.') {
      plain = dot == NoDot && count > 0;
      dot = count;
    } else {
      // A lost character, a blank, a ninth name character or a fourth extension character.
      const bool tooLong = dot == NoDot ? count == 8 : count - dot == 4;
      plain = c >= 0 && c != ' ' && !tooLong;
    }
    if (!plain) break;
    if (count < 8) {
      first |= uint64_t{static_cast<uint8_t>(c)} << (8 * count);
    } else {
      rest |= uint32_t{static_cast<uint8_t>(c)} << (8 * (count - 8));
    }
    ++count;
  }
  if (plain && count > 0 && !(dot != NoDot && dot + 1 == count)) {
    std::memcpy(slot.bytes.data(), &first, sizeof first);
    std::memcpy(slot.bytes.data() + sizeof first, &rest, sizeof rest);
    slot.length = static_cast<uint8_t>(count);
    return true;
  }
  if (dot != NoDot) {
    waitingSlot(basisWordsOf(hostName, table), slot);
    return false;
  }
  // Name characters all, neither dots nor blanks: the first six of them begin the basis.
  const size_t begun = std::min<size_t>(count, 6);
  const uint64_t name = begun == 0 ? 0 : first & (~uint64_t{0} >> (64 - 8 * begun));
  waitingSlot(basisFrom(hostName, plain ? end : stop, name, begun, table), slot);
  return false;
}

// What converting a name found: its plain 8.3 text, or the basis of its tail.
struct ConvertedName {
  bool plain = false;
  ShortName text;  // when plain
  Basis basis;     // when not
};

ConvertedName convertName(std::string_view hostName, const Conversion& table) {
  ConvertedName converted;
  ShortName slot;
  converted.plain = convertInto(hostName, table, slot);
  if (converted.plain) {
    converted.text = slot;
  } else {
    converted.basis = basisIn(slot);
  }
  return converted;
}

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
  /// The number stored for the key, or null when the key is not there.
  const uint32_t* find(const Key16& key) const {
    if (slots_.empty()) return nullptr;
    const Slot wanted = slotOf(key, 0);
    const size_t mask = slots_.size() - 1;
    for (size_t slot = wanted.home() & mask; !slots_[slot].emptySlot(); slot = (slot + 1) & mask) {
      if (slots_[slot].sameKey(wanted)) return &slots_[slot].value;
    }
    return nullptr;
  }
  bool contains(const Key16& key) const { return find(key) != nullptr; }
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

// Which name holds each plain 8.3 text placed so far: open addressing over name indices, each with
// 32 bits of the text's hash, which pick its home slot too, so that neither a probe nor a rehash
// needs the holder's alias (a read anywhere in the array) to tell texts apart.
class PlainOwners {
public:
  static constexpr uint32_t None = UINT32_MAX;

  /// Room for about `texts` texts from the start, so that the table is not rebuilt as it fills.
  PlainOwners(std::span<const ShortName> aliases, size_t texts) : aliases_(aliases) {
    slots_.resize(std::max<size_t>(256, std::bit_ceil(2 * texts + 1)));
  }

  /// Asks the processor for the slot where the text's search begins, ahead of ownerOf.
  void prefetch(std::string_view text) const {
    __builtin_prefetch(&slots_[static_cast<uint32_t>(hashOf(textKey(text)) >> 32) & (slots_.size() - 1)]);
  }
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

// The number of a tail's first alias, and the one past its last: 1..9 for a width of 1, 10..99 for
// 2, and so on.
uint32_t lowestTail(size_t width) {
  uint32_t power = 1;
  for (size_t i = 1; i < width; ++i) power *= 10;
  return width == 1 ? 1 : power;
}
uint32_t tailLimit(size_t width) { return width == 1 ? 10 : lowestTail(width) * 10; }

// The widest tail: "~1000000" takes the whole 8 characters of a name.
constexpr size_t WidestTail = 7;

// The counter a tail of this width is numbered by: the basis cut so that the tail fits in 8
// characters, and the extension. Names whose bases agree that far share it.
size_t prefixFor(size_t nameLength, size_t width) { return std::min(nameLength, 8 - 1 - width); }

ShortName tailed(const Basis& key, uint32_t number) {
  ShortName alias;
  char* out = alias.bytes.data();
  out = std::copy_n(key.name.data(), key.nameLength, out);
  *out++ = '~';
  char digits[8];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (count > 0) *out++ = digits[--count];
  if (key.extensionLength > 0) {
    *out++ = '.';
    out = std::copy_n(key.extension.data(), key.extensionLength, out);
  }
  alias.length = static_cast<uint8_t>(out - alias.bytes.data());
  return alias;
}

// The tails of one counter one after another: every number of a width has as many digits, so the
// alias is written once and its digits counted up in place (never past the width's last number:
// a counter numbers no more names than it has tails free).
class TailSequence {
public:
  TailSequence(const Basis& key, size_t width)
      : alias_(tailed(key, lowestTail(width))), last_(key.nameLength + width) {}
  const ShortName& alias() const { return alias_; }
  void advance() {
    size_t at = last_;
    while (alias_.bytes[at] == '9') alias_.bytes[at--] = '0';
    ++alias_.bytes[at];
  }

private:
  ShortName alias_;
  size_t last_;  // the place of the last digit
};

// Tails never meet each other (the text before the last "~", the digits and the extension tell
// the counter and number back), so only plain names holding a "~" can have taken one.
bool taken(const FlatCounters& plainWithTilde, const ShortName& alias) {
  return !plainWithTilde.empty() && plainWithTilde.contains(textKey(alias.view()));
}

// How many of `wanted` names a counter can number: all of them, or as many tails of the width as
// no plain name has taken.
size_t freeTails(const Basis& key, size_t width, size_t wanted, const FlatCounters& plainWithTilde) {
  const uint32_t limit = tailLimit(width);
  if (plainWithTilde.empty()) return std::min<size_t>(wanted, limit - lowestTail(width));
  size_t free = 0;
  for (uint32_t number = lowestTail(width); number < limit && free < wanted; ++number)
    free += taken(plainWithTilde, tailed(key, number)) ? 0 : 1;
  return free;
}

// The names one counter numbers, members[begin, end) of the group's run of waiting names or of
// its counter set's own (inGroup tells which), with the counter's key (the basis cut to its
// prefix) and width. When names that reached it were left over for the next
// width, `firstLeft` is the byte-smallest of those: a name that reached the counter is one of its
// members when it comes before that one.
struct TailCounter {
  uint32_t begin = 0;
  uint32_t end = 0;
  Basis key;
  uint8_t width = 0;
  bool inGroup = false;  // the members lie in the group's run, not the counter set's own
  bool asked = false;    // one of its names was numbered alone
  static constexpr uint32_t NoneLeft = UINT32_MAX;
  uint32_t firstLeft = NoneLeft;  // the name's index
};

// A waiting name with 12 bytes of it from some offset (the first 12 to begin with), big-endian and
// zero past its end, so that most comparisons of byte order read no name.
struct SortItem {
  uint64_t first;
  uint32_t next;
  uint32_t index;
};

constexpr size_t SortKeyBytes = 12;

SortItem sortItem(const PackedNames& names, uint32_t index, size_t offset = 0) {
  const std::string_view name = names[index];
  if (name.size() >= offset + SortKeyBytes && std::endian::native == std::endian::little) {
    uint64_t first = 0;
    uint32_t next = 0;
    std::memcpy(&first, name.data() + offset, sizeof first);
    std::memcpy(&next, name.data() + offset + sizeof first, sizeof next);
    return {__builtin_bswap64(first), __builtin_bswap32(next), index};
  }
  uint8_t bytes[SortKeyBytes] = {};
  if (name.size() > offset)
    std::memcpy(bytes, name.data() + offset, std::min(name.size() - offset, SortKeyBytes));
  uint64_t first = 0;
  for (size_t i = 0; i < 8; ++i) first = (first << 8) | bytes[i];
  uint32_t next = 0;
  for (size_t i = 8; i < SortKeyBytes; ++i) next = (next << 8) | bytes[i];
  return {first, next, index};
}

// Keys the names of `indices`, handing place(i, item) the item of indices[i]. The names lie all
// over the buffer: their offsets and bytes are asked for a little ahead, so that the reads overlap.
template <typename Place>
void keyNames(const PackedNames& names, std::span<const uint32_t> indices, Place place) {
  constexpr size_t Ahead = 16;
  const size_t count = indices.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + 2 * Ahead < count) names.prefetchOffset(indices[i + 2 * Ahead]);
    if (i + Ahead < count) __builtin_prefetch(names.cName(indices[i + Ahead]));
    place(i, sortItem(names, indices[i]));
  }
}

bool sameKey(const SortItem& a, const SortItem& b) { return a.first == b.first && a.next == b.next; }

// By the key alone; equal keys by position.
bool keyOrder(const SortItem& a, const SortItem& b) {
  if (a.first != b.first) return a.first < b.first;
  if (a.next != b.next) return a.next < b.next;
  return a.index < b.index;
}

// Host names in byte order, equal names by position, for items keyed from the names' start.
struct ByName {
  const PackedNames& names;
  bool operator()(const SortItem& a, const SortItem& b) const {
    if (!sameKey(a, b)) return keyOrder(a, b);
    // The first 12 bytes agree, or the names end within them (then they are equal).
    const std::string_view one = names[a.index];
    const std::string_view other = names[b.index];
    const int order = one.substr(std::min(one.size(), SortKeyBytes))
                          .compare(other.substr(std::min(other.size(), SortKeyBytes)));
    return order < 0 || (order == 0 && a.index < b.index);
  }
};

// Sorts items keyed at `offset` into the byte order of their names: by the keys, then each run of
// equal keys again by the 12 bytes after, as long as a name in the run goes on past them (names
// that all end within their keys are equal and stay in position order). The keys are used up.
void sortByName(const PackedNames& names, std::span<SortItem> items, size_t offset = 0) {
  std::sort(items.begin(), items.end(), keyOrder);
  for (size_t begin = 0; begin < items.size();) {
    size_t end = begin + 1;
    while (end < items.size() && sameKey(items[end], items[begin])) ++end;
    const auto goesOn = [&](const SortItem& item) {
      return names[item.index].size() > offset + SortKeyBytes;
    };
    if (end - begin > 1 && std::any_of(items.begin() + begin, items.begin() + end, goesOn)) {
      for (size_t i = begin; i < end; ++i) items[i] = sortItem(names, items[i].index, offset + SortKeyBytes);
      sortByName(names, items.subspan(begin, end - begin), offset + SortKeyBytes);
    }
    begin = end;
  }
}

// Moves the `wanted` byte-smallest names of the items (keyed from the names' start) to the front.
// The selection goes by the keys; the names sharing the key at the boundary are then put in order
// among themselves, so that the boundary falls where the names say.
void selectByName(const PackedNames& names, std::span<SortItem> items, size_t wanted) {
  if (wanted == 0 || wanted >= items.size()) return;
  std::nth_element(items.begin(), items.begin() + static_cast<ptrdiff_t>(wanted), items.end(), keyOrder);
  const SortItem boundary = items[wanted];
  const auto tied = [&](const SortItem& item) { return sameKey(item, boundary); };
  const auto selected = items.first(wanted);
  const auto tiedFirst = std::partition(selected.begin(), selected.end(), std::not_fn(tied));
  const auto rest = items.subspan(wanted);
  const auto tiedEnd = std::partition(rest.begin(), rest.end(), tied);
  std::sort(tiedFirst, tiedEnd, ByName{names});
}

// The tail of a counter's name that has `rank` members before it, as numberTails gives it.
ShortName tailOfRank(const Basis& key, size_t width, size_t rank, const FlatCounters& plainWithTilde) {
  if (plainWithTilde.empty()) return tailed(key, lowestTail(width) + static_cast<uint32_t>(rank));
  TailSequence tails(key, width);
  for (size_t i = 0;; ++i) {
    while (taken(plainWithTilde, tails.alias())) tails.advance();
    if (i == rank) return tails.alias();
    tails.advance();
  }
}

// Gives the names of a counter their tails, in byte order.
void numberTails(const PackedNames& names, std::span<ShortName> aliases, std::span<SortItem> members,
                 const Basis& key, size_t width, const FlatCounters& plainWithTilde) {
  sortByName(names, members);
  TailSequence tails(key, width);
  for (size_t i = 0; i < members.size(); ++i) {
    if (i > 0) tails.advance();
    while (taken(plainWithTilde, tails.alias())) tails.advance();
    aliases[members[i].index] = tails.alias();
  }
}

enum class Numbering : uint8_t { Now, WhenAsked };

// The waiting names of one basis (and extension): members[begin, end) of their extension group.
struct Family {
  Basis basis;
  uint32_t begin = 0;
  uint32_t end = 0;
};

std::string_view nameOf(const Basis& basis, size_t length) { return {basis.name.data(), length}; }
std::string_view extensionOf(const Basis& basis) { return {basis.extension.data(), basis.extensionLength}; }

// Families go in the order of their bases' extensions, then of their names, as texts: the bases
// with one extension whose names begin alike are then one run, whatever the length they agree on.
// The 9 characters of a basis, big-endian and zero past their ends (no character is zero), sort
// as those texts do.
struct FamilyOrder {
  uint64_t high = 0;  // the extension's 3 characters, then 5 of the name
  uint32_t low = 0;   // the name's sixth character
  uint32_t id = 0;
  bool operator<(const FamilyOrder& other) const {
    return high != other.high ? high < other.high : low < other.low;
  }
};

FamilyOrder familyOrder(const Basis& basis, uint32_t id) {
  FamilyOrder order;
  for (size_t k = 0; k < basis.extension.size(); ++k)
    order.high = order.high << 8 | (k < basis.extensionLength ? static_cast<uint8_t>(basis.extension[k]) : 0);
  for (size_t k = 0; k < 5; ++k)
    order.high = order.high << 8 | (k < basis.nameLength ? static_cast<uint8_t>(basis.name[k]) : 0);
  order.low = basis.nameLength > 5 ? static_cast<uint8_t>(basis.name[5]) : 0;
  order.id = id;
  return order;
}

// The families of a group (in FamilyOrder) whose bases have the extension of `basis` and begin
// with its first `prefixLength` characters: the names a tail counter with that prefix can meet.
std::span<const Family> familiesUnder(std::span<const Family> families, const Basis& basis,
                                      size_t prefixLength) {
  const std::string_view prefix = nameOf(basis, prefixLength);
  // -1, 0 or 1 as the family's extension and name, cut to the prefix's length, come before the
  // basis's, agree or come after.
  const auto side = [&](const Family& family) {
    const int extension = extensionOf(family.basis).compare(extensionOf(basis));
    if (extension != 0) return extension;
    return nameOf(family.basis, std::min<size_t>(family.basis.nameLength, prefixLength)).compare(prefix);
  };
  const auto first = std::partition_point(families.begin(), families.end(),
                                          [&](const Family& family) { return side(family) < 0; });
  const auto last =
      std::partition_point(first, families.end(), [&](const Family& family) { return side(family) <= 0; });
  return {first, last};
}

// A scratch array kept from one use to the next and never cleared: every item is written before
// it is read, so growing it keeps nothing.
template <typename Item>
class ScratchArray {
public:
  void reserve(size_t count) {
    if (count <= capacity_) return;
    items_ = std::make_unique_for_overwrite<Item[]>(count);
    capacity_ = count;
  }
  Item* get() const { return items_.get(); }

private:
  std::unique_ptr<Item[]> items_;
  size_t capacity_ = 0;
};

// The scratch arrays of forming families and of settling.
struct FamilyScratch {
  void reserve(size_t count) {
    familyOf.reserve(count);
    placed.reserve(count);
  }
  ScratchArray<uint32_t> familyOf;
  ScratchArray<uint32_t> placed;
  std::vector<Family> found;
  std::vector<FamilyOrder> order;
};

struct SettleScratch {
  void reserve(size_t count) {
    current.reserve(count);
    next.reserve(count);
  }
  ScratchArray<SortItem> current;
  ScratchArray<SortItem> next;
};

// Groups the waiting names `members` of one extension group by basis, found by their slots'
// words in `ids`: `found` gets the families in the order their bases first come, each with its
// count of names in `end`, and familyOf[i] the family of members[i] (its number in `ids`).
void groupByBasis(std::span<const ShortName> aliases, std::span<const uint32_t> members, uint32_t* familyOf,
                  FlatCounters& ids, std::vector<Family>& found) {
  constexpr uint32_t None = UINT32_MAX;
  found.clear();
  // The waiting names lie all over the slots, in rising order: ask for them a little ahead.
  constexpr size_t Ahead = 16;
  for (size_t i = 0; i < members.size(); ++i) {
    if (i + Ahead < members.size()) __builtin_prefetch(&aliases[members[i + Ahead]]);
    uint32_t& id = ids.at(waitingKey(aliases[members[i]]), None);
    if (id == None) {
      id = static_cast<uint32_t>(found.size());
      found.push_back({basisIn(aliases[members[i]])});
    }
    familyOf[i] = id;
    ++found[id].end;
  }
}

// Sorts the waiting names of one extension group, `members` (in rising order), into families:
// `families` in FamilyOrder, and members family by family in that order, each family's in rising
// order. A basis's family is its counter of width 1.
void formFamilies(std::span<const ShortName> aliases, std::span<uint32_t> members, FamilyScratch& scratch,
                  std::vector<Family>& families) {
  const size_t count = members.size();
  scratch.reserve(count);
  uint32_t* const familyOf = scratch.familyOf.get();
  std::vector<Family>& found = scratch.found;
  FlatCounters ids;
  groupByBasis(aliases, members, familyOf, ids, found);
  std::vector<FamilyOrder>& order = scratch.order;
  order.resize(found.size());
  for (uint32_t id = 0; id < order.size(); ++id) order[id] = familyOrder(found[id].basis, id);
  std::sort(order.begin(), order.end());
  families.clear();
  families.reserve(found.size());
  uint32_t at = 0;
  for (const FamilyOrder& entry : order) {
    const uint32_t id = entry.id;
    const uint32_t size = found[id].end;
    families.push_back({found[id].basis, at, at + size});
    found[id].begin = at;  // where its next member goes
    at += size;
  }
  uint32_t* const placed = scratch.placed.get();
  for (size_t i = 0; i < count; ++i) placed[found[familyOf[i]].begin++] = members[i];
  std::copy_n(placed, count, members.begin());
}

// The key of the counter of this width that a basis reaches, and which it is found by: the basis
// cut to the width's prefix, the extension and the width (a basis cut already stays as it is).
Key16 counterKey(const Basis& basis, size_t width) {
  return tailKey(basis, prefixFor(basis.nameLength, width), width);
}

// The waiting slot's words of a basis (as waitingKey reads them), which find its counter of width 1.
Key16 familyKey(const Basis& basis) {
  BasisWords words{0, 0, basis.nameLength, basis.extensionLength};
  for (size_t k = 0; k < basis.nameLength; ++k)
    words.name |= uint64_t{static_cast<uint8_t>(basis.name[k])} << (8 * k);
  for (size_t k = 0; k < basis.extensionLength; ++k)
    words.extension |= uint32_t{static_cast<uint8_t>(basis.extension[k])} << (8 * k);
  ShortName slot;
  waitingSlot(words, slot);
  return waitingKey(slot);
}

// Which settling made a subtree's counters: the bases with one extension that begin with the
// same `prefixLength` characters. No tail has the width in the key, so it is never all zero.
Key16 subtreeKey(const Basis& basis, size_t prefixLength) {
  return tailKey(basis, prefixLength, WidestTail + 1);
}

// The tail counters of one extension group known so far: those of width 1 (one per basis, whose
// tails may all be taken) found by the waiting slot's words of their basis in `firstIds`, the
// wider ones by counterKey in `widerIds`; its families; which subtrees are settled, or (whole) all
// of them. Settled subtree by subtree, a set keeps the wider counters whose tails were all taken
// too, so that a counter missing on a name's way is one not settled yet. A counter's members lie
// in `members`, keyed, or (for a settling of the whole group) in the group's own run of the
// directory's waiting names.
struct CounterSet {
  std::vector<Family> families;
  std::vector<TailCounter> counters;
  FlatCounters firstIds;
  FlatCounters widerIds;
  std::vector<SortItem> members;
  FlatCounters settled;
  bool whole = false;
};

// Where a settling's tails go: the aliases at once, or counters numbered when asked for, their
// members appended to the set's own or (inGroup) written over the group's run of waiting names,
// which is then never settled again.
struct TailsOut {
  Numbering numbering;
  CounterSet& set;
  bool inGroup;
};

// The names reaching one counter of the width being settled: items[begin, end) of the settling,
// with the counter's key (the basis cut to its prefix).
struct CounterGroup {
  Basis key;
  uint32_t begin = 0;
  uint32_t end = 0;
  uint32_t numbered = 0;
  uint32_t parent = 0;
};

// Settles the tail counters of widths 1 to lastWidth that the names of `run` reach: their items
// in scratch.current, keyed, each width-1 counter's (one per family) together as `groups` say.
// `run` is the run of the group's waiting names from waiting name `offset` of the directory on.
// With firstIdsGiven, the set is empty and its firstIds give each group its place already.
//
// Every name takes the first tail free in byte order, trying the widths from 1 up, and a counter
// once used up stays used up; so a counter numbers the first of the names that reach it, in byte
// order, up to the tails it has free, and the rest go on to the next width. The names reaching a
// counter of width w + 1 are those left over by the counters of width w whose keys it begins. So
// each width is settled before the next, counter by counter, and only the numbered names need
// their order: a selection splits off the rest. The counters up to lastWidth of the families of
// one subtree (bases with one extension agreeing on the first 7 - lastWidth characters) take only
// names of that subtree: settling the subtree alone gives them as settling the whole group does.
void settleKeyed(const PackedNames& names, std::span<ShortName> aliases, std::span<uint32_t> run,
                 uint32_t offset, std::vector<CounterGroup>& groups, size_t lastWidth,
                 const FlatCounters& plainWithTilde, SettleScratch& scratch, TailsOut out,
                 bool firstIdsGiven = false) {
  using Group = CounterGroup;
  constexpr uint32_t None = UINT32_MAX;
  SortItem* current = scratch.current.get();
  SortItem* next = scratch.next.get();
  std::vector<Group> parents;
  uint32_t written = 0;
  for (size_t width = 1; !groups.empty(); ++width) {
    if (width > WidestTail) throw std::length_error("no 8.3 alias left for a host name");
    const bool last = width == lastWidth;
    FlatCounters ids;
    parents.clear();
    for (Group& group : groups) {
      SortItem* const first = current + group.begin;
      const uint32_t size = group.end - group.begin;
      group.numbered = static_cast<uint32_t>(freeTails(group.key, width, size, plainWithTilde));
      selectByName(names, {first, size}, group.numbered);
      const auto keep = [&] {
        if (width == 1 && firstIdsGiven) return true;
        if (width > 1 && out.inGroup && group.numbered == 0) return false;
        // A counter an earlier settling made already is the same and kept as it is.
        uint32_t& id = width == 1 ? out.set.firstIds.at(familyKey(group.key), None)
                                  : out.set.widerIds.at(counterKey(group.key, width), None);
        if (id != None) return false;
        id = static_cast<uint32_t>(out.set.counters.size());
        return true;
      };
      if (out.numbering == Numbering::Now) {
        numberTails(names, aliases, {first, group.numbered}, group.key, width, plainWithTilde);
      } else if (keep()) {
        TailCounter counter{0, 0, group.key, static_cast<uint8_t>(width)};
        counter.inGroup = out.inGroup;
        if (group.numbered < size) counter.firstLeft = first[group.numbered].index;
        const std::span<const SortItem> numbered(first, group.numbered);
        if (out.inGroup) {
          counter.begin = offset + written;
          for (const SortItem& member : numbered) run[written++] = member.index;
          counter.end = offset + written;
        } else {
          counter.begin = static_cast<uint32_t>(out.set.members.size());
          out.set.members.insert(out.set.members.end(), numbered.begin(), numbered.end());
          counter.end = static_cast<uint32_t>(out.set.members.size());
        }
        out.set.counters.push_back(counter);
      }
      group.parent = None;
      if (group.numbered == size || last) continue;
      Basis key = group.key;
      key.nameLength = static_cast<uint8_t>(prefixFor(key.nameLength, width + 1));
      uint32_t& id = ids.at(counterKey(key, width + 1), None);
      if (id == None) {
        id = static_cast<uint32_t>(parents.size());
        parents.push_back({key});
      }
      group.parent = id;
      parents[id].end += size - group.numbered;
    }
    if (last) break;
    const auto placeGroups = [](std::vector<Group>& placed) {
      uint32_t at = 0;
      for (Group& group : placed) {
        group.begin = at;
        at += group.end;
        group.end = group.begin;
      }
    };
    placeGroups(parents);
    for (const Group& group : groups) {
      if (group.parent == None) continue;
      Group& parent = parents[group.parent];
      const uint32_t left = group.end - group.begin - group.numbered;
      std::copy_n(current + group.begin + group.numbered, left, next + parent.end);
      parent.end += left;
    }
    std::swap(current, next);
    std::swap(groups, parents);
  }
}

// Settles the counters of widths 1 to lastWidth that a run of a group's families reaches:
// `families` are consecutive in FamilyOrder, their members in `members` (the group's run, from
// waiting name `offset` of the directory on) family by family.
void settleFamilies(const PackedNames& names, std::span<ShortName> aliases, std::span<uint32_t> members,
                    uint32_t offset, std::span<const Family> families, size_t lastWidth,
                    const FlatCounters& plainWithTilde, SettleScratch& scratch, TailsOut out) {
  if (families.empty()) return;
  const uint32_t base = families.front().begin;
  const std::span<uint32_t> run = members.subspan(base, families.back().end - base);
  scratch.reserve(run.size());
  SortItem* const current = scratch.current.get();
  keyNames(names, run, [&](size_t i, const SortItem& item) { current[i] = item; });
  std::vector<CounterGroup> groups;
  groups.reserve(families.size());
  for (const Family& family : families)
    groups.push_back({family.basis, family.begin - base, family.end - base});
  settleKeyed(names, aliases, run, offset + base, groups, lastWidth, plainWithTilde, scratch, out);
}

// Settles every counter of one extension group at once (the set is whole then), its waiting names
// `members` in rising order (from waiting name `offset` of the directory on), their members
// written over them: the names are grouped by basis and keyed in the rising order of their places
// in the buffer, where they are read a stretch at a time rather than family by family all over it.
void settleAtOnce(const PackedNames& names, std::span<ShortName> aliases, std::span<uint32_t> members,
                  uint32_t offset, const FlatCounters& plainWithTilde, FamilyScratch& grouping,
                  SettleScratch& scratch, TailsOut out) {
  const size_t count = members.size();
  grouping.reserve(count);
  scratch.reserve(count);
  uint32_t* const familyOf = grouping.familyOf.get();
  FlatCounters ids;
  groupByBasis(aliases, members, familyOf, ids, grouping.found);
  std::vector<CounterGroup> groups;
  groups.reserve(grouping.found.size());
  uint32_t at = 0;
  for (const Family& family : grouping.found) {
    groups.push_back({family.basis, at, at});
    at += family.end;
  }
  SortItem* const current = scratch.current.get();
  keyNames(names, members,
           [&](size_t i, const SortItem& item) { current[groups[familyOf[i]].end++] = item; });
  // The map that grouped the bases finds their counters of width 1, which come first in its order.
  const bool kept = out.numbering == Numbering::WhenAsked;
  if (kept) out.set.firstIds = std::move(ids);
  settleKeyed(names, aliases, members, offset, groups, WidestTail + 1, plainWithTilde, scratch, out, kept);
  out.set.whole = true;
}

// Names converted in one stretch of the directory, from `begin` on: the plain 8.3 ones hold their
// text for now and are placed afterwards, in name order, where equal texts decide who keeps the
// plain form. The waiting names are counted per extension group as they are converted.
struct ConvertedStretch {
  uint32_t begin = 0;
  std::vector<uint32_t> plain;
  std::array<uint32_t, ExtensionGroups> waiting{};
};

void convertStretch(const PackedNames& names, uint32_t begin, uint32_t end, std::span<ShortName> aliases,
                    ConvertedStretch& stretch) {
  const Conversion& table = characterConversion();
  stretch.begin = begin;
  for (uint32_t index = begin; index < end; ++index) {
    const std::string_view name = names[index];
    if (cannotBePlain(name)) {
      waitingSlot(basisWordsOf(name, table), aliases[index]);
    } else if (convertInto(name, table, aliases[index])) {
      stretch.plain.push_back(index);
      continue;
    }
    ++stretch.waiting[groupIn(aliases[index])];
  }
}

// A name valid as 8.3 once upper-cased keeps that form unless a byte-smaller name has it; the
// others wait for a tail. The plain names holding a "~" are noted: no tail may take their text.
void placePlainNames(const PackedNames& names, std::span<ConvertedStretch> stretches,
                     std::span<ShortName> aliases, FlatCounters& plainWithTilde) {
  size_t plain = 0;
  for (const ConvertedStretch& stretch : stretches) plain += stretch.plain.size();
  PlainOwners owners(aliases, plain);
  const Conversion& table = characterConversion();
  // A name given up for a tail is counted in the stretch it was converted in.
  const auto wait = [&](uint32_t index) {
    waitingSlot(basisWordsOf(names[index], table), aliases[index]);
    const auto holder =
        std::upper_bound(stretches.begin(), stretches.end(), index,
                         [](uint32_t at, const ConvertedStretch& converted) { return at < converted.begin; });
    ++std::prev(holder)->waiting[groupIn(aliases[index])];
  };
  constexpr size_t Ahead = 8;
  for (const ConvertedStretch& stretch : stretches) {
    for (size_t i = 0; i < stretch.plain.size(); ++i) {
      if (i + Ahead < stretch.plain.size()) owners.prefetch(aliases[stretch.plain[i + Ahead]].view());
      const uint32_t index = stretch.plain[i];
      const std::string_view text = aliases[index].view();
      uint32_t& owner = owners.ownerOf(text);
      if (owner == PlainOwners::None) {
        owner = index;
        if (text.find('~') != std::string_view::npos) plainWithTilde.at(textKey(text), 0);
      } else if (names[index] < names[owner]) {
        wait(owner);
        owner = index;
      } else {
        wait(index);
      }
    }
  }
}

}  // namespace

// The aliases made so far, and what the rest are made from: the waiting names of each extension
// group, members[starts[g], starts[g + 1]), family by family; the counters of each group; the
// plain names holding a "~"; how many asks settled a subtree.
struct DirectoryTails {
  std::vector<uint32_t> members;
  std::array<uint32_t, ExtensionGroups + 1> starts{};
  std::array<CounterSet, ExtensionGroups> counters;
  FlatCounters plainWithTilde;
  size_t threads = 1;
  size_t subtreesSettled = 0;
  SettleScratch settling;
  std::vector<SortItem> scratch;  // the names of the counter being numbered

  std::span<uint32_t> groupMembers(size_t group) {
    return std::span(members).subspan(starts[group], starts[group + 1] - starts[group]);
  }
};

namespace {

// When a set's tails are settled: all at once, numbered there and then (Now) or kept as counters
// numbered when asked for (Kept); or subtree by subtree as their names are asked for (Asked).
enum class Settling : uint8_t { Now, Kept, Asked };

Numbering numberingOf(Settling settling) {
  return settling == Settling::Now ? Numbering::Now : Numbering::WhenAsked;
}

// Settles every counter of one extension group whose families are formed, their members over the
// group's run of waiting names (a name left over past the widest tail has none). The families are
// no longer needed.
void settleGroup(const PackedNames& names, std::span<ShortName> aliases, DirectoryTails& tails, size_t group,
                 SettleScratch& scratch) {
  CounterSet& set = tails.counters[group];
  settleFamilies(names, aliases, tails.groupMembers(group), tails.starts[group], set.families, WidestTail + 1,
                 tails.plainWithTilde, scratch, {Numbering::WhenAsked, set, true});
  set.whole = true;
  set.families = {};
}

// Runs task(group, ...) for every extension group holding waiting names on up to tails.threads
// threads: one task per thread, each with its own scratch, takes the largest groups left to the
// least loaded task first.
void forEachGroup(DirectoryTails& tails,
                  const std::function<void(size_t, FamilyScratch&, SettleScratch&)>& task) {
  const size_t threads = tails.threads;
  std::array<size_t, ExtensionGroups> bySize{};
  for (size_t group = 0; group < ExtensionGroups; ++group) bySize[group] = group;
  const auto size = [&](size_t group) { return tails.starts[group + 1] - tails.starts[group]; };
  std::sort(bySize.begin(), bySize.end(), [&](size_t a, size_t b) { return size(a) > size(b); });
  std::vector<std::vector<size_t>> bundles(threads);
  std::vector<size_t> load(threads);
  for (const size_t group : bySize) {
    if (size(group) == 0) break;
    const auto least = static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
    bundles[least].push_back(group);
    load[least] += size(group);
  }
  runTasks(threads, threads, [&](size_t part) {
    FamilyScratch families;
    SettleScratch settling;
    for (const size_t group : bundles[part]) task(group, families, settling);
  });
}

// The aliases of the names, into aliases: plain texts and, now or when asked for, the tails.
// Converting the names, gathering the waiting ones into their groups, and settling the groups or
// forming their families, are spread over the threads given.
void makeAliases(const PackedNames& names, std::span<ShortName> aliases, size_t threads, Settling when,
                 DirectoryTails& tails) {
  const size_t count = names.size();
  if (count >= UINT32_MAX) throw std::length_error("too many names in one directory");
  threads = std::max<size_t>(threads, 1);  // none would convert nothing
  const size_t parts = threads == 1 ? 1 : 4 * threads;
  const auto partStart = [&](size_t part) { return static_cast<uint32_t>(count * part / parts); };
  std::vector<ConvertedStretch> stretches(parts);
  runTasks(parts, threads, [&](size_t part) {
    convertStretch(names, partStart(part), partStart(part + 1), aliases, stretches[part]);
  });
  placePlainNames(names, stretches, aliases, tails.plainWithTilde);
  // Each stretch's counts of its waiting names per group tell where its own go.
  std::array<uint32_t, ExtensionGroups + 1>& starts = tails.starts;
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
  tails.members.resize(waiting);
  runTasks(parts, threads, [&](size_t part) {
    for (uint32_t index = partStart(part); index < partStart(part + 1); ++index) {
      if (aliases[index].length == WaitingMark) tails.members[next[part][groupIn(aliases[index])]++] = index;
    }
  });
  tails.threads = threads;
  forEachGroup(tails, [&](size_t group, FamilyScratch& families, SettleScratch& settling) {
    CounterSet& set = tails.counters[group];
    if (when == Settling::Asked) {
      formFamilies(aliases, tails.groupMembers(group), families, set.families);
    } else {
      settleAtOnce(names, aliases, tails.groupMembers(group), tails.starts[group], tails.plainWithTilde,
                   families, settling, {numberingOf(when), set, true});
    }
  });
}

void makeAliases(const PackedNames& names, std::span<ShortName> aliases, size_t threads) {
  DirectoryTails tails;
  makeAliases(names, aliases, threads, Settling::Now, tails);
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
  const ConvertedName converted = convertName(hostName, characterConversion());
  if (converted.plain) alias = converted.text;
  return converted.plain;
}

namespace {

// The counter that numbers a waiting name: the name goes up the widths, through the counters its
// basis reaches, until one takes it (a counter whose tails were all taken has none to find).
// Settled subtrees nest, so the counters known on the way are those of the first widths: null
// when the name's is past them.
TailCounter* counterOf(DirectoryTails& tails, const PackedNames& names, uint32_t index,
                       const ShortName& slot) {
  const Basis basis = basisIn(slot);
  CounterSet& set = tails.counters[groupIn(slot)];
  const SortItem item = sortItem(names, index);
  for (size_t width = 1; width <= WidestTail; ++width) {
    const uint32_t* const id =
        width == 1 ? set.firstIds.find(waitingKey(slot)) : set.widerIds.find(counterKey(basis, width));
    if (id == nullptr && set.whole) continue;  // every tail of it was taken
    if (id == nullptr) return nullptr;
    TailCounter& counter = set.counters[*id];
    if (counter.begin == counter.end) continue;  // every tail of it was taken
    if (counter.firstLeft == TailCounter::NoneLeft || ByName{names}(item, sortItem(names, counter.firstLeft)))
      return &counter;
  }
  return nullptr;
}

// A listing of the first entries asks for a few hundred names, whose counters take the names of a
// few subtrees: the asks that settle a subtree of their own before every group is settled whole
// (the listing tests a pattern against each name, and meets few it keeps).
constexpr size_t SubtreesSettledAlone = 1024;

// Settles the counters a waiting name's tail needs and gives the one that numbers it. The counters
// of the name's own basis and extension, and those of the subtrees of shorter and shorter
// prefixes of it, take only the names of those subtrees: each is settled alone, from the name's
// whole basis on, until the name's counter is among them. Past SubtreesSettledAlone such asks,
// every group is settled whole, on the threads the set was made with.
TailCounter& settledCounterOf(DirectoryTails& tails, const PackedNames& names, std::span<ShortName> aliases,
                              uint32_t index) {
  const ShortName& slot = aliases[index];
  const size_t group = groupIn(slot);
  CounterSet& set = tails.counters[group];
  const std::span<uint32_t> members = tails.groupMembers(group);
  const Basis basis = basisIn(slot);
  if (tails.subtreesSettled < SubtreesSettledAlone && !set.whole) {
    ++tails.subtreesSettled;
    for (size_t prefixLength = basis.nameLength + 1; prefixLength-- > 0;) {
      uint32_t& settled = set.settled.at(subtreeKey(basis, prefixLength), 0);
      if (settled != 0) continue;
      settled = 1;
      settleFamilies(names, aliases, members, tails.starts[group],
                     familiesUnder(set.families, basis, prefixLength), WidestTail - prefixLength,
                     tails.plainWithTilde, tails.settling, {Numbering::WhenAsked, set, false});
      if (TailCounter* counter = counterOf(tails, names, index, slot)) return *counter;
    }
  } else if (!set.whole) {
    forEachGroup(tails, [&](size_t other, FamilyScratch&, SettleScratch& settling) {
      if (!tails.counters[other].whole) settleGroup(names, aliases, tails, other, settling);
    });
  }
  if (TailCounter* counter = counterOf(tails, names, index, slot)) return *counter;
  throw std::length_error("no 8.3 alias left for a host name");
}

}  // namespace

ShortNames::ShortNames(const PackedNames& names, size_t threads, AliasSettling settling)
    : names_(names), aliases_(names.size()), tails_(std::make_unique<DirectoryTails>()) {
  makeAliases(names, aliases_, threads, settling == AliasSettling::AtOnce ? Settling::Kept : Settling::Asked,
              *tails_);
}

ShortNames::~ShortNames() = default;

const ShortName& ShortNames::operator[](size_t i) {
  const ShortName& slot = aliases_[i];
  if (slot.length != WaitingMark) return slot;
  const auto index = static_cast<uint32_t>(i);
  TailCounter* known = counterOf(*tails_, names_, index, slot);
  TailCounter& counter = known != nullptr ? *known : settledCounterOf(*tails_, names_, aliases_, index);
  std::vector<SortItem>& members = tails_->scratch;
  const size_t size = counter.end - counter.begin;
  if (counter.inGroup) {
    members.resize(size);
    keyNames(names_, std::span(tails_->members).subspan(counter.begin, size),
             [&](size_t at, const SortItem& item) { members[at] = item; });
  } else {
    const std::span<const SortItem> kept =
        std::span(tails_->counters[groupIn(slot)].members).subspan(counter.begin, size);
    // Most counters a listing's first entries ask for are asked once: the first name asked for
    // is numbered alone, by its rank among the members.
    if (!counter.asked) {
      counter.asked = true;
      const SortItem own = sortItem(names_, index);
      const ByName byName{names_};
      const auto rank = static_cast<size_t>(std::count_if(
          kept.begin(), kept.end(), [&](const SortItem& member) { return byName(member, own); }));
      aliases_[i] = tailOfRank(counter.key, counter.width, rank, tails_->plainWithTilde);
      return aliases_[i];
    }
    members.assign(kept.begin(), kept.end());
  }
  numberTails(names_, aliases_, members, counter.key, counter.width, tails_->plainWithTilde);
  return aliases_[i];
}

// The names that can change an alias with a basis cut to `prefixLength` characters share those
// characters and the extension: tail counters are keyed on them, and a family only ever narrows its
// prefix. So the alias is made among them (and the plain names holding a "~", which may have taken
// a tail), first with the whole basis, again with a shorter prefix when the tail came out wider.
ShortName shortNameIn(const PackedNames& names, size_t index) {
  const Conversion& ascii = characterConversion();
  const ConvertedName own = convertName(names[index], ascii);
  const Basis basis = own.plain ? basisOf(names[index], ascii) : own.basis;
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
      const ConvertedName converted = convertName(name, ascii);
      if (i != index && !(converted.plain && converted.text.view().find('~') != std::string_view::npos)) {
        const Basis other = converted.plain ? basisOf(name, ascii) : converted.basis;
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
    if ((own.plain && alias.view() == own.text.view()) || tilde == std::string_view::npos ||
        tilde >= prefixLength)
      return alias;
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
