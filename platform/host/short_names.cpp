#include "platform/host/short_names.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/cp437.h"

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

// How each ASCII byte enters a DOS name: the upper-case code, or -1 when it becomes "_".
const std::array<int16_t, 128>& asciiConversion() {
  static const std::array<int16_t, 128> table = [] {
    std::array<int16_t, 128> conversion{};
    for (char32_t byte = 0; byte < 128; ++byte) {
      const int code = unicodeToCp437(byte);
      const uint8_t upper = code < 0 ? 0 : cp437ToUpper(static_cast<uint8_t>(code));
      const bool kept = code == '.' || code == ' ' || (code >= 0 && isNameCharacter(upper));
      conversion[byte] = kept ? upper : -1;
    }
    return conversion;
  }();
  return table;
}

// A host name in code page 437, upper case, into `text`: name characters as they are, dots and
// blanks kept for the split into name and extension, anything else replaced by "_". Returns whether
// nothing was replaced. `text` is reused from name to name, so no name costs an allocation.
bool toDosText(std::string_view hostName, std::string& text) {
  const std::array<int16_t, 128>& ascii = asciiConversion();
  text.clear();
  bool lossless = true;
  while (!hostName.empty()) {
    const auto lead = static_cast<uint8_t>(hostName[0]);
    int converted = -1;
    if (lead < 0x80) {
      converted = ascii[lead];
      hostName.remove_prefix(1);
    } else {
      const DecodedUtf8 decoded = decodeUtf8(hostName);
      const int code = decoded.length == 0 ? -1 : unicodeToCp437(decoded.codePoint);
      hostName.remove_prefix(std::max<size_t>(decoded.length, 1));
      const uint8_t upper = code < 0 ? 0 : cp437ToUpper(static_cast<uint8_t>(code));
      if (code >= 0 && isNameCharacter(upper)) converted = upper;
    }
    if (converted < 0) {
      text += '_';
      lossless = false;
    } else {
      text += static_cast<char>(converted);
    }
  }
  return lossless;
}

bool isPlain83(std::string_view text, bool lossless) {
  if (!lossless || text.find(' ') != std::string_view::npos) return false;
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) return !text.empty() && text.size() <= 8;
  const size_t extension = text.size() - dot - 1;
  return dot >= 1 && dot <= 8 && extension >= 1 && extension <= 3 &&
         text.find('.', dot + 1) == std::string_view::npos;
}

// What a tailed alias is built from: the first 6 characters of the name without leading dots,
// blanks or inner dots ("_" when none is left), and up to 3 characters after the last dot.
struct Basis {
  std::array<char, 6> name{};
  uint8_t nameLength = 0;
  std::array<char, 3> extension{};
  uint8_t extensionLength = 0;
};

Basis basisOf(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of('.'), text.size()));
  const size_t lastDot = text.rfind('.');
  Basis basis;
  for (char c : text.substr(0, lastDot)) {
    if (c == '.' || c == ' ') continue;
    basis.name[basis.nameLength++] = c;
    if (basis.nameLength == basis.name.size()) break;
  }
  if (basis.nameLength == 0) basis.name[basis.nameLength++] = '_';
  if (lastDot == std::string_view::npos) return basis;
  for (char c : text.substr(lastDot + 1)) {
    if (c == ' ') continue;
    basis.extension[basis.extensionLength++] = c;
    if (basis.extensionLength == basis.extension.size()) break;
  }
  return basis;
}

// Up to 16 bytes packed into two words, the key of the hash tables below.
struct Key16 {
  uint64_t low = 0;
  uint64_t high = 0;
  bool operator==(const Key16&) const = default;
};

struct Key16Hash {
  size_t operator()(const Key16& key) const {
    const uint64_t mixed = (key.low ^ (key.high * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    return static_cast<size_t>(mixed ^ (mixed >> 31));
  }
};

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
// for the whole group of names sharing the first 6 characters and the extension).
Key16 tailKey(const Basis& basis, size_t prefixLength, size_t width) {
  char bytes[16] = {};
  std::memcpy(bytes, basis.name.data(), prefixLength);
  std::memcpy(bytes + 6, basis.extension.data(), basis.extensionLength);
  bytes[12] = static_cast<char>(prefixLength);
  bytes[13] = static_cast<char>(basis.extensionLength);
  bytes[14] = static_cast<char>(width);
  return toKey(bytes);
}

// Which name holds each plain 8.3 text placed so far: open addressing over name indices, the
// text itself read back from the holder's alias. Sized on the first plain name for every name.
class PlainOwners {
public:
  static constexpr uint32_t None = UINT32_MAX;

  PlainOwners(size_t names, const std::vector<ShortName>& aliases) : names_(names), aliases_(aliases) {}

  /// The owner slot of a text; None when the text is new (the caller then fills it).
  uint32_t& ownerOf(std::string_view text) {
    if (owners_.empty()) {
      size_t capacity = 16;
      while (capacity < names_ + names_ / 2) capacity *= 2;
      owners_.assign(capacity, None);
    }
    const size_t mask = owners_.size() - 1;
    size_t slot = Key16Hash{}(textKey(text)) & mask;
    while (owners_[slot] != None && aliases_[owners_[slot]].view() != text) slot = (slot + 1) & mask;
    return owners_[slot];
  }

private:
  size_t names_;
  const std::vector<ShortName>& aliases_;
  std::vector<uint32_t> owners_;
};

// Sorts positions into the byte order of their names, equal names by position. Each round sorts a
// range by the next 8 bytes packed into one word (zero past the end, so a name sorts before every
// longer name it begins), and names ending in those bytes before the longer ones by length; only
// runs that agree on all 8 bytes and go on are sorted again by the 8 after.
void sortByBytes(std::vector<uint32_t>& positions, std::span<const std::string_view> names) {
  struct Item {
    uint64_t key;
    uint32_t rank;  // the length of a name ending in these bytes, else one more than any such
    uint32_t position;
  };
  std::vector<Item> items(positions.size());
  for (size_t i = 0; i < items.size(); ++i) items[i].position = positions[i];
  struct Range {
    size_t begin, end, offset;
  };
  std::vector<Range> ranges{{0, items.size(), 0}};
  while (!ranges.empty()) {
    const Range range = ranges.back();
    ranges.pop_back();
    for (size_t i = range.begin; i < range.end; ++i) {
      const std::string_view name = names[items[i].position];
      unsigned char bytes[8] = {};
      if (name.size() > range.offset) {
        std::memcpy(bytes, name.data() + range.offset, std::min<size_t>(8, name.size() - range.offset));
      }
      uint64_t key = 0;
      for (unsigned char byte : bytes) key = (key << 8) | byte;
      items[i].key = key;
      items[i].rank = static_cast<uint32_t>(std::min(name.size(), range.offset + 9));
    }
    std::sort(items.begin() + range.begin, items.begin() + range.end, [](const Item& a, const Item& b) {
      if (a.key != b.key) return a.key < b.key;
      if (a.rank != b.rank) return a.rank < b.rank;
      return a.position < b.position;
    });
    const uint32_t goesOn = static_cast<uint32_t>(range.offset + 9);
    for (size_t begin = range.begin; begin < range.end;) {
      size_t end = begin + 1;
      while (end < range.end && items[end].key == items[begin].key && items[end].rank == items[begin].rank)
        ++end;
      if (end - begin > 1 && items[begin].rank == goesOn) ranges.push_back({begin, end, range.offset + 8});
      begin = end;
    }
  }
  for (size_t i = 0; i < items.size(); ++i) positions[i] = items[i].position;
}

// Hands out "~N" tails. For every prefix, extension and tail width it keeps the next number to try,
// and for every basis the narrowest width not yet used up, so a tail already taken is passed over
// once, not once per name: O(1) work per name on average. Tails never meet each other (the text
// before the last "~", the digits and the extension tell the key and number back), so only plain
// names holding a "~" can have taken one.
class TailNumbers {
public:
  explicit TailNumbers(const std::unordered_set<Key16, Key16Hash>& plainWithTilde)
      : plainWithTilde_(plainWithTilde) {}

  ShortName aliasFor(const Basis& basis) {
    uint32_t& width = numbers_.try_emplace(tailKey(basis, basis.nameLength, 0), 1).first->second;
    for (; width <= 7; ++width) {
      const size_t prefixLength = std::min<size_t>(basis.nameLength, 7 - width);
      const uint32_t limit = powerOfTen(width);
      uint32_t& next = numbers_.try_emplace(tailKey(basis, prefixLength, width), limit / 10).first->second;
      while (next < limit) {
        const ShortName alias = tailed(basis, prefixLength, next++);
        if (plainWithTilde_.empty() || plainWithTilde_.count(textKey(alias.view())) == 0) return alias;
      }
    }
    // Only reachable with about ten million names sharing one extension.
    throw std::length_error("no 8.3 alias left for a host name");
  }

private:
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

  const std::unordered_set<Key16, Key16Hash>& plainWithTilde_;
  std::unordered_map<Key16, uint32_t, Key16Hash> numbers_;
};

ShortName shortNameOf(std::string_view text) {
  ShortName name;
  std::copy(text.begin(), text.end(), name.bytes.begin());
  name.length = static_cast<uint8_t>(text.size());
  return name;
}

}  // namespace

std::vector<ShortName> makeShortNames(std::span<const std::string_view> hostNames) {
  std::vector<ShortName> aliases(hostNames.size());
  // A name valid as 8.3 once upper-cased keeps that form unless a byte-smaller name has it; every
  // other name waits for a tail, after all plain names are placed, so no tail takes one of them.
  std::vector<uint32_t> waiting;
  std::vector<Basis> bases;  // of each waiting name, by name index
  std::unordered_set<Key16, Key16Hash> plainWithTilde;
  PlainOwners owners(hostNames.size(), aliases);
  std::string text;
  const auto wait = [&](uint32_t index, std::string_view dosText) {
    if (bases.empty()) bases.resize(hostNames.size());
    waiting.push_back(index);
    bases[index] = basisOf(dosText);
  };
  for (uint32_t index = 0; index < hostNames.size(); ++index) {
    const bool lossless = toDosText(hostNames[index], text);
    if (!isPlain83(text, lossless)) {
      wait(index, text);
      continue;
    }
    uint32_t& owner = owners.ownerOf(text);
    if (owner == PlainOwners::None) {
      owner = index;
      aliases[index] = shortNameOf(text);
      if (text.find('~') != std::string::npos) plainWithTilde.insert(textKey(text));
    } else if (hostNames[index] < hostNames[owner]) {
      aliases[index] = aliases[owner];
      wait(owner, text);
      owner = index;
    } else {
      wait(index, text);
    }
  }
  if (waiting.empty()) return aliases;
  sortByBytes(waiting, hostNames);
  TailNumbers tails(plainWithTilde);
  for (uint32_t index : waiting) aliases[index] = tails.aliasFor(bases[index]);
  return aliases;
}

// Names with different extensions never share a tail counter, and a plain name can only hold an
// alias with its own extension, so the other names cannot change this one's alias.
ShortName shortNameIn(std::span<const std::string_view> hostNames, size_t index) {
  std::string text;
  const auto extensionOf = [&](std::string_view name) {
    toDosText(name, text);
    const Basis basis = basisOf(text);
    return std::string(basis.extension.data(), basis.extensionLength);
  };
  const std::string extension = extensionOf(hostNames[index]);
  std::vector<std::string_view> sharing;
  size_t position = 0;
  for (size_t i = 0; i < hostNames.size(); ++i) {
    if (i == index) position = sharing.size();
    if (i == index || extensionOf(hostNames[i]) == extension) sharing.push_back(hostNames[i]);
  }
  return makeShortNames(sharing)[position];
}

std::vector<std::string> makeShortNames(const std::vector<std::string>& hostNames) {
  const std::vector<std::string_view> views(hostNames.begin(), hostNames.end());
  std::vector<std::string> aliases;
  aliases.reserve(hostNames.size());
  for (const ShortName& alias : makeShortNames(views)) aliases.emplace_back(alias.view());
  return aliases;
}

}  // namespace dirka
