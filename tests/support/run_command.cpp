/*
 * Runs a program in a forked child with standard input from /dev/null and its output and errors
 * sent to files in a fresh temporary folder. It then waits for the child and reads both files back
 * along with the exit code.
 */
#include "support/run_command.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace ondrill::test {

CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& workingDir) {
  TempDir capture;
  const std::string outPath = capture / "out", errPath = capture / "err";
  CommandResult result;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // The child exits with 126 when the folder cannot be entered, and with 127 when execv returns.
    if (::chdir(workingDir.c_str()) != 0) ::_exit(126);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Death by a signal shows as 128 plus the signal's number, e.g. 137 for signal 9.
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.Out = ReadFile(outPath);
  result.Err = ReadFile(errPath);
  return result;
}

}  // namespace ondrill::test
