#pragma once

#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace ondrill::test {

// A small FAT file system, whose names are looked up ignoring case, mounted
// through FUSE at `mountPoint` (made here) for as long as the object lives.
// Mounted() is false where that cannot be done (no root, no FUSE, no tools).
class VfatMount {
 public:
  explicit VfatMount(const std::string& mountPoint)
      : image_(mountPoint + ".img"), mountPoint_(mountPoint) {
    if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0) return;
    for (const char* tool : {"/usr/sbin/mkfs.vfat", "/usr/bin/fusefat"}) {
      if (::access(tool, X_OK) != 0) return;
    }
    MakeDirs(mountPoint_);
    std::filesystem::resize_file((std::ofstream(image_, std::ios::binary), image_),
                                 4 * 1024 * 1024);
    const std::string cwd = std::filesystem::current_path().string();
    if (RunCommand({"/usr/sbin/mkfs.vfat", image_}, cwd).ExitCode != 0) return;
    mounted_ =
        RunCommand({"/usr/bin/fusefat", "-o", "rw+", image_, mountPoint_}, cwd).ExitCode == 0;
  }
  ~VfatMount() {
    if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
    std::filesystem::remove(image_);
  }
  VfatMount(const VfatMount&) = delete;
  VfatMount& operator=(const VfatMount&) = delete;

  bool Mounted() const { return mounted_; }

 private:
  std::string image_;
  std::string mountPoint_;
  bool mounted_ = false;
};

}  // namespace ondrill::test
#endif
