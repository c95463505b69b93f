/*
 * Converts the settings block to and from a text of "name = value" lines. The table Fields drives
 * both directions: it ties a name to a byte offset and a range, and its index also selects the
 * entry in Meanings and in the per-field arrays of ParsedSettings, so all of these must keep one
 * order. Reading passes each line through lineFields and parseValue into a byte copy of the base
 * block, which becomes the result at the end. Updating a file uses the same two parsers, so that
 * it picks the lines the reader would take. Texts come in and go out as strings; no file is opened
 * here.
 */
#include "core/settings_file.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "core/text.h"

namespace dirka {

namespace {

namespace Offset = SettingsOffset;

using Bytes = std::array<uint8_t, SettingsBlockSize>;

// A number field takes two bytes at its offset, since valueOf and store copy an int16_t; both
// limits are themselves accepted.
constexpr SettingsField number(std::string_view name, size_t offset, int lowest, int highest) {
  return {name, offset, false, lowest, highest};
}
// The limits 0 and 1 describe the stored byte; parseValue turns to parseYesNo before it looks at
// them.
constexpr SettingsField boolean(std::string_view name, size_t offset) { return {name, offset, true, 0, 1}; }

// The ranges are those the menus' questions accept, so that every file they write reads back.
constexpr std::array<SettingsField, SettingsFieldCount> Fields = {
    number("sortKey", Offset::SortKey, 0, 7),
    number("displayFormat", Offset::DisplayFormat, 1, 6),
    boolean("snowCheck", Offset::SnowCheck),
    boolean("pauseEachScreen", Offset::PauseEachScreen),
    boolean("showNotice", Offset::ShowNotice),
    boolean("clearScreenFirst", Offset::ClearScreenFirst),
    boolean("forwardOrder", Offset::ForwardOrder),
    boolean("showSortType", Offset::ShowSortType),
    number("summaryColourOffset", Offset::SummaryColourOffset, 0, 7),
    boolean("upperCaseNames", Offset::UpperCaseNames),
    boolean("initialCapital", Offset::InitialCapital),
    boolean("upperCaseExtensions", Offset::UpperCaseExtensions),
    boolean("includeHidden", Offset::IncludeHidden),
    boolean("includeDirectories", Offset::IncludeDirectories),
    number("directoryColourOffset", Offset::DirectoryColourOffset, 0, 8),
    number("wasteThreshold", Offset::WasteThreshold, 0, 99),
    number("freeThreshold", Offset::FreeThreshold, 0, 99),
    boolean("alarmSound", Offset::AlarmSound),
    boolean("dividerLines", Offset::DividerLines),
};

// What each value means, written after it in the saved file.
constexpr std::array<std::string_view, SettingsFieldCount> Meanings = {
    "1 name, 2 size, 3 date, 4 extension, 5 none, 6 attribute, 7 time",
    "1, 2, 3 or 5 columns, 4 automatic, 6 summary only",
    "yes or no (does nothing on a terminal)",
    "yes or no",
    "yes or no",
    "yes or no",
    "yes: ascending, no: descending",
    "yes or no",
    "0 no summary bar, 1 to 7 its colour",
    "yes or no",
    "yes or no (when upperCaseNames is no)",
    "yes or no",
    "yes or no",
    "yes or no",
    "0 to 8",
    "percent, 0 to 99",
    "percent, 0 to 99",
    "yes or no",
    "yes or no",
};

// Counted from 0: "sortKey = 4" has 11 characters and gets 17 spaces before its "#".
constexpr size_t CommentColumn = 28;
constexpr size_t QuotedTextLimit = 32;

// Reads without a range check, so a block that holds an odd code yields that code. Any nonzero
// boolean byte counts as 1.
int valueOf(const Bytes& bytes, const SettingsField& field) {
  if (field.boolean) return bytes[field.offset] != 0 ? 1 : 0;
  int16_t value = 0;
  // Copied rather than read through a pointer, because the packed block puts some numbers at odd
  // offsets, such as directoryColourOffset at 17.
  std::memcpy(&value, &bytes[field.offset], sizeof value);
  return value;
}

// Expects a value that parseValue has accepted: 0 or 1 for a boolean, and for a number one within
// its range, which fits 16 bits.
void store(Bytes& bytes, const SettingsField& field, int value) {
  if (field.boolean) {
    bytes[field.offset] = static_cast<uint8_t>(value);
    return;
  }
  const auto narrow = static_cast<int16_t>(value);
  std::memcpy(&bytes[field.offset], &narrow, sizeof narrow);
}

// The result is a view into the same characters, which lineFields needs to work out positions. A
// blank text gives a view that points nowhere, so its data() must not be used for that.
std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upperCaseChar(a[i]) != upperCaseChar(b[i])) return false;
  }
  return true;
}

// A text from the file as a message shows it: cut short, so that a long line stays one line.
std::string shortened(std::string_view text) {
  if (text.size() <= QuotedTextLimit) return std::string(text);
  return std::string(text.substr(0, QuotedTextLimit)) + "...";
}

std::string quoted(std::string_view text) { return "\"" + shortened(text) + "\""; }

// The index found here is good for Fields, Meanings and the per-field arrays alike. wholeDirectory
// is not in the table and finds nothing.
std::optional<size_t> fieldNamed(std::string_view name) {
  for (size_t i = 0; i < Fields.size(); ++i) {
    if (sameIgnoringCase(Fields[i].name, name)) return i;
  }
  return std::nullopt;
}

std::string rangeText(const SettingsField& field) {
  return std::to_string(field.lowest) + " to " + std::to_string(field.highest);
}

// The yes or no of `text` for the setting `name`, or the reason it has none.
std::optional<int> parseYesNo(std::string_view name, std::string_view text, std::string& why) {
  // Other spellings such as "1" or "true" are refused, though case does not matter.
  if (sameIgnoringCase(text, "yes")) return 1;
  if (sameIgnoringCase(text, "no")) return 0;
  why = std::string(name) + " must be yes or no, not " + quoted(text);
  return std::nullopt;
}

// The value of `text` for `field`, or the reason it has none.
std::optional<int> parseValue(const SettingsField& field, std::string_view text, std::string& why) {
  const std::string name(field.name);
  if (field.boolean) return parseYesNo(field.name, text, why);
  // Needs a text that is not empty; both callers test for that first. A lone "-" leaves no digits
  // and is refused below, as is a leading "+".
  const bool negative = text[0] == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    why = name + " must be a number from " + rangeText(field) + ", not " + quoted(text);
    return std::nullopt;
  }
  long value = 0;
  for (char d : digits) {
    value = value * 10 + (d - '0');
    // With a highest value of 99, "12345" stops at 123, which is already enough to refuse it.
    // "-12345" stops there too and becomes -123, below the lowest value, since no field's range
    // goes under 0.
    if (value > field.highest) break;  // long enough to be out of range; no overflow
  }
  if (negative) value = -value;
  if (value < field.lowest || value > field.highest) {
    why = name + " must be from " + rangeText(field) + ", not " + shortened(text);
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// Bytes a text file does not hold; a tab and the line ends are text.
std::optional<size_t> firstControlByte(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    // As a signed char, the bytes from 0x80 up would be negative and pass for control bytes;
    // unsigned, they are let through, so UTF-8 comments are accepted.
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return i;
  }
  return std::nullopt;
}

// The high four bits pick the first digit and the low four the second: 27 gives 1 and 11, so
// "0x1b".
std::string hexByte(unsigned char c) {
  constexpr char Digits[] = "0123456789abcdef";
  return std::string("0x") + Digits[c >> 4] + Digits[c & 15];
}

// Lines count from 1, as in forEachLine. A line feed at the offset itself still belongs to the
// line it ends.
int lineOfOffset(std::string_view text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset; ++i) line += text[i] == '\n' ? 1 : 0;
  return line;
}

std::string_view withoutByteOrderMark(std::string_view text) {
  return text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text;  // a byte order mark from an editor
}

// Calls `visit(lineNumber, line)` for each line of `text`, without its line feed.
template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
  int number = 0;
  // A line feed at the very end starts no further line: "a\nb\n" gives two visits, and an empty
  // text none.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    visit(++number, text.substr(0, end));
    // The last line may lack a line feed. npos + 1 would wrap to 0, remove nothing and repeat that
    // line forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}

/// What the reader finds on one line: nothing (blank or a comment), a text without "=", or a name
/// and a value (either may be empty), both within the line.
struct LineFields {
  // NoEquals is an error to the reader, while Nothing is passed over silently; updatedSettingsFile
  // skips both.
  enum class Kind { Nothing, NoEquals, Field };
  Kind kind = Kind::Nothing;
  std::string_view content;  // without the comment and the blanks around it
  std::string_view name;
  std::string_view value;
  size_t valueAt = 0;  // where the value begins in the line; right after "=" when it is empty
};

LineFields lineFields(std::string_view line) {
  LineFields read;
  // The first "#" ends the content wherever it stands, as there is no way to quote one inside a
  // value.
  std::string_view content = trimmed(line.substr(0, line.find('#')));
  // forEachLine leaves the carriage return of a "\r\n" file on the line, and trimmed does not
  // count it as a blank. The second trim removes blanks that stood before it. Where the line has a
  // comment, the carriage return has already gone with it.
  if (!content.empty() && content.back() == '\r') content = trimmed(content.substr(0, content.size() - 1));
  read.content = content;
  if (content.empty()) return read;
  // The first "=" divides the line; a later one becomes part of the value and makes it fail to
  // parse.
  const size_t equals = content.find('=');
  if (equals == std::string_view::npos) {
    read.kind = LineFields::Kind::NoEquals;
    return read;
  }
  read.kind = LineFields::Kind::Field;
  read.name = trimmed(content.substr(0, equals));
  read.value = trimmed(content.substr(equals + 1));
  // Valid just for views into `line` itself, so name and value must not be copied into strings
  // before this.
  const auto offsetOf = [line](std::string_view part) {
    return static_cast<size_t>(part.data() - line.data());
  };
  // An empty value has no address to measure from, so its place is counted from the content. "
  // snowCheck = no" gives 14, the "n"; "  snowCheck =" gives 2 + 10 + 1 = 13.
  read.valueAt = read.value.empty() ? offsetOf(content) + equals + 1 : offsetOf(read.value);
  return read;
}

// The line end the file uses: that of its last line feed.
std::string_view lineEndOf(std::string_view text) {
  const size_t last = text.rfind('\n');
  // A text without a line feed counts as using "\n". The test for last > 0 keeps the look at the
  // character before it inside the text.
  return last != std::string_view::npos && last > 0 && text[last - 1] == '\r' ? "\r\n" : "\n";
}

std::string valueText(const SettingsField& field, int value) {
  if (field.boolean) return value != 0 ? "yes" : "no";
  return std::to_string(value);
}

std::string fieldLine(const SettingsField& field, int value, std::string_view comment) {
  std::string line = std::string(field.name) + " = " + valueText(field, value);
  // The padding is at least one space, so that the "#" never touches the value:
  // "directoryColourOffset = -32768" is 30 characters long, already past the column.
  line.append(line.size() < CommentColumn ? CommentColumn - line.size() : 1, ' ');
  return line + "# " + std::string(comment) + "\n";
}

}  // namespace

const std::array<SettingsField, SettingsFieldCount>& settingsFields() { return Fields; }

std::optional<SettingsFileProblem> wholeFileProblem(std::string_view text) {
  // The size is tested first, so an oversized text is refused without being scanned.
  if (text.size() > SettingsFileLimit)
    return SettingsFileProblem{
        0, "larger than " + std::to_string(SettingsFileLimit) + " bytes, not a settings file; ignored"};
  if (const auto at = firstControlByte(text)) {
    return SettingsFileProblem{lineOfOffset(text, *at), "binary data (byte " +
                                                            hexByte(static_cast<unsigned char>(text[*at])) +
                                                            "), not a settings file; ignored"};
  }
  return std::nullopt;
}

ParsedSettings parseSettingsFile(std::string_view text, const SettingsRecord& base) {
  ParsedSettings parsed{base, {}, {}, {}};
  if (auto problem = wholeFileProblem(text)) {
    parsed.problems.push_back(std::move(*problem));
    return parsed;
  }
  // Starting from the base bytes is what lets a field with no good line keep its base value.
  auto bytes = std::bit_cast<Bytes>(base);
  std::array<int, SettingsFieldCount>& setOnLine = parsed.lines;
  forEachLine(withoutByteOrderMark(text), [&](int lineNumber, std::string_view line) {
    const LineFields read = lineFields(line);
    auto problem = [&](const std::string& what) {
      parsed.problems.push_back({lineNumber, what + "; line ignored"});
    };
    if (read.kind == LineFields::Kind::Nothing) return;
    if (read.kind == LineFields::Kind::NoEquals) {
      problem("no \"=\" in " + quoted(read.content));
      return;
    }
    // wholeDirectory has no place in the block, so `index` is empty when this is true and must not
    // be dereferenced; the choices below test `whole` first.
    const bool whole = sameIgnoringCase(read.name, WholeDirectoryName);
    const auto index = fieldNamed(read.name);
    if (!index && !whole) {
      problem("unknown setting " + quoted(read.name));
      return;
    }
    const std::string_view name = whole ? WholeDirectoryName : Fields[*index].name;
    const int setBefore = whole ? parsed.wholeDirectoryLine : setOnLine[*index];
    // Only a line that was accepted leaves its number here, so a bad line does not block a later
    // good one. The test comes before the value is parsed, so a repeated setting is reported as
    // such even when its value is bad too.
    if (setBefore != 0) {
      problem(std::string(name) + " is already set on line " + std::to_string(setBefore));
      return;
    }
    // parseValue looks at the first character, so an empty value must be caught before it.
    if (read.value.empty()) {
      problem("no value for " + std::string(name));
      return;
    }
    std::string why;
    const auto value =
        whole ? parseYesNo(name, read.value, why) : parseValue(Fields[*index], read.value, why);
    if (!value) {
      problem(why);
      return;
    }
    if (whole) {
      parsed.wholeDirectory = *value != 0;
      parsed.wholeDirectoryLine = lineNumber;
      return;
    }
    store(bytes, Fields[*index], *value);
    // These two mark the field as taken: the line number makes later lines duplicates, and
    // fromFile lets formatEffectiveSettings name the source.
    setOnLine[*index] = lineNumber;
    parsed.fromFile[*index] = true;
  });
  parsed.block = std::bit_cast<SettingsRecord>(bytes);
  return parsed;
}

std::string updatedSettingsFile(std::string_view text, const SettingsRecord& block,
                                std::string_view program) {
  if (text.empty()) return formatSettingsFile(block, program);
  const std::string_view body = withoutByteOrderMark(text);
  const auto bytes = std::bit_cast<Bytes>(block);
  // The line of each field that the reader takes (the first with a usable value), else the first
  // that names it.
  std::array<std::optional<std::string_view>, SettingsFieldCount> used{};
  std::array<bool, SettingsFieldCount> usable{};
  forEachLine(body, [&](int, std::string_view line) {
    const LineFields read = lineFields(line);
    if (read.kind != LineFields::Kind::Field) return;
    const auto index = fieldNamed(read.name);
    // Follows the reader's rule that the first usable line wins. A wholeDirectory line has no
    // index and is left alone here.
    if (!index || usable[*index]) return;
    std::string why;
    const bool valid = !read.value.empty() && parseValue(Fields[*index], read.value, why).has_value();
    // A bad line is kept just until a usable one turns up: after "sortKey = 9", a later "sortKey =
    // 2" takes its place. If none follows, the bad line is the one that gets the new value.
    if (valid || !used[*index]) used[*index] = line;
    usable[*index] = valid;
  });
  struct Change {
    size_t at;
    size_t length;
    std::string value;
  };
  std::vector<Change> changes;
  std::string appended;
  const std::string_view lineEnd = lineEndOf(body);
  for (size_t i = 0; i < Fields.size(); ++i) {
    const int value = valueOf(bytes, Fields[i]);
    if (!used[i]) {
      std::string line = fieldLine(Fields[i], value, Meanings[i]);
      // fieldLine ends in a bare "\n"; it is exchanged for the ending the file uses.
      line.replace(line.size() - 1, 1, lineEnd);
      appended += line;
      continue;
    }
    const LineFields read = lineFields(*used[i]);
    std::string why;
    // Compares values and not spelling, so "sortKey = 04" stays as the user wrote it while the
    // block holds 4. The reason in `why` is not needed here.
    if (usable[i] && parseValue(Fields[i], read.value, why) == value) continue;
    const size_t lineAt = static_cast<size_t>(used[i]->data() - body.data());
    std::string shown = valueText(Fields[i], value);
    // The place of an empty value is right after the "=", so the space turns "sortKey =" into
    // "sortKey = 4".
    if (read.value.empty()) shown.insert(0, " ");
    changes.push_back({lineAt + read.valueAt, read.value.size(), std::move(shown)});
  }
  std::string result(text);
  // Places were measured in the body, while the result still carries the byte order mark: this is
  // 3 with a mark and 0 without.
  const size_t bodyAt = text.size() - body.size();
  // From the last, so that each change leaves the places of the earlier ones where they were.
  for (auto change = changes.rbegin(); change != changes.rend(); ++change)
    result.replace(bodyAt + change->at, change->length, change->value);
  // An unfinished last line must be ended first, or the first appended setting would run into it
  // and, after a "#", be lost in the comment.
  if (!appended.empty() && result.back() != '\n') result += lineEnd;
  return result + appended;
}

// Writes "\n" line ends and the block's fields alone, so a new file has no wholeDirectory line.
std::string formatSettingsFile(const SettingsRecord& block, std::string_view program) {
  const auto bytes = std::bit_cast<Bytes>(block);
  std::string text = "# Settings of " + std::string(program) + ", saved by its setup menus (/K and /X).\n" +
                     "# A missing line keeps the value built into the program; delete this file to go\n"
                     "# back to those values.\n";
  for (size_t i = 0; i < Fields.size(); ++i)
    text += fieldLine(Fields[i], valueOf(bytes, Fields[i]), Meanings[i]);
  return text;
}

std::string formatEffectiveSettings(const ParsedSettings& settings, std::string_view program,
                                    std::string_view filePath, std::string_view exePath) {
  const auto bytes = std::bit_cast<Bytes>(settings.block);
  std::string text = "# Effective settings of " + std::string(program) + "\n";
  text += "# file: " + std::string(filePath) + "\n";
  text += "# executable: " + std::string(exePath) + "\n";
  for (size_t i = 0; i < Fields.size(); ++i) {
    text += fieldLine(Fields[i], valueOf(bytes, Fields[i]),
                      settings.fromFile[i] ? "from the file" : "from the executable");
  }
  // The offset 0 is a filler: fieldLine uses the name and the boolean flag, and the value is
  // passed in separately.
  text += fieldLine(boolean(WholeDirectoryName, 0), settings.wholeDirectory ? 1 : 0,
                    settings.wholeDirectoryLine != 0 ? "from the file"
                                                     : "from the default (yes lists every entry, sorted)");
  return text;
}

}  // namespace dirka
