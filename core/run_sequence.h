#pragma once
// One run: start-up, the main flow, and moving into the target directory and back.

#include <cstdint>
#include <string>

namespace dirka {

extern std::string NoticeText;
extern int16_t AutoLayoutScore;
extern std::string StartDirectory;
extern std::string TargetDrive;
extern std::string TargetDriveDirectory;

/// The built-in 41-character notice of the title bars.
extern const char* const BuiltInNotice;

void startUp();
void mainFlow();
void enterTargetDirectory();
void restoreDirectories();

/// The whole part of fileCount / lastRow x 20 with the program's truncated arithmetic.
int16_t autoLayoutScore(int fileCount, int lastRow);
/// The display format the automatic choice gives for a score (4 stays for a score above 10000).
int16_t automaticLayout(int score);

/// Runs the program on the installed platform and returns its exit code.
int runProgram();

}  // namespace dirka
