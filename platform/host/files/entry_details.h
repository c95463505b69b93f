#pragma once
// What the file system says of one entry, asked through the open directory that holds it.

#include <cstdint>
#include <string_view>

#include "platform/host/files/host_directory_reader.h"
#include "platform/host/files/host_error.h"

namespace dirka {

/// An entry's attribute, size and time of change, or the errno of failing to read them. The time
/// is left in seconds since 1970: turning it into a local one takes a lock that threads would
/// queue on.
struct EntryDetails {
  HostError error;
  uint8_t attribute = 0;
  int64_t size = 0;
  long long modified = 0;
};

/// The attribute bit a type stands for: directory, system (anything but a file) or archive.
uint8_t typeAttribute(HostEntryType type);

/// A name DOS shows as hidden: one beginning with a dot, but not "." or "..".
inline bool isHiddenName(std::string_view hostName) {
  return hostName[0] == '.' && hostName != "." && hostName != "..";
}

/// The details of the entry `hostName` of the open directory; symbolic links are followed, and a
/// link whose target is gone is a file of size 0. "." and ".." stand for the directory itself,
/// gone (ENOENT) once it has been removed. Safe to call from several threads at once.
EntryDetails readEntryDetails(int directory, const char* hostName);

}  // namespace dirka
