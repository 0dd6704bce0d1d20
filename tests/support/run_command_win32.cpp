/*
 * Runs a program on Windows. It joins the arguments into one quoted command line and gives the
 * child inheritable handles to NUL and two capture files. It then waits for the child and reads
 * the files back with its exit code.
 */
#include <windows.h>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace ondrill::test {
namespace {

// One argument quoted the way the C runtime splits a command line.
std::string Quote(const std::string& arg) {
  // An argument is left bare when it is non-empty and has no blanks or quotes; an empty argument
  // becomes "".
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and one more escapes the quote, so a\"b becomes
    // "a\\\"b".
    if (c == '"') backslashes = backslashes * 2 + 1;
    out.append(backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  // Trailing backslashes are doubled so the last one does not escape the closing quote.
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

HANDLE Inheritable(const std::string& path, DWORD access, DWORD disposition) {
  // Inheritable, so a child started with handle inheritance on can use these handles as its
  // standard streams.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& workingDir) {
  TempDir capture;
  const std::string outPath = capture / "out", errPath = capture / "err";
  CommandResult result;
  std::string commandLine;
  for (const auto& arg : argv) {
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += Quote(arg);
  }

  const HANDLE in = Inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
  const HANDLE out = Inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE err = Inheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const BOOL started = ::CreateProcessA(argv[0].c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        0, nullptr, workingDir.c_str(), &startup, &process);
  // The child holds its own copies, so the parent's copies are closed whether or not the child
  // started.
  for (const HANDLE h : {in, out, err}) {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
  if (!started) {
    // 127 is the code used when the program cannot be started.
    result.ExitCode = 127;
    return result;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  result.ExitCode = static_cast<int>(code);
  result.Out = ReadFile(outPath);
  result.Err = ReadFile(errPath);
  return result;
}

}  // namespace ondrill::test
