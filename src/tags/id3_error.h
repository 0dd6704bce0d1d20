#pragma once

#include <string>

#include "platform/error.h"

namespace ondrill {

// Errors the ID3v2 reader raises itself.
class EOdID3Error : public OndrillError {
 public:
  using OndrillError::OndrillError;
};

// "Cannot open file NAME": the file to read cannot be opened.
class EOdFileOpenError : public OndrillError {
 public:
  using OndrillError::OndrillError;
};

// "Stream read error": fewer bytes in the file than the tag header declares.
class EOdStreamReadError : public OndrillError {
 public:
  EOdStreamReadError() : OndrillError("Stream read error") {}
};

}  // namespace ondrill
