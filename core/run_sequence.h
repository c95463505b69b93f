#pragma once
// One run: start-up, the main flow, and moving into the target directory and back.

#include <cstdint>
#include <string>
#include <string_view>

namespace dirka {

struct Variant;

extern std::string NoticeText;
extern int16_t AutoLayoutScore;
extern std::string StartDirectory;
extern std::string TargetDrive;
extern std::string TargetDriveDirectory;

/// The built-in 41-character notice of the title bars.
inline constexpr std::string_view BuiltInNotice = "lists one directory, sorted and summed up";
static_assert(BuiltInNotice.size() == 41);

void startUp();
/// Lists the directory and summary, restores the directories and ends the run.
[[noreturn]] void mainFlow(const Variant& variant);
void enterTargetDirectory();
void restoreDirectories();

/// The whole part of fileCount / lastRow x 20 with the program's truncated arithmetic.
int16_t autoLayoutScore(int fileCount, int lastRow);
/// The display format the automatic choice gives for a score (4 stays for a score above 10000).
int16_t automaticLayout(int score);

/// Runs the program variant on the installed platform and returns its exit code.
int runProgram(const Variant& variant);

}  // namespace dirka
