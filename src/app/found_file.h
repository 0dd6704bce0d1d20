#pragma once

#include <string>
#include <vector>

namespace ondrill {

// One entry of MP3List: the text the search lists (what the window shows and
// playlists write) and the path at which the file was found, which the
// readers open, so proper-casing never makes a file unreadable.
struct TFoundFile {
  std::string Listed;
  std::string FoundPath;
};

using TFileList = std::vector<TFoundFile>;
using TLineList = std::vector<std::string>;

}  // namespace ondrill
