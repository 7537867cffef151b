// What the solver's tests share: running the game and the solver as child
// processes (an argument vector, no shell between), and a game playing a
// solution file headless.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "session_player.h"

namespace solver_test {

// A path of this test process's own under the solver's scratch folder.
inline std::filesystem::path scratch(const std::string& suite, const std::string& what) {
  return solver::scratchRoot() / ("gorvanta-" + suite + "-" + std::to_string(::getpid()) + "-" + what);
}

// Runs a program with its arguments; its exit status and its standard output
// (with its standard error when asked; else that is dropped).
inline std::pair<int, std::string> runProgram(std::vector<std::string> argv, bool withErrors = false) {
  int out[2];
  if (::pipe(out) != 0) return {-1, ""};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    if (withErrors) {
      ::dup2(out[1], 2);
    } else if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) {
      ::dup2(null, 2);
    }
    ::close(out[0]);
    ::close(out[1]);
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    ::execv(raw[0], raw.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// The event log of the game playing a solution file of the level as it is,
// from a fresh save.
inline std::string playSolution(const std::string& suite, int level, const std::string& text) {
  const std::filesystem::path dir = scratch(suite, "replay");
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "solution.txt") << text;
  std::string log = runProgram({GORVANTA_BINARY, "--headless", "--scene", "level" + std::to_string(level), "--data-dir",
                                (dir / "data").string(), "--script", (dir / "solution.txt").string(), "--events", "-"})
                        .second;
  std::filesystem::remove_all(dir);
  return log;
}

}  // namespace solver_test
