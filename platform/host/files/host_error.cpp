#include "platform/host/files/host_error.h"

#include <array>
#include <ostream>

namespace dirka {

namespace {

constexpr size_t Steps = static_cast<size_t>(HostStep::AskDrive) + 1;

struct Meaning {
  int number;  // 0 for every errno that has no row of its own
  std::array<DosError, Steps> inStep;
};

using enum DosError;

// Reading refuses, misses or runs out of descriptors, and everything else is a read error; a file
// opened for the report is refused for anything but a missing place or too many open files; a
// write fails for anything but a missing file or a refusal; a drive that cannot be asked is no
// drive; a directory found but not entered is refused. The columns are the steps in their order:
// ReadDirectory, EnterDirectory, OpenFile, WriteFile, AskDrive.
constexpr Meaning Meanings[] = {
    {ENOENT, {PathNotFound, AccessDenied, PathNotFound, FileNotFound, InvalidDrive}},
    {ENOTDIR, {PathNotFound, AccessDenied, PathNotFound, FileNotFound, InvalidDrive}},
    {EMFILE, {TooManyOpenFiles, AccessDenied, TooManyOpenFiles, WriteFault, InvalidDrive}},
    {ENFILE, {TooManyOpenFiles, AccessDenied, TooManyOpenFiles, WriteFault, InvalidDrive}},
    {EACCES, {AccessDenied, AccessDenied, AccessDenied, AccessDenied, InvalidDrive}},
    {EPERM, {AccessDenied, AccessDenied, AccessDenied, AccessDenied, InvalidDrive}},
    {EROFS, {DiskReadError, AccessDenied, AccessDenied, AccessDenied, InvalidDrive}},
    {ETXTBSY, {DiskReadError, AccessDenied, AccessDenied, AccessDenied, InvalidDrive}},
    {0, {DiskReadError, AccessDenied, AccessDenied, WriteFault, InvalidDrive}},
};

}  // namespace

std::ostream& operator<<(std::ostream& out, HostError error) { return out << "errno " << error.number(); }

DosError dosErrorOf(HostError error, HostStep step) {
  if (!error) return None;
  const auto column = static_cast<size_t>(step);
  for (const Meaning& meaning : Meanings) {
    if (meaning.number == error.number() || meaning.number == 0) return meaning.inStep[column];
  }
  return None;
}

Status dosStatus(HostError error, HostStep step) {
  if (!error) return Status();
  return Status(dosErrorOf(error, step), error.number());
}

}  // namespace dirka
