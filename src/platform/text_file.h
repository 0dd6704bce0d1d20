#pragma once

#include <string>
#include <vector>

namespace ondrill {

// Writes each line's bytes followed by CR LF; creates or truncates the file.
// Raises OndrillError "Cannot create file "NAME". REASON" when it cannot.
void WriteLinesToFile(const std::string& path, const std::vector<std::string>& lines);

// The bytes of a text file: each line followed by CR LF.
std::string JoinLinesCrlf(const std::vector<std::string>& lines);

// The whole file as bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents);

}  // namespace ondrill
