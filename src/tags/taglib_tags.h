#pragma once

#include <optional>
#include <string>

#include "platform/input_file.h"

namespace ondrill {

// What TagLib finds in a file of a format it serves; texts in the system code
// page, numbers 0 where absent.
struct TTagLibValues {
  std::string Artist;
  std::string Album;
  std::string Title;
  unsigned Year = 0;
  unsigned Track = 0;
  std::string Disc;     // the part of a set, as written ("2/3"), for the order by tags
  double Duration = 0;  // seconds
};

// Which of TagLib's file classes parses the file. By name, TagLib takes the
// extension's class, and its Vorbis class for every ".ogg" file: an Ogg file
// that holds another codec needs that codec's class named. The Ogg classes
// read no play time: the caller takes it from the file's pages.
enum class TTagLibParser { tpByName, tpOggOpus, tpOggFlac, tpOggSpeex };

// False in builds without TagLib (the Windows cross build), where every read
// gives nothing.
bool HaveTagLib() noexcept;

// Tags and play time of the file at `path`; nothing when TagLib cannot read
// it. Never throws.
// `listed` tells what the search saw at `path`.
std::optional<TTagLibValues> ReadTagLibTags(
    const std::string& path, TListedAs listed = TListedAs::Unknown,
    TTagLibParser parser = TTagLibParser::tpByName) noexcept;

}  // namespace ondrill
