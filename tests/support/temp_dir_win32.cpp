/*
 * Makes and removes the per-test folders on Windows. A folder is named from the process id and the
 * tick count and tried up to 1000 times. It is removed on destruction through wide "\\?\" paths,
 * after read-only bits are cleared. Paths written with '/' are turned to '\' before every ANSI
 * file call. Reads and writes go straight through CreateFileA, ReadFile and WriteFile.
 */
#include <windows.h>

#include <stdexcept>
#include <vector>

#include "support/temp_dir.h"

namespace ondrill::test {
namespace {

std::string Native(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    // Only the separators change: "a/b\c" becomes "a\b\c".
    if (c == '/') c = '\\';
  }
  return out;
}

std::wstring Wide(const std::string& text) {
  // The buffer holds one wide character per input byte, which a conversion from the ANSI code page
  // does not exceed; a failed conversion returns an empty string.
  std::wstring out(text.size(), L'\0');
  const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                           out.data(), static_cast<int>(out.size()));
  out.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return out;
}

// Removes everything below a folder, also deeper than the ANSI functions
// reach ("\\?\" paths); read-only entries lose that bit first.
void RemoveContents(const std::wstring& folder) {
  // Every name is gathered and the search handle closed before anything is deleted, so the
  // deletions happen outside the enumeration.
  std::vector<std::pair<std::wstring, DWORD>> entries;
  WIN32_FIND_DATAW data;
  const HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") entries.emplace_back(name, data.dwFileAttributes);
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
  for (const auto& [name, attributes] : entries) {
    const std::wstring path = folder + L"\\" + name;
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      // A reparse point such as a junction is removed as a folder but never entered, so removal
      // stays inside this tree.
      if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) RemoveContents(path);
      ::RemoveDirectoryW(path.c_str());
    } else {
      ::DeleteFileW(path.c_str());
    }
  }
}

}  // namespace

TempDir::TempDir()
    : TempDir([] {
        char base[MAX_PATH + 1];
        const DWORD length = ::GetTempPathA(sizeof base, base);
        // Zero means the call failed, and a length above MAX_PATH means the buffer was too small
        // to hold the path.
        if (length == 0 || length > MAX_PATH) {
          throw std::runtime_error("GetTempPathA failed");
        }
        return std::string(base, length);
      }()) {}

TempDir::TempDir(const std::string& baseDir) {
  std::string folder = Native(baseDir);
  // Exactly one trailing backslash lets the folder name be appended directly, for both "C:\Temp"
  // and "C:\Temp\".
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    const std::string candidate = folder + "ondrill-test-" +
                                  std::to_string(::GetCurrentProcessId()) + "-" +
                                  std::to_string(::GetTickCount() + attempt);
    if (::CreateDirectoryA(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
    // Any error other than a name clash, such as a missing base folder, stops the tries at once
    // and leads to the throw.
    if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  ::SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
  // The "\\?\" prefix lifts the MAX_PATH limit for trees that tests make deep; it works only with
  // the wide functions, so the path is converted first.
  RemoveContents(L"\\\\?\\" + Wide(path_));
  ::RemoveDirectoryA(path_.c_str());
}

std::string TempDir::operator/(std::string_view relative) const {
  return path_ + "\\" + Native(relative);
}

void MakeDirs(const std::string& path) {
  const std::string native = Native(path);
  // The search starts at index 3 to skip the backslash of a drive root, so for "C:\a\b\c" it
  // creates "C:\a" and then "C:\a\b"; failures of these steps are ignored.
  for (size_t pos = native.find('\\', 3); pos != std::string::npos;
       pos = native.find('\\', pos + 1)) {
    ::CreateDirectoryA(native.substr(0, pos).c_str(), nullptr);
  }
  // Only the failure of the last folder counts, and an existing folder is not a failure.
  if (!::CreateDirectoryA(native.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    throw std::runtime_error("cannot create " + path);
  }
}

void WriteFile(const std::string& path, std::string_view bytes) {
  const std::string native = Native(path);
  const size_t slash = native.rfind('\\');
  // The check slash > 2 leaves out a drive root, as in "C:\x", where there is no parent folder to
  // make.
  if (slash != std::string::npos && slash > 2) MakeDirs(native.substr(0, slash));
  const HANDLE file = ::CreateFileA(native.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + path);
  DWORD put = 0;
  // Empty contents skip the WriteFile call, and a short write counts as a failure.
  const bool ok = bytes.empty() || (::WriteFile(file, bytes.data(),
                                                static_cast<DWORD>(bytes.size()), &put, nullptr) &&
                                    put == bytes.size());
  ::CloseHandle(file);
  if (!ok) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  const HANDLE file = ::CreateFileA(Native(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot read " + path);
  std::string contents;
  char buffer[65536];
  DWORD got = 0;
  // Appends chunks of up to 64 KiB until a call fails or returns zero bytes at the end of the
  // file.
  while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    contents.append(buffer, got);
  }
  ::CloseHandle(file);
  return contents;
}

}  // namespace ondrill::test

namespace ondrill::test {

std::string HostPath(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

std::string Crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

// Returns true whenever the file cannot be opened for writing: a read-only attribute, a sharing
// conflict and a missing file all give true.
bool ReadOnlyHolds(const std::string& path) {
  const HANDLE file = ::CreateFileA(Native(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return true;
  ::CloseHandle(file);
  return false;
}

}  // namespace ondrill::test
