/*
 * Gives the rest of the program its services through one shared table of pointers. installPlatform
 * has to run first; after that each accessor looks its entry up anew on every call, so a later
 * installation takes effect at once.
 */
#pragma once
// The services the program runs on, installed once at start-up (the host, or the in-memory PC in
// tests) and reached through these accessors.

#include "platform/bios.h"
#include "platform/console.h"
#include "platform/directory_search.h"
#include "platform/disk_space.h"
#include "platform/drives.h"
#include "platform/executable_file.h"
#include "platform/host_paths.h"
#include "platform/process.h"
#include "platform/report_device.h"
#include "platform/settings_store.h"

namespace dirka {

// Owns nothing: whoever installs the services keeps them alive for as long as they are used.
struct Platform {
  Drives* drives = nullptr;
  DirectorySearch* search = nullptr;
  DiskSpace* disk = nullptr;
  ReportDevice* report = nullptr;
  Process* process = nullptr;
  Bios* bios = nullptr;
  Console* console = nullptr;
  ExecutableFile* executable = nullptr;
  HostPaths* paths = nullptr;
  SettingsStore* settings = nullptr;
};

void installPlatform(const Platform& platform);
const Platform& installedPlatform();

// The accessors dereference without a null check, so a service left out of the table must not be
// asked for.
inline Drives& drives() { return *installedPlatform().drives; }
inline DirectorySearch& directorySearch() { return *installedPlatform().search; }
inline DiskSpace& diskSpace() { return *installedPlatform().disk; }
inline ReportDevice& reportDevice() { return *installedPlatform().report; }
inline Process& process() { return *installedPlatform().process; }
inline Bios& bios() { return *installedPlatform().bios; }
inline Console& console() { return *installedPlatform().console; }
inline ExecutableFile& executableFile() { return *installedPlatform().executable; }
inline HostPaths& hostPaths() { return *installedPlatform().paths; }
inline SettingsStore& settingsStore() { return *installedPlatform().settings; }

}  // namespace dirka
