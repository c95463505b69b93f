/*
 * Turns one stat answer, taken through the open directory, into DOS attribute bits, a size and a
 * time; a failure returns its errno with the other fields zero.
 */
#include "platform/host/files/entry_details.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/dos_attributes.h"

namespace dirka {

uint8_t typeAttribute(HostEntryType type) {
  switch (type) {
    case HostEntryType::Directory:
      return DirectoryBit;
    case HostEntryType::Special:
      return SystemBit;
    default:
      return ArchiveBit;
  }
}

EntryDetails readEntryDetails(int directory, const char* hostName) {
  EntryDetails details;
  struct stat info {};
  if (hostName[0] == '.' && (hostName[1] == '\0' || (hostName[1] == '.' && hostName[2] == '\0'))) {
    if (::fstat(directory, &info) != 0) return {HostError::last()};
    // A removed directory still answers fstat while it is open; only its link count of 0 tells.
    if (info.st_nlink == 0) return {HostError(ENOENT)};
  } else if (::fstatat(directory, hostName, &info, 0) != 0) {
    // Following failed, as for a dangling link, so the entry itself is asked.
    if (::fstatat(directory, hostName, &info, AT_SYMLINK_NOFOLLOW) != 0) return {HostError::last()};
    info.st_mode = S_IFREG | (info.st_mode & 0777);
    // A link's own size is the length of its target path.
    info.st_size = 0;
  }
  HostEntryType type = HostEntryType::Special;
  if (S_ISDIR(info.st_mode)) type = HostEntryType::Directory;
  if (S_ISREG(info.st_mode)) type = HostEntryType::Regular;
  uint8_t attribute = typeAttribute(type);
  // Only the owner's write bit counts: 0444 is read-only, 0644 is not.
  if ((info.st_mode & S_IWUSR) == 0) attribute |= ReadOnlyBit;
  if (isHiddenName(hostName)) attribute |= HiddenBit;
  details.attribute = attribute;
  details.size = type == HostEntryType::Regular ? static_cast<int64_t>(info.st_size) : 0;
  details.modified = static_cast<long long>(info.st_mtime);
  return details;
}

}  // namespace dirka
