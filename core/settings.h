#pragma once
// The persistent settings block (25 bytes inside the executable) and the working settings a run
// takes from it.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dirka {

/// The sort keys by the codes the block stores. The block may hold any other code: such a key sorts
/// nothing and shows no label; 0, which the setup menu accepts, makes the run fail.
enum class SortKey : int16_t {
  Invalid = 0,
  Name = 1,
  Size = 2,
  Date = 3,
  Extension = 4,
  None = 5,
  Attribute = 6,
  Time = 7
};

/// The display formats by their codes: the option letter 6 sets 10, the block stores 6 for the
/// same. The block may hold any other code: below 6 it is a layout that lists nothing, from 7 on
/// the summary only.
enum class DisplayFormat : int16_t {
  OnePerLine = 1,
  TwoColumns = 2,
  ThreeColumns = 3,
  Automatic = 4,
  FiveColumns = 5,
  SummaryStored = 6,
  SummaryOnly = 10
};

/// The code the block stores for a sort key or display format.
constexpr int16_t codeOf(SortKey key) { return static_cast<int16_t>(key); }
constexpr int16_t codeOf(DisplayFormat format) { return static_cast<int16_t>(format); }

/// The three- and five-column layouts start their lines one column further in.
inline bool indentedLayout(DisplayFormat format) {
  return format == DisplayFormat::ThreeColumns || format == DisplayFormat::FiveColumns;
}
/// The left margin of the report's lines in a display format: the indented layouts start two
/// columns in, the others one.
inline std::string_view reportMargin(DisplayFormat format) { return indentedLayout(format) ? "  " : " "; }
/// Every format below the stored summary-only value lists the entries before the summary.
inline bool listsEntries(DisplayFormat format) { return format < DisplayFormat::SummaryStored; }

// The block as stored: little-endian, no gaps, booleans one byte (0 false, other values true).
#pragma pack(push, 1)
struct SettingsRecord {
  int16_t sortKey;
  int16_t displayFormat;
  uint8_t snowCheck;
  uint8_t pauseEachScreen;
  uint8_t showNotice;
  uint8_t clearScreenFirst;
  uint8_t forwardOrder;
  uint8_t showSortType;
  int16_t summaryColourOffset;
  uint8_t upperCaseNames;
  uint8_t initialCapital;
  uint8_t upperCaseExtensions;
  uint8_t includeHidden;
  uint8_t includeDirectories;
  int16_t directoryColourOffset;
  int16_t wasteThreshold;
  int16_t freeThreshold;
  uint8_t alarmSound;
  uint8_t dividerLines;
};
#pragma pack(pop)
static_assert(sizeof(SettingsRecord) == 25, "the settings block is 25 bytes");
static_assert(std::endian::native == std::endian::little, "the block is used in place as it is stored");

constexpr size_t SettingsBlockSize = sizeof(SettingsRecord);
/// The block as each executable is built with it.
inline constexpr uint8_t DefaultSettingsBytes[SettingsBlockSize] = {
    0x04, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0x01, 0x01, 0x00, 0x03, 0x00, 0x00,
    0x01, 0x01, 0x01, 0x01, 0x08, 0x00, 0x32, 0x00, 0x0A, 0x00, 0x01, 0x01};

/// The block as the executable file holds it: the bytes it was built with, or those a save has
/// written into the file since. A run starts from it; nothing changes it while a run lasts.
SettingsRecord executableSettingsBlock();
/// The block's bytes as they are stored.
std::array<uint8_t, SettingsBlockSize> settingsBytes(const SettingsRecord& block);
/// Byte offsets of every field, where the block's stored bytes are read or written field by field.
namespace SettingsOffset {
constexpr size_t SortKey = offsetof(SettingsRecord, sortKey),
                 DisplayFormat = offsetof(SettingsRecord, displayFormat),
                 SnowCheck = offsetof(SettingsRecord, snowCheck),
                 PauseEachScreen = offsetof(SettingsRecord, pauseEachScreen),
                 ShowNotice = offsetof(SettingsRecord, showNotice),
                 ClearScreenFirst = offsetof(SettingsRecord, clearScreenFirst),
                 ForwardOrder = offsetof(SettingsRecord, forwardOrder),
                 ShowSortType = offsetof(SettingsRecord, showSortType),
                 SummaryColourOffset = offsetof(SettingsRecord, summaryColourOffset),
                 UpperCaseNames = offsetof(SettingsRecord, upperCaseNames),
                 InitialCapital = offsetof(SettingsRecord, initialCapital),
                 UpperCaseExtensions = offsetof(SettingsRecord, upperCaseExtensions),
                 IncludeHidden = offsetof(SettingsRecord, includeHidden),
                 IncludeDirectories = offsetof(SettingsRecord, includeDirectories),
                 DirectoryColourOffset = offsetof(SettingsRecord, directoryColourOffset),
                 WasteThreshold = offsetof(SettingsRecord, wasteThreshold),
                 FreeThreshold = offsetof(SettingsRecord, freeThreshold),
                 AlarmSound = offsetof(SettingsRecord, alarmSound),
                 DividerLines = offsetof(SettingsRecord, dividerLines);
}

struct WorkingSettingsRecord {
  SortKey sortKey{};
  DisplayFormat displayFormat{};
  bool pauseEachScreen = false;
  bool showNotice = false;
  bool clearScreenFirst = false;
  bool forwardOrder = false;
  bool showSortType = false;
  int16_t summaryColourOffset = 0;
  bool upperCaseNames = false;
  bool upperCaseExtensions = false;
  bool includeHidden = false;
  bool includeDirectories = false;
  uint8_t directoryColourOffset = 0;
  int16_t wasteThreshold = 0;
  int16_t freeThreshold = 0;
  bool alarmSound = false;
  bool dividerLines = false;

  bool operator==(const WorkingSettingsRecord&) const = default;
};

/// The working settings of a block: its booleans as true or false, the directory colour offset's
/// low byte. initialCapital and snowCheck have no working copy.
WorkingSettingsRecord workingSettingsFrom(const SettingsRecord& block);

}  // namespace dirka
