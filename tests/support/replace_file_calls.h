#pragma once

#ifndef _WIN32
#include "platform/replace_file.h"

namespace ondrill::test {

// Puts other calls in place of the replacing write's own for as long as it lives.
class ReplaceFileCalls {
 public:
  explicit ReplaceFileCalls(TReplaceFileCalls calls) { gReplaceFileCallsForTests = calls; }
  ~ReplaceFileCalls() { gReplaceFileCallsForTests = {}; }
  ReplaceFileCalls(const ReplaceFileCalls&) = delete;
  ReplaceFileCalls& operator=(const ReplaceFileCalls&) = delete;
};

}  // namespace ondrill::test
#endif
