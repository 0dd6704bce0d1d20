#pragma once

#include <optional>
#include <string>

#include "platform/input_file.h"

namespace ondrill {

// What TagLib finds in a FLAC, APE, WMA or AAC/M4A file; texts in the system
// code page, numbers 0 where absent.
struct TTagLibValues {
  std::string Artist;
  std::string Album;
  std::string Title;
  unsigned Year = 0;
  unsigned Track = 0;
  std::string Disc;     // the part of a set, as written ("2/3"), for the order by tags
  double Duration = 0;  // seconds
};

// False in builds without TagLib (the Windows cross build), where every read
// gives nothing.
bool HaveTagLib() noexcept;

// Tags and play time of the file at `path`; nothing when TagLib cannot read
// it. Never throws.
// `listed` tells what the search saw at `path`.
std::optional<TTagLibValues> ReadTagLibTags(const std::string& path,
                                            TListedAs listed = TListedAs::Unknown) noexcept;

}  // namespace ondrill
