/*
 * Turns an entry's name, attributes and packed DOS date-time into the text pieces of a listing
 * line. Names go through splitDisplayName and then applyNameCase, which edits the pieces in place;
 * the date and time functions each unpack the fields they need from one 32-bit value. Nothing here
 * keeps state, and only writeNamePiece and writeAttributeLetters send text to the output.
 */
#include "listing/entry_fields.h"

#include <array>

#include "core/number_text.h"
#include "core/settings.h"
#include "core/text.h"
#include "output/output.h"

namespace dirka {

namespace {

// Index 0 serves a month field of zero, so a zeroed date still gets three characters.
constexpr std::array<std::string_view, 13> MonthNames = {"???", "Jan", "Feb", "Mar", "Apl", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The packed parts, unpacked by the DOS rule and never range-tested.
int yearOf(uint32_t dateTime) { return 1980 + static_cast<int>((dateTime >> 25) & 0x7F); }
int monthOf(uint32_t dateTime) { return static_cast<int>((dateTime >> 21) & 0x0F); }
int dayOf(uint32_t dateTime) { return static_cast<int>((dateTime >> 16) & 0x1F); }
int hourOf(uint32_t dateTime) { return static_cast<int>((dateTime >> 11) & 0x1F); }
int minuteOf(uint32_t dateTime) { return static_cast<int>((dateTime >> 5) & 0x3F); }
int secondOf(uint32_t dateTime) { return static_cast<int>(dateTime & 0x1F) * 2; }

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + decimal(value); }

// The position counts from 1, and only ASCII A to Z changes.
void lowerCaseFrom(std::string& text, size_t position) {
  for (size_t i = position - 1; i < text.size(); ++i) {
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] + 32);
  }
}

/// The 12-hour clock: 0 shows as 12, and 13 and later lose 12 once.
std::string hourPiece(uint32_t dateTime) {
  int h = hourOf(dateTime);
  if (h == 0) h = 12;
  if (h > 12) h -= 12;
  return rightAligned(decimal(h), 2);
}

// Tests the 24-hour value, since hourPiece shows both midnight and noon as 12.
bool afterNoon(uint32_t dateTime) { return hourOf(dateTime) >= 12; }

}  // namespace

NameCase nameCaseOf(const WorkingSettingsRecord& settings, const SettingsRecord& block) {
  return NameCase{settings.upperCaseNames, block.initialCapital != 0, settings.upperCaseExtensions};
}

DisplayPieces splitDisplayName(const FileEntry& entry) {
  DisplayPieces pieces;
  // The position counts from 1, with 0 for no dot. README.TXT gives 7: the name is the first 6
  // characters, and the extension keeps its dot.
  const size_t p = positionOf(entry.name, '.');
  if (p > 0) {
    pieces.displayName = bounded(entry.name.substr(0, p - 1), 8);
    pieces.displayExt = bounded(entry.name.substr(p - 1), 4);
    pieces.displayExt.resize(4, ' ');
  } else {
    pieces.displayName = bounded(entry.name, 8);
    pieces.displayExt = "    ";
  }
  return pieces;
}

void applyNameCase(DisplayPieces& pieces, const NameCase& nameCase) {
  // Starting at 2 leaves the first letter as stored, so README becomes Readme; nothing is raised
  // to upper case.
  if (!nameCase.upperCaseNames) lowerCaseFrom(pieces.displayName, nameCase.initialCapital ? 2 : 1);
  // Character 1 is the dot, or a space when there is no extension.
  if (!nameCase.upperCaseExtensions) lowerCaseFrom(pieces.displayExt, 2);
}

void writeNamePiece(Output& out, std::string_view text, const FileEntry& entry) {
  out.writeNamePiece(text, isDirectory(entry));
}

void writeAttributeLetters(Output& out, const FileEntry& entry) {
  std::string letters;
  if (entry.attribute & ArchiveBit) letters += 'A';
  if (entry.attribute & HiddenBit) letters += 'H';
  if (entry.attribute & ReadOnlyBit) letters += 'R';
  if (entry.attribute & SystemBit) letters += 'S';
  out.write(letters);
  // At most four letters come before this, so the piece is 5 wide and ends in a space.
  out.writePadding(letters, 5);
}

std::string yearPiece(uint32_t dateTime) {
  // The year 2005 gives 105, then 5, which is padded to two columns without a leading zero.
  int y = yearOf(dateTime) - 1900;
  while (y > 99) y -= 100;
  return rightAligned(decimal(y), 2);
}

std::string dayPiece(uint32_t dateTime) { return twoDigits(dayOf(dateTime)); }

std::string monthNameDate(uint32_t dateTime) {
  // The four-bit field reaches 15; 13 to 15 wrap to January to March, keeping the table index in
  // range.
  int m = monthOf(dateTime);
  while (m > 12) m -= 12;
  return std::string(MonthNames[static_cast<size_t>(m)]) + " " + dayPiece(dateTime) + "-" +
         yearPiece(dateTime);
}

std::string numericDate(uint32_t dateTime) {
  return rightAligned(decimal(monthOf(dateTime)), 2) + "-" + dayPiece(dateTime) + "-" + yearPiece(dateTime);
}

std::string longTime(uint32_t dateTime, SortKey sortKey) {
  std::string text = hourPiece(dateTime) + ":" + twoDigits(minuteOf(dateTime));
  if (sortKey == SortKey::Date || sortKey == SortKey::Time) text += ":" + twoDigits(secondOf(dateTime));
  return text + (afterNoon(dateTime) ? " pm" : " am");
}

std::string shortTime(uint32_t dateTime) {
  return hourPiece(dateTime) + ":" + twoDigits(minuteOf(dateTime)) + (afterNoon(dateTime) ? "p" : "a");
}

}  // namespace dirka
