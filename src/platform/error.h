#pragma once

#include <stdexcept>
#include <string>

namespace ondrill {

// A failure a user must see: the message is shown as it stands.
class OndrillError : public std::runtime_error {
 public:
  explicit OndrillError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace ondrill
