#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace ondrill::test {

// The lines of `text`, each without its line end (LF or CR LF).
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace ondrill::test
