#pragma once

#ifndef _WIN32
#include <sys/mount.h>

#include <string>

#include "support/temp_dir.h"

namespace ondrill::test {

// A fresh, empty, case-sensitive file system in memory, mounted at
// `mountPoint` (made here) for as long as the object lives: a device no
// search has met yet. Mounted() is false where this process may not mount.
class TmpfsMount {
 public:
  explicit TmpfsMount(const std::string& mountPoint) : mountPoint_(mountPoint) {
    MakeDirs(mountPoint_);
    mounted_ = ::mount("ondrill-test", mountPoint_.c_str(), "tmpfs", 0, "size=1m") == 0;
  }
  ~TmpfsMount() {
    if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  bool Mounted() const { return mounted_; }

 private:
  std::string mountPoint_;
  bool mounted_ = false;
};

}  // namespace ondrill::test
#endif
