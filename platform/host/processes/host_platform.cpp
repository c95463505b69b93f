#include "platform/host/processes/host_platform.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/exit_status.h"
#include "platform/host/files/alias_cache.h"
#include "platform/host/files/host_directory_search.h"
#include "platform/host/files/host_drives.h"
#include "platform/host/files/host_executable_file.h"
#include "platform/host/files/host_settings_store.h"
#include "platform/host/files/write_all.h"
#include "platform/host/processes/host_services.h"
#include "platform/host/terminal/host_console.h"
#include "platform/host/terminal/terminal_facts.h"
#include "platform/platform.h"

namespace dirka {

namespace {

static_assert(exitCode(ExitStatus::ClosedPipe) == SignalStatusBase + SIGPIPE);

struct HostPlatform {
  std::unique_ptr<HostDrives> drives;
  std::unique_ptr<HostDirectorySearch> search;
  std::unique_ptr<HostDiskSpace> disk;
  std::unique_ptr<HostReportDevice> report;
  std::unique_ptr<HostProcess> process;
  std::unique_ptr<HostBios> bios;
  std::unique_ptr<HostConsole> console;
  std::unique_ptr<HostExecutableFile> executable;
  std::unique_ptr<HostSettingsStore> settings;
};

HostPlatform& host() {
  static HostPlatform platform;
  return platform;
}

// The working directory, or empty with errno set when it cannot be found (it was removed).
std::string workingDirectory() {
  std::string path(4096, '\0');
  while (::getcwd(path.data(), path.size()) == nullptr) {
    if (errno != ERANGE) return {};
    path.resize(path.size() * 2);
  }
  path.resize(std::char_traits<char>::length(path.c_str()));
  return path;
}

}  // namespace

bool installHostPlatform(int argc, char** argv) {
  // A closed pipe is reported by write() instead of ending the process mid-run.
  ::signal(SIGPIPE, SIG_IGN);
  const std::string here = workingDirectory();
  if (here.empty()) {
    // Without it a relative path or no path at all would list some other directory.
    std::fprintf(stderr, "dirka: cannot find the current directory: %s\n", std::strerror(errno));
    return false;
  }
  HostPlatform& h = host();
  AliasCache ancestors(aliasCacheDirectory(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")));
  h.drives = std::make_unique<HostDrives>(std::getenv("DIRKA_DRIVES"), here, &ancestors);
  h.search = std::make_unique<HostDirectorySearch>(*h.drives);
  h.disk = std::make_unique<HostDiskSpace>(*h.drives);
  h.report = std::make_unique<HostReportDevice>(*h.drives);
  h.process = std::make_unique<HostProcess>(argc, argv);
  const TerminalFacts terminal = readTerminalFacts();
  const ScreenChoice screen = chooseScreen(terminal);
  h.console = std::make_unique<HostConsole>(terminal, screen);
  h.bios = std::make_unique<HostBios>(!screen.colour, h.console->rows());
  h.executable = std::make_unique<HostExecutableFile>(*h.process);
  h.settings =
      std::make_unique<HostSettingsStore>(*h.process, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  installPlatform(Platform{h.drives.get(), h.search.get(), h.disk.get(), h.report.get(), h.process.get(),
                           h.bios.get(), h.console.get(), h.executable.get(), h.drives.get(),
                           h.settings.get()});
  return true;
}

int writeStandardOutputLine(std::string_view line) {
  ::signal(SIGPIPE, SIG_IGN);
  const HostError error = writeAll(STDOUT_FILENO, std::string(line) + "\n");
  if (!error) return exitCode(ExitStatus::Answered);
  if (error == EPIPE) return exitCode(ExitStatus::ClosedPipe);
  std::fprintf(stderr, "dirka: cannot write to standard output: %s\n", std::strerror(error.number()));
  return exitCode(ExitStatus::OutputFailed);
}

int finishHostPlatform(int runStatus) {
  HostPlatform& h = host();
  h.console->finish();
  for (const std::string& warning : h.process->warnings()) std::fprintf(stderr, "%s\n", warning.c_str());
  // A report still open here was not completed (the help screen, a failed write-back, the drawing
  // guard): a file it would have replaced keeps its old contents.
  h.report->abandon();
  // A reader that went away (dirka | head) ends the run quietly, with the status of a program
  // that SIGPIPE ended, as other tools give.
  if (h.report->failure().hostError() == EPIPE || h.console->readerGone())
    return exitCode(ExitStatus::ClosedPipe);
  std::string failure = h.report->failureLine();
  if (failure.empty() && h.console->outputFailed()) {
    failure =
        std::string("cannot write to standard output: ") + std::strerror(h.console->outputError().number());
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "dirka: %s\n", failure.c_str());
    return runStatus == exitCode(ExitStatus::Listing) ? exitCode(ExitStatus::OutputFailed) : runStatus;
  }
  return runStatus;
}

}  // namespace dirka
