// Runs the asset generator as a child process to paint a level file's own
// pictures (or the card of a refused one) into a folder: spawned with an
// argument vector, never through a shell, its output kept in a file of the
// folder for the error message.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace app {

// The generator: beside the game binary, else in the build tree. Throws
// std::runtime_error saying where it was looked for when it is in neither.
std::string findPainter();

// A fresh folder of its own under the system's temporary folder.
std::string makePictureFolder();
// Removes the folder and what is in it; nothing when it is empty.
void removePictureFolder(const std::string& folder);

class PaintRun {
 public:
  // Starts the painter with args into folder (its output in folder/painter.log).
  PaintRun(const std::vector<std::string>& args, std::string folder);
  ~PaintRun();
  PaintRun(const PaintRun&) = delete;
  PaintRun& operator=(const PaintRun&) = delete;

  // Whether the painter has ended (without waiting).
  bool done();
  // Waits for it to end.
  void wait();
  // After done: empty when it painted, else why not (its own words).
  std::string failure() const;
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string spawnError_;
};

}  // namespace app
