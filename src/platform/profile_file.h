#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ondrill {

// An INI profile file: [section] lines followed by key=value lines. Section
// and key look-up ignore ASCII letter case; blanks around a value are not
// part of it; a value in double quotes is read without them; values are read
// up to 2047 characters. Lines the reader does not understand, and keys it is
// not asked about, are kept as they are when the file is rewritten. On Windows
// the system's own profile functions read and write the file.
class ProfileFile {
 public:
  static constexpr size_t kMaxValueLength = 2047;

  explicit ProfileFile(std::string path);

  const std::string& Path() const { return path_; }

  // The value, or `fallback` when the section or key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;

  // Replaces the key's line, or adds it at the end of its section, or adds
  // the section at the end of the file. On Linux the file is rewritten through
  // a temporary file in the same folder, so a failure never leaves half a file.
  // False when the file cannot be written (read-only file or folder, ...).
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  // The system's reason the last write failed; empty after a write that did not.
  const std::string& LastError() const { return lastError_; }

 private:
  std::string path_;
  std::string lastError_;
#ifdef _WIN32
  std::string fullPath_;
#else
  // A line and the end it had in the file, so lines the program does not
  // touch are written back byte for byte; new lines end with CR LF.
  struct Line {
    std::string Text;
    std::string Ending = "\r\n";
  };

  void Load() const;
  std::optional<size_t> FindSection(std::string_view section) const;
  // 0, or the system's error code.
  int Store(const std::vector<Line>& lines) const;

  mutable bool loaded_ = false;
  mutable std::vector<Line> lines_;
#endif
};

}  // namespace ondrill
