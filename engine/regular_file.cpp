/*
 * Reads a file whole within a byte limit, and replaces one through a temporary that is renamed
 * over it. Both paths keep their descriptor in an owning object, so an early return still closes
 * it. The replacing path runs in a fixed order: clear leftovers if the folder lock is held, write,
 * sync, close, rename, sync the folder. Failures come back as values carrying the system's
 * message.
 */
#include "engine/regular_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The temporaries of a file are named "<file>.saving<...>": the plain
// ".saving" of earlier versions, and ".saving.<pid>.<n>" now.
constexpr const char* kSavingMark = ".saving";

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failed close is seen.
  bool close() {
    // Cleared before closing, so the destructor cannot close the same number again after it has
    // been reused.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

FileText refused(std::string why) { return {std::nullopt, 0, std::move(why)}; }
FileText failed(int error) { return {std::nullopt, error, std::strerror(error)}; }

// The process id separates processes and the atomic counter separates calls within one: the first
// call in process 412 for "a.json" gives "a.json.saving.412.0".
std::string temporaryName(const std::string& path) {
  static std::atomic<unsigned> made{0};
  return path + kSavingMark + "." + std::to_string(::getpid()) + "." + std::to_string(made++);
}

void removeStaleTemporaries(const std::string& path) {
  const fs::path file(path);
  const std::string prefix = file.filename().string() + kSavingMark;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folderOf(path), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0) fs::remove(entry.path(), ec);
  }
}

bool writeAll(int fd, const std::string& text) {
  // A write may take only part of the text: if 4096 of 10000 bytes go out, the next starts at 4096
  // with 5904 left. Empty text succeeds without a write.
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes a finished rename survive a power cut; a failure here loses
// nothing that was on disk before, so it is not reported.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileText readRegularFile(const std::string& path, size_t maxBytes) {
  // Non-blocking, so that opening a FIFO with no writer returns at once.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return failed(errno);
  struct stat st {};
  // Asks the open descriptor, not the path, so the checks hold for the very file that is read even
  // if the path is replaced meanwhile.
  if (::fstat(fd.get(), &st) != 0) return failed(errno);
  if (S_ISDIR(st.st_mode)) return failed(EISDIR);
  if (!S_ISREG(st.st_mode)) return refused("is not a regular file");
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    return refused("is larger than " + std::to_string(maxBytes) + " bytes");
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(errno);
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    // A file that grows while it is read is held to the same bound.
    if (text.size() > maxBytes) return refused("is larger than " + std::to_string(maxBytes) + " bytes");
  }
  return {std::move(text), 0, {}};
}

FolderLock::FolderLock(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) return;
  // Waits until any other holder lets go; a signal only restarts the wait.
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) return;
  }
  held_ = true;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

std::string folderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

std::optional<std::string> replaceFileLocked(const std::string& path, const std::string& text, const FolderLock& lock) {
  // Without the lock, a matching temporary could be one that another process is still writing.
  if (lock.held()) removeStaleTemporaries(path);
  const std::string temporary = temporaryName(path);
  Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (fd.get() < 0) return std::string(std::strerror(errno));
  // Synced before the rename, so that the final name never points to data not yet on disk.
  bool ok = writeAll(fd.get(), text) && ::fsync(fd.get()) == 0;
  // Saved at once, because the close and unlink below may overwrite errno.
  int error = errno;
  if (!fd.close() && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return std::string(std::strerror(error));
  }
  syncFolder(folderOf(path));
  return std::nullopt;
}

std::optional<std::string> replaceFile(const std::string& path, const std::string& text) {
  // Held until the return, past the rename. A caller already holding this folder's lock must use
  // replaceFileLocked, since a second flock through a new descriptor would wait on the first
  // forever.
  FolderLock lock(folderOf(path));
  return replaceFileLocked(path, text, lock);
}

}  // namespace engine
