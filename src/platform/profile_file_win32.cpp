#include <windows.h>

#include "platform/profile_file.h"
#include "platform/system_message_win32.h"

namespace ondrill {
namespace {

// A name without a folder would send the system to the Windows directory.
std::string FullPath(const std::string& path) {
  char buffer[MAX_PATH];
  const DWORD length = ::GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
  if (length == 0 || length >= sizeof buffer) return path;
  return std::string(buffer, length);
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)), fullPath_(FullPath(path_)) {}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
  char buffer[kMaxValueLength + 1];
  const std::string sectionText(section), keyText(key), fallbackText(fallback);
  const DWORD length =
      ::GetPrivateProfileStringA(sectionText.c_str(), keyText.c_str(), fallbackText.c_str(), buffer,
                                 sizeof buffer, fullPath_.c_str());
  return std::string(buffer, length);
}

bool ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  const std::string sectionText(section), keyText(key), valueText(value);
  if (::WritePrivateProfileStringA(sectionText.c_str(), keyText.c_str(), valueText.c_str(),
                                   fullPath_.c_str()) == 0) {
    lastError_ = SystemMessage(::GetLastError());
    return false;
  }
  lastError_.clear();
  // Three empty arguments flush the system's cache of the file, so the bytes on
  // disk are the settings as written before anyone reads the file directly.
  ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, fullPath_.c_str());
  return true;
}

}  // namespace ondrill
