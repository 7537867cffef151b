#include "worker_pool.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>

#include "session_player.h"

namespace solver {

namespace fs = std::filesystem;

// Requests and answers are single lines. A request is "<l|p> n a1 p1 ... an
// pn" (l: answer with the whole event log, p: with the playout); an answer
// is the byte length of the text that follows it.
struct WorkerPool::Worker {
  pid_t pid = -1;
  FILE* to = nullptr;
  FILE* from = nullptr;
  bool alive = true;
};

namespace {

std::string encode(const Playout& p) {
  std::ostringstream s;
  s << p.won << ' ' << p.score << ' ' << p.figuresLeft << ' ' << p.fencesStanding << ' ' << p.piecesMoved << ' '
    << p.nearestMissPx << ' ' << p.shotsFired;
  return s.str();
}

Playout decode(const std::string& text) {
  Playout p;
  std::istringstream s(text);
  int won = 0;
  if (s >> won >> p.score >> p.figuresLeft >> p.fencesStanding >> p.piecesMoved >> p.nearestMissPx >> p.shotsFired) {
    p.won = won != 0;
    return p;
  }
  return Playout{};
}

// Returns false at end of file too, which is how a worker learns that the pool is closing.
bool readRequest(FILE* in, char& kind, std::vector<Shot>& shots) {
  int n = 0;
  if (std::fscanf(in, " %c %d", &kind, &n) != 2 || n < 0) return false;
  shots.assign(static_cast<size_t>(n), Shot{});
  for (Shot& s : shots)
    if (std::fscanf(in, "%lf %lf %lf %lf %lf %lf %lf", &s.angle, &s.power, &s.at, &s.wait, &s.tapAfter, &s.tapX,
                    &s.tapY) != 7)
      return false;
  return true;
}

void writeText(FILE* out, const std::string& text) {
  // The length goes first because an event log has line breaks of its own. Without the flush the
  // text could stay in the buffer while the pool waits for it.
  std::fprintf(out, "%zu\n", text.size());
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
}

[[noreturn]] void serve(int level, const fs::path& dir, int in, int out) {
  // The game's console lines would only clutter the solver's output.
  if (int null = ::open("/dev/null", O_WRONLY); null >= 0) ::dup2(null, STDERR_FILENO);
  FILE* requests = ::fdopen(in, "r");
  FILE* answers = ::fdopen(out, "w");
  {
    SessionPlayer player(level, dir);
    char kind = 0;
    std::vector<Shot> shots;
    while (readRequest(requests, kind, shots))
      writeText(answers, kind == 'l' ? player.play(shots) : encode(player.playout(shots)));
  }
  std::fflush(nullptr);
  ::_exit(0);
}

bool readText(FILE* in, std::string& text) {
  size_t n = 0;
  // Exactly one newline is taken here; a newline in the scanf format would also swallow white
  // space that starts the text.
  if (std::fscanf(in, "%zu", &n) != 1 || std::fgetc(in) != '\n') return false;
  text.resize(n);
  return std::fread(text.data(), 1, n, in) == n;
}

}  // namespace

WorkerPool::WorkerPool(int level, unsigned workers, const fs::path& workDir) : level_(level), work_(workDir) {
  // A worker that has died shows as a failed answer, not as a signal.
  std::signal(SIGPIPE, SIG_IGN);
  for (unsigned w = 0; w < std::max(1u, workers); ++w) {
    auto worker = spawn(w);
    if (!worker) break;
    workers_.push_back(std::move(worker));
  }
}

// Forked only while no thread of the pool runs.
std::unique_ptr<WorkerPool::Worker> WorkerPool::spawn(unsigned index) {
  std::fflush(nullptr);
  int down[2], up[2];
  if (::pipe(down) != 0) return nullptr;
  if (::pipe(up) != 0) {
    ::close(down[0]), ::close(down[1]);
    return nullptr;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(down[1]);
    ::close(up[0]);
    // Only this worker's own ends stay open in it.
    for (auto& other : workers_) {
      if (other->to) std::fclose(other->to);
      if (other->from) std::fclose(other->from);
    }
    serve(level_, work_ / ("worker" + std::to_string(index)), down[0], up[1]);
  }
  ::close(down[0]);
  ::close(up[1]);
  if (pid < 0) {
    ::close(down[1]), ::close(up[0]);
    return nullptr;
  }
  auto worker = std::make_unique<Worker>();
  worker->pid = pid;
  worker->to = ::fdopen(down[1], "w");
  worker->from = ::fdopen(up[0], "r");
  return worker;
}

void WorkerPool::end(Worker& w) {
  if (w.to) std::fclose(w.to);
  int status = 0;
  ::waitpid(w.pid, &status, 0);
  if (w.from) std::fclose(w.from);
  w.to = w.from = nullptr;
}

bool WorkerPool::replaceDead() {
  bool any = false;
  for (unsigned i = 0; i < workers_.size(); ++i) {
    if (workers_[i]->alive) continue;
    end(*workers_[i]);
    if (auto fresh = spawn(i)) {
      workers_[i] = std::move(fresh);
      any = true;
    }
  }
  return any;
}

WorkerPool::~WorkerPool() {
  for (auto& w : workers_)
    if (w->to) std::fclose(w->to), w->to = nullptr;
  for (auto& w : workers_) end(*w);
  std::error_code ec;
  fs::remove_all(work_, ec);
}

namespace {
void reportDeath(const std::vector<Shot>& shots) {
  std::string text;
  for (const Shot& s : shots)
    text += " [" + std::to_string(s.angle) + " " + std::to_string(s.power) + " wait " + std::to_string(s.wait) +
            " tap " + std::to_string(s.tapAfter) + "]";
  std::fprintf(stderr, "gorvanta-solver: a worker died playing%s; it counts as a failed run\n", text.c_str());
}
}  // namespace

// A worker that dies takes only the candidate it was playing with it: it is
// replaced, and the candidates no one had taken yet go to the workers left
// and the new ones.
std::vector<std::string> WorkerPool::ask(const std::vector<std::vector<Shot>>& candidates, bool wholeLog) {
  std::vector<std::string> answers(candidates.size());
  std::atomic<size_t> next{0};
  do {
    std::vector<std::thread> threads;
    for (auto& w : workers_) {
      if (!w->alive) continue;
      threads.emplace_back([&, worker = w.get()] {
        for (size_t i = next++; i < candidates.size(); i = next++) {
          std::fprintf(worker->to, "%c %zu", wholeLog ? 'l' : 'p', candidates[i].size());
          for (const Shot& s : candidates[i])
            std::fprintf(worker->to, " %.17g %.17g %.17g %.17g %.17g %.17g %.17g", s.angle, s.power, s.at, s.wait,
                         s.tapAfter, s.tapX, s.tapY);
          std::fputc('\n', worker->to);
          if (std::fflush(worker->to) != 0 || !readText(worker->from, answers[i])) {
            worker->alive = false;
            answers[i].clear();
            reportDeath(candidates[i]);
            return;
          }
        }
      });
    }
    for (auto& t : threads) t.join();
  } while (replaceDead() && next < candidates.size());
  return answers;
}

std::vector<Playout> WorkerPool::playAll(const std::vector<std::vector<Shot>>& candidates) {
  std::vector<Playout> out;
  for (const std::string& a : ask(candidates, false)) out.push_back(decode(a));
  return out;
}

std::vector<std::string> WorkerPool::eventLogs(const std::vector<std::vector<Shot>>& candidates) {
  return ask(candidates, true);
}

}  // namespace solver
