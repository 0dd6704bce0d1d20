#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ondrill {

// A failure a user must see: the message is shown as it stands. Where the
// system said why, its error code comes along (0 otherwise).
class OndrillError : public std::runtime_error {
 public:
  explicit OndrillError(const std::string& message, uint32_t systemError = 0)
      : std::runtime_error(message), systemError_(systemError) {}
  uint32_t SystemError() const { return systemError_; }

 private:
  uint32_t systemError_;
};

// The system's text for its error code `error` ("Permission denied").
std::string SystemErrorText(uint32_t error);

}  // namespace ondrill
