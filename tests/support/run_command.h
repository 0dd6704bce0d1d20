#pragma once

#include <string>
#include <vector>

namespace ondrill::test {

struct CommandResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// Runs a program with arguments (no shell) in `workingDir`, standard input empty.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& workingDir);

}  // namespace ondrill::test
