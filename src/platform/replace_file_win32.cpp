#include <windows.h>

#include "platform/replace_file.h"

namespace ondrill {

uint32_t ReplaceFileContents(const std::string& path, std::string_view bytes, bool flushToDisk) {
  const size_t slash = path.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  char temp[MAX_PATH + 1] = {};
  if (::GetTempFileNameA(folder.c_str(), "ond", 0, temp) == 0) return ::GetLastError();

  DWORD error = 0;
  HANDLE file =
      ::CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = ::GetLastError();
  } else {
    size_t done = 0;
    while (error == 0 && done < bytes.size()) {
      DWORD put = 0;
      const DWORD want = static_cast<DWORD>(bytes.size() - done);
      if (!::WriteFile(file, bytes.data() + done, want, &put, nullptr) || put == 0) {
        error = ::GetLastError();
        if (error == 0) error = ERROR_WRITE_FAULT;
      }
      done += put;
    }
    if (error == 0 && flushToDisk && !::FlushFileBuffers(file)) error = ::GetLastError();
    if (!::CloseHandle(file) && error == 0) error = ::GetLastError();
  }
  if (error == 0 &&
      !::MoveFileExA(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = ::GetLastError();
  }
  if (error != 0) ::DeleteFileA(temp);
  return error;
}

}  // namespace ondrill
