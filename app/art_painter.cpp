/*
 * Finds the painter program, starts it as a child process with its output going to a log in the
 * picture folder, and turns its exit into an error text. A caller finds the program, makes a
 * folder, starts a PaintRun on it, then polls done() or blocks in wait() before asking failure().
 * The run reaps its child but leaves the folder, which the caller removes.
 */
#include "app/art_painter.h"

#include <fcntl.h>
#ifndef __EMSCRIPTEN__
#include <spawn.h>
#endif
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace app {

namespace fs = std::filesystem;

namespace {
constexpr const char* kPainterName = "gorvanta-assetgen";
constexpr const char* kLogName = "painter.log";
// The painter's words, as many as an error message can show.
constexpr size_t kMostLogBytes = 4000;

bool runnable(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}
}  // namespace

std::string findPainter() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  std::string looked;
  if (!ec) {
    // In the build tree it stands beside the game; installed, the game is
    // bin/gorvanta and the painter libexec/gorvanta/gorvanta-assetgen.
    for (const fs::path& p :
         {exe.parent_path() / kPainterName, exe.parent_path().parent_path() / "libexec" / "gorvanta" / kPainterName}) {
      if (runnable(p)) return p.string();
      looked += (looked.empty() ? "" : " or ") + p.string();
    }
  }
#ifdef GORVANTA_BUILD_PAINTER
  if (runnable(GORVANTA_BUILD_PAINTER)) return GORVANTA_BUILD_PAINTER;
  looked += (looked.empty() ? "" : " or ") + std::string(GORVANTA_BUILD_PAINTER);
#endif
  throw std::runtime_error("cannot paint the level's pictures: no " + std::string(kPainterName) + " at " + looked);
}

std::string makePictureFolder() {
  std::string pattern = (fs::temp_directory_path() / "gorvanta-level-XXXXXX").string();
  // mkdtemp rewrites the X's in place, so pattern holds the real folder name afterwards.
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a folder for the level's pictures: " + std::string(std::strerror(errno)));
  return pattern;
}

void removePictureFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing, which matters because folders
  // are also swept from a destructor at exit.
  fs::remove_all(folder, ec);
}

PaintRun::PaintRun(const std::vector<std::string>& args, std::string folder) : folder_(std::move(folder)) {
#ifdef __EMSCRIPTEN__
  spawnError_ = "a browser starts no painter for " + args[0];
#else
  std::vector<char*> argv;
  // The pointers borrow from args, which outlives the spawn call; args[0] must be a path, since
  // posix_spawn does not search PATH.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string log = (fs::path(folder_) / kLogName).string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in order: stdout must already be the log when stderr is made a copy of it.
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const int rc = ::posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawn returns the error number instead of setting errno. With pid_ at -1, done() and
  // wait() return at once and failure() gives spawnError_.
  if (rc != 0) {
    pid_ = -1;
    spawnError_ = "cannot start " + args[0] + ": " + std::strerror(rc);
  }
#endif
}

PaintRun::~PaintRun() {
  // Blocks until a child still running ends, so dropping a run early can stall the caller but
  // leaves no zombie.
  if (pid_ > 0 && !status_) wait();
}

bool PaintRun::done() {
  if (pid_ <= 0 || status_) return true;
  int status = 0;
  const pid_t got = ::waitpid(pid_, &status, WNOHANG);
  if (got == pid_) status_ = status;
  // -1 does not read as a normal exit with code 0, so failure() reports it.
  if (got < 0) status_ = -1;
  return status_.has_value();
}

void PaintRun::wait() {
  if (pid_ <= 0 || status_) return;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  status_ = status;
}

std::string PaintRun::failure() const {
  if (!spawnError_.empty()) return spawnError_;
  if (!status_) return "the painter has not finished";
  if (WIFEXITED(*status_) && WEXITSTATUS(*status_) == 0) return "";
  std::ifstream in(fs::path(folder_) / kLogName);
  std::string words((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (words.size() > kMostLogBytes) words.resize(kMostLogBytes);
  while (!words.empty() && (words.back() == '\n' || words.back() == ' ')) words.pop_back();
  if (words.empty()) words = WIFSIGNALED(*status_) ? "the painter was killed" : "the painter failed";
  return words;
}

}  // namespace app
