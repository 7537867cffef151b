// Reading and replacing the files the game shares with the world outside:
// saves, level data, scripts. A file read is a regular file of a bounded
// size, so that a FIFO, /dev/zero or a planted giant can neither hang the
// game nor fill its memory. A file written goes to a fresh temporary in
// the same folder, never through a link, and is renamed over the old one
// once it is complete on disk, so a failure or a kill leaves the old file.
// Defined here in full: the level reader, which links no engine, reads its
// files with it as the engine and the store do.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct FileText {
  std::optional<std::string> text;  // none when the file was refused or failed
  int error = 0;                    // the errno of a failure; 0 for a refusal
  std::string why;                  // why it was not read, as a message says it
};

namespace file_detail {

// The temporaries of a file are named "<file>.saving<...>": the plain
// ".saving" of earlier versions, and ".saving.<pid>.<n>" now.
inline constexpr const char* kSavingMark = ".saving";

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
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

inline FileText failed(int error) { return {std::nullopt, error, std::strerror(error)}; }
inline FileText tooLarge(size_t maxBytes) {
  return {std::nullopt, 0, "is larger than " + std::to_string(maxBytes) + " bytes"};
}

inline bool writeAll(int fd, const std::string& text) {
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
inline void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace file_detail

// The whole file when it is a regular file (a link to one is followed) of
// at most maxBytes; never waits on a FIFO or a device. A folder fails with
// EISDIR.
inline FileText readRegularFile(const std::string& path, size_t maxBytes) {
  using namespace file_detail;
  // Non-blocking, so that opening a FIFO with no writer returns at once.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return failed(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return failed(errno);
  if (S_ISDIR(st.st_mode)) return failed(EISDIR);
  if (!S_ISREG(st.st_mode)) return {std::nullopt, 0, "is not a regular file"};
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge(maxBytes);
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(errno);
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    // A file that grows while it is read is held to the same bound.
    if (text.size() > maxBytes) return tooLarge(maxBytes);
  }
  return {std::move(text), 0, {}};
}

// Holds the advisory lock of a folder while it lives: the game's processes
// take it before they read a file of the folder to change it, and while
// they replace one. Without a lock (a file system that has none) it is
// simply not held.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0)
      if (errno != EINTR) return;
    held_ = true;
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// The folder a path's file stands in ("." for a bare name).
inline std::string folderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

// Replaces the file with the text: a temporary of a name no other process
// uses, made anew (O_EXCL) and never through a link (O_NOFOLLOW), synced and
// renamed over the file; a link standing at the path is replaced, its
// target left alone. Every game writes its temporaries only while it holds
// the folder's lock, so under the lock, which the caller holds, any
// temporary of this file was left by a killed process and is removed
// first. Returns the cause of a failure, or nothing.
inline std::optional<std::string> replaceFileLocked(const std::string& path, const std::string& text,
                                                    const FolderLock& lock) {
  using namespace file_detail;
  namespace fs = std::filesystem;
  const std::string folder = folderOf(path);
  if (lock.held()) {
    const std::string prefix = fs::path(path).filename().string() + kSavingMark;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (entry.path().filename().string().compare(0, prefix.size(), prefix) == 0) fs::remove(entry.path(), ec);
  }
  static std::atomic<unsigned> made{0};
  const std::string temporary = path + kSavingMark + "." + std::to_string(::getpid()) + "." + std::to_string(made++);
  Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (fd.get() < 0) return std::string(std::strerror(errno));
  int error = 0;
  errno = 0;
  if (!writeAll(fd.get(), text) || ::fsync(fd.get()) != 0) error = errno ? errno : EIO;
  if (!fd.close() && !error) error = errno;
  if (!error && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temporary.c_str());
    return std::string(std::strerror(error));
  }
  syncFolder(folder);
  return std::nullopt;
}

// The same, taking the folder's lock for the time it writes.
inline std::optional<std::string> replaceFile(const std::string& path, const std::string& text) {
  FolderLock lock(folderOf(path));
  return replaceFileLocked(path, text, lock);
}

}  // namespace engine
