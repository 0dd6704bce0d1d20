#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// For the code that opens files by name (the gathering of an entry, TagLib,
// the settings and playlist files) each input goes through one temporary file
// that the fuzzer rewrites for every run: in a folder of its own, in memory
// where there is a memory file system, under the name a target needs (the
// playlist runs look at the extension).
class FuzzFile {
 public:
  explicit FuzzFile(const std::string& name = "input") {
    std::string dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/ondrill-fuzz-XXXXXX"
                                                      : "/tmp/ondrill-fuzz-XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) std::abort();
    dir_ = dir;
    path_ = dir + "/" + name;
  }
  ~FuzzFile() {
    std::remove(path_.c_str());
    ::rmdir(dir_.c_str());
  }
  FuzzFile(const FuzzFile&) = delete;
  FuzzFile& operator=(const FuzzFile&) = delete;

  const std::string& Path() const { return path_; }

  const std::string& Write(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path_;
  }

 private:
  std::string dir_;
  std::string path_;
};
