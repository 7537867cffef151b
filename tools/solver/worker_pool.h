// Worker processes that each keep a SessionPlayer and play candidate after
// candidate, every one from a fresh start of the level. The pool is made
// before the process starts any thread of its own (its workers are forked).
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "playout.h"

namespace solver {

class WorkerPool {
 public:
  WorkerPool(int level, unsigned workers, const std::filesystem::path& workDir);
  // Ends and waits for every worker, and removes workDir.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // What came of each shot list, in order; spread over the workers. The
  // candidate a worker dies playing is a failed run, and the worker is
  // replaced.
  std::vector<Playout> playAll(const std::vector<std::vector<Shot>>& candidates);
  // The raw event logs, for checking the sessions against fresh processes.
  std::vector<std::string> eventLogs(const std::vector<std::vector<Shot>>& candidates);

 private:
  struct Worker;
  std::unique_ptr<Worker> spawn(unsigned index);
  void end(Worker& w);
  // Starts a new worker for every one that died; false when there was none
  // or none could be started.
  bool replaceDead();
  std::vector<std::string> ask(const std::vector<std::vector<Shot>>& candidates, bool wholeLog);

  int level_;
  std::filesystem::path work_;
  std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace solver
