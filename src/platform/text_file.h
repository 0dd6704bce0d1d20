#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ondrill {

// Writes `bytes` as the file's whole contents through a replacing write;
// raises OndrillError "Cannot create file "NAME". REASON" when it cannot.
void WriteBytesToFile(const std::string& path, std::string_view bytes);
// WriteBytesToFile, but where the medium refused the file's name itself
// (every byte written, the final rename failed) the choice is the caller's:
// returns that error code, nothing written under the name and the old file
// as it was. Returns 0 once written; any other failure raises.
uint32_t WriteBytesUnlessNameRefused(const std::string& path, std::string_view bytes);

// Writes each line's bytes followed by CR LF; creates or truncates the file.
// Raises OndrillError "Cannot create file "NAME". REASON" when it cannot.
void WriteLinesToFile(const std::string& path, const std::vector<std::string>& lines);

// WriteLinesToFile, but where the medium refused the file's name itself (every
// byte written, the final rename failed) the choice is the caller's: returns
// that error code, nothing written under the name and the old file as it was.
// Returns 0 once written; any other failure raises as WriteLinesToFile does.
uint32_t WriteLinesUnlessNameRefused(const std::string& path,
                                     const std::vector<std::string>& lines);

// Whether a write that failed with the system's error code `error` tells that
// no other file of the medium can be written either: the medium full,
// read-only or gone.
bool FailsEveryWrite(uint32_t error);

// The message WriteLinesToFile raises for the system's error code `error`.
std::string CannotCreateMessage(const std::string& path, uint32_t error);

// The bytes of a text file: each line followed by CR LF.
std::string JoinLinesCrlf(const std::vector<std::string>& lines);

// The whole file as bytes; false when it cannot be read or is no regular
// file (a FIFO, a device, a folder), which is never waited on.
bool ReadWholeFile(const std::string& path, std::string& contents);

}  // namespace ondrill
