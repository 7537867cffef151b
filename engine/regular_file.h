// Reading and replacing the files the game shares with the world outside:
// saves, level data, scripts. A file read is a regular file of a bounded
// size, so that a FIFO, /dev/zero or a planted giant can neither hang the
// game nor fill its memory. A file written goes to a fresh temporary in
// the same folder, never through a link, and is renamed over the old one
// once it is complete on disk, so a failure or a kill leaves the old file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

struct FileText {
  std::optional<std::string> text;  // none when the file was refused or failed
  int error = 0;                    // the errno of a failure; 0 for a refusal
  std::string why;                  // why it was not read, as a message says it
};

// The whole file when it is a regular file (a link to one is followed) of
// at most maxBytes; never waits on a FIFO or a device. A folder fails with
// EISDIR.
FileText readRegularFile(const std::string& path, size_t maxBytes);

// Holds the advisory lock of a folder while it lives: the game's processes
// take it before they read a file of the folder to change it, and while
// they replace one. Without a lock (a file system that has none) it is
// simply not held.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// The folder a path's file stands in ("." for a bare name).
std::string folderOf(const std::string& path);

// Replaces the file with the text: a temporary of a name no other process
// uses, made anew (O_EXCL) and never through a link (O_NOFOLLOW), synced and
// renamed over the file; a link standing at the path is replaced, its
// target left alone. Under the folder's lock, which the caller holds, every
// game writes its temporaries only while it holds the lock too, so any
// temporary of this file found then was left by a killed process and is
// removed first. Returns the cause of a failure, or nothing.
std::optional<std::string> replaceFileLocked(const std::string& path, const std::string& text, const FolderLock& lock);
// The same, taking the folder's lock for the time it writes.
std::optional<std::string> replaceFile(const std::string& path, const std::string& text);

}  // namespace engine
