#include "platform/host/short_names.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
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

// The Unicode character of a well-formed UTF-8 sequence at the start of bytes, with its length;
// length 0 when the first byte does not begin one (stray, overlong, surrogate or out of range).
struct Decoded {
  char32_t codePoint = 0;
  size_t length = 0;
};

Decoded decodeUtf8(std::string_view bytes) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = byte(0);
  size_t length = 0;
  char32_t cp = 0;
  char32_t smallest = 0;
  if (lead < 0x80) return {lead, 1};
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, smallest = 0x10000;
  } else {
    return {};
  }
  if (bytes.size() < length) return {};
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, length};
}

// A host name in code page 437, upper case: name characters as they are, dots and blanks kept for
// the split into name and extension, anything else replaced by "_" (which makes it lossy).
struct DosText {
  std::string text;
  bool lossless = true;
};

DosText toDosText(std::string_view hostName) {
  DosText result;
  while (!hostName.empty()) {
    const Decoded decoded = decodeUtf8(hostName);
    const int code = decoded.length == 0 ? -1 : unicodeToCp437(decoded.codePoint);
    hostName.remove_prefix(std::max<size_t>(decoded.length, 1));
    const uint8_t upper = code < 0 ? 0 : cp437ToUpper(static_cast<uint8_t>(code));
    if (code == '.' || code == ' ' || (code >= 0 && isNameCharacter(upper))) {
      result.text += static_cast<char>(upper);
    } else {
      result.text += '_';
      result.lossless = false;
    }
  }
  return result;
}

bool isPlain83(const DosText& dos) {
  if (!dos.lossless) return false;
  const std::string& text = dos.text;
  if (text.find(' ') != std::string::npos) return false;
  const size_t dot = text.find('.');
  if (dot == std::string::npos) return !text.empty() && text.size() <= 8;
  const size_t extension = text.size() - dot - 1;
  return dot >= 1 && dot <= 8 && extension >= 1 && extension <= 3 &&
         text.find('.', dot + 1) == std::string::npos;
}

// The parts a tailed alias is built from: the name without leading dots, blanks or inner dots, and
// up to 3 characters after the last dot.
struct Basis {
  std::string name;
  std::string extension;
};

Basis basisOf(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of('.'), text.size()));
  const size_t lastDot = text.rfind('.');
  const auto keepNameCharacters = [](std::string_view part) {
    std::string kept;
    for (char c : part) {
      if (c != '.' && c != ' ') kept += c;
    }
    return kept;
  };
  Basis basis;
  basis.name = keepNameCharacters(text.substr(0, lastDot));
  if (lastDot != std::string_view::npos) {
    basis.extension = keepNameCharacters(text.substr(lastDot + 1)).substr(0, 3);
  }
  if (basis.name.empty()) basis.name = "_";
  return basis;
}

// Hands out "~N" tails. For every prefix, extension and tail width it keeps the next number to try,
// and for every basis the narrowest width not yet used up, so a tail already taken is passed over
// once, not once per name: O(1) work per name on average.
class TailNumbers {
public:
  explicit TailNumbers(std::unordered_set<std::string>& taken) : taken_(taken) {}

  std::string aliasFor(const Basis& basis) {
    const std::string dotExtension = basis.extension.empty() ? "" : "." + basis.extension;
    const std::string group = basis.name.substr(0, 6) + dotExtension;
    size_t& digits = firstWidth_.try_emplace(group, 1).first->second;
    for (; digits <= 7; ++digits) {
      const std::string prefix = basis.name.substr(0, 7 - digits);
      const std::string key = prefix + '/' + dotExtension + '/' + std::to_string(digits);
      const uint32_t limit = powerOfTen(digits);
      uint32_t& next = nextNumber_.try_emplace(key, limit / 10).first->second;
      while (next < limit) {
        std::string alias = prefix + '~' + std::to_string(next++) + dotExtension;
        if (taken_.insert(alias).second) return alias;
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

  std::unordered_set<std::string>& taken_;
  std::unordered_map<std::string, uint32_t> nextNumber_;
  std::unordered_map<std::string, size_t> firstWidth_;
};

}  // namespace

std::vector<std::string> makeShortNames(const std::vector<std::string>& hostNames) {
  std::vector<uint32_t> byteOrder(hostNames.size());
  std::iota(byteOrder.begin(), byteOrder.end(), 0);
  std::stable_sort(byteOrder.begin(), byteOrder.end(),
                   [&](uint32_t a, uint32_t b) { return hostNames[a] < hostNames[b]; });

  // Plain names are placed first, so no tail can take the name of an unchanged entry. Until the
  // second pass an alias still waiting for its tail holds the DOS text it is made from.
  std::vector<std::string> aliases(hostNames.size());
  std::vector<bool> waiting(hostNames.size(), false);
  std::unordered_set<std::string> taken;
  taken.reserve(hostNames.size() * 2);
  for (uint32_t index : byteOrder) {
    DosText dos = toDosText(hostNames[index]);
    if (isPlain83(dos) && taken.insert(dos.text).second) {
      aliases[index] = std::move(dos.text);
    } else {
      aliases[index] = std::move(dos.text);
      waiting[index] = true;
    }
  }
  TailNumbers tails(taken);
  for (uint32_t index : byteOrder) {
    if (waiting[index]) aliases[index] = tails.aliasFor(basisOf(aliases[index]));
  }
  return aliases;
}

}  // namespace dirka
