/*
 * Replaces a file's contents by writing them into a new file in the same folder and then renaming
 * that file over the target, so the old file stays whole until the rename. The temporary name
 * joins the process id with a counter shared by all calls, and up to 100 names are tried when they
 * clash. On any failure the temporary file is deleted and the system error code is returned; 0
 * means success. `renameFailed` marks a failure of the final rename alone.
 */
#include <windows.h>

#include <atomic>

#include <string>

#include "platform/replace_file.h"

namespace ondrill {

uint32_t ReplaceFileContents(const std::string& path, std::string_view bytes, bool flushToDisk,
                             bool* renameFailed) {
  if (renameFailed != nullptr) *renameFailed = false;
  const size_t slash = path.find_last_of("\\/");
  // The folder keeps its trailing separator, so "a\b.txt" gives "a\" and the temporary file lies
  // beside the target; a bare name gives "".
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  // Named here rather than by the system's temporary names, so that a folder
  // that cannot take the file fails with the error of creating the file itself.
  static std::atomic<unsigned> counter{0};
  std::string temp;
  HANDLE file = INVALID_HANDLE_VALUE;
  DWORD error = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = folder + ".ondrill-" + std::to_string(::GetCurrentProcessId()) + "-" +
           std::to_string(++counter) + ".tmp";
    file = ::CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    error = file == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
    // Only a name clash tries again; success or any other error ends the loop.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) return error;

  size_t done = 0;
  while (error == 0 && done < bytes.size()) {
    DWORD put = 0;
    const DWORD want = static_cast<DWORD>(bytes.size() - done);
    if (!::WriteFile(file, bytes.data() + done, want, &put, nullptr) || put == 0) {
      error = ::GetLastError();
      // A write that reports success but moves no byte is counted as a failure, so the loop cannot
      // spin.
      if (error == 0) error = ERROR_WRITE_FAULT;
    }
    done += put;
  }
  if (error == 0 && flushToDisk && !::FlushFileBuffers(file)) error = ::GetLastError();
  if (!::CloseHandle(file) && error == 0) error = ::GetLastError();
  if (error == 0 && !::MoveFileExA(temp.c_str(), path.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = ::GetLastError();
    if (renameFailed != nullptr) *renameFailed = true;
  }
  if (error != 0) ::DeleteFileA(temp.c_str());
  return error;
}

}  // namespace ondrill
