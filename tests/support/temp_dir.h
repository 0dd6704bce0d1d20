#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ondrill::test {

// A fresh folder for one test, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  // A folder under `base` instead of the system's temporary folder.
  explicit TempDir(const std::string& base);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // Path() + "/" + relative
  std::string operator/(std::string_view relative) const;

 private:
  std::string path_;
};

// Creates the file (and its parent folders) holding exactly `bytes`.
void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);
void MakeDirs(const std::string& path);

// Lines each followed by CR LF, as playlist files hold them.
std::string Crlf(const std::vector<std::string>& lines);

}  // namespace ondrill::test
