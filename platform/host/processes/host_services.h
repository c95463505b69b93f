#pragma once
// The small host services: disk figures, report devices, process data and BIOS facts.

#include <optional>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/disk_space.h"
#include "platform/host/files/host_drives.h"
#include "platform/host/files/link_walk.h"
#include "platform/host/files/spool_file.h"
#include "platform/host/processes/host_printer.h"
#include "platform/process.h"
#include "platform/report_device.h"

namespace dirka {

class HostDiskSpace : public DiskSpace {
public:
  explicit HostDiskSpace(const HostDrives& drives) : drives_(drives) {}
  Result<DiskFreeSpace> diskFreeSpace() override;

private:
  const HostDrives& drives_;
};

class HostReportDevice : public ReportDevice {
public:
  explicit HostReportDevice(const HostDrives& drives) : drives_(drives) {}
  ~HostReportDevice() override;
  Status open(std::string_view name) override;
  Status write(std::string_view bytes) override;
  Status close() override;
  void abandon() override;
  /// The first failure of the report since it was opened (EPIPE when its reader went away), and
  /// the line that tells it (empty while none), for the end of the run.
  const Status& failure() const { return failure_; }
  const std::string& failureLine() const { return failureLine_; }

private:
  Status openFile(const std::string& path);
  void flushBuffer();
  /// Writes the spool into the file in place, once more from memory when the spool's own file
  /// took the room that the report needs.
  HostError writeSpool();
  /// Keeps the first failure and its line.
  void fail(const Status& failure, const std::string& line);
  /// A failure to reach the report's destination, for the reason `why`.
  void failToWrite(const Status& failure, const std::string& why);
  /// A failed write, told in the host's words for its error.
  void failWith(HostError error);
  void closeFile();
  void removeMadeFile();

  const HostDrives& drives_;
  int fd_ = -1;
  bool ownsFd_ = false;
  // A terminal gets the report as UTF-8.
  bool toTerminal_ = false;
  // A regular file: the whole report is kept in the spool and written into it at close, so that a
  // failed run leaves it as it was.
  bool holdsWhole_ = false;
  // The file this run made when the report was opened, to be removed again if the run fails.
  PlacedName made_;
  std::string name_;
  // Bytes not yet written to a device.
  std::string buffer_;
  SpoolFile spool_;
  Status failure_;
  std::string failureLine_;
  bool printing_ = false;
  HostPrinterJob printerJob_;
};

class HostProcess : public Process {
public:
  HostProcess(int argc, char** argv);
  std::vector<std::string> arguments() const override { return arguments_; }
  std::string ownExePath() const override;
  std::string dosPathText(const std::string& word) const override;
  /// Kept until the end of the run, so that standard error never writes into the drawn screen.
  void warn(const std::string& message) override { warnings_.push_back(message); }
  const std::vector<std::string>& warnings() const { return warnings_; }

private:
  std::vector<std::string> arguments_;
  std::vector<std::string> warnings_;
  // Found at the first use, which every write of the settings into the executable makes before it
  // replaces the file: after that the running image's link names the replaced file, while this
  // path names the new one. Most runs never ask, and so never pay for the look-up.
  mutable std::optional<std::string> ownExePath_;
};

class HostBios : public Bios {
public:
  /// `screenRows` is the console's row count, at most 77.
  HostBios(bool monochrome, int screenRows) : monochrome_(monochrome), rows_(screenRows) {}
  uint8_t videoMode() const override { return monochrome_ ? 7 : 3; }
  uint8_t rowsByte() const override;
  uint8_t printerStatus() override;

private:
  bool monochrome_;
  int rows_;
};

}  // namespace dirka
