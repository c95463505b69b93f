#pragma once
// The per-user settings file on a Linux host: $XDG_CONFIG_HOME/dirka/<program>.conf, or
// ~/.config/dirka/<program>.conf when XDG_CONFIG_HOME is unset, empty or not an absolute path.

#include <string>
#include <string_view>

#include "platform/process.h"
#include "platform/settings_store.h"

namespace dirka {

class HostSettingsStore : public SettingsStore {
public:
  /// `configHome` and `home` are the values of XDG_CONFIG_HOME and HOME, or null when unset.
  HostSettingsStore(const Process& process, const char* configHome, const char* home);
  std::string userFilePath(std::string_view program) const override;
  std::string shownPath(const std::string& path) const override;
  UserFileText readUserFile(const std::string& path, size_t limit) const override;
  bool executableRewritable() const override;
  Status writeUserFile(const std::string& path, std::string_view text) override;

private:
  const Process& process_;
  std::string configHome_;
  std::string home_;
};

}  // namespace dirka
