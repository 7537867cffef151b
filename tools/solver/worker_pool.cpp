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
    while (readRequest(requests, kind, shots)) {
      // Only whole logs are compared with a game process's; a playout is
      // ranked, and its play may end once the last shot has come to rest.
      const std::string log =
          player.play(shots, kind == 'l' ? SessionPlayer::Ending::AtQuit : SessionPlayer::Ending::AtRest);
      writeText(answers, kind == 'l' ? log : encode(readPlayout(log, level)));
    }
  }
  std::fflush(nullptr);
  ::_exit(0);
}

bool readText(FILE* in, std::string& text) {
  size_t n = 0;
  if (std::fscanf(in, "%zu", &n) != 1 || std::fgetc(in) != '\n') return false;
  text.resize(n);
  return std::fread(text.data(), 1, n, in) == n;
}

}  // namespace

WorkerPool::WorkerPool(int level, unsigned workers, const fs::path& workDir) : level_(level), work_(workDir) {
  // A worker that has died shows as a failed answer, not as a signal.
  std::signal(SIGPIPE, SIG_IGN);
  std::fflush(nullptr);
  for (unsigned w = 0; w < std::max(1u, workers); ++w) {
    int down[2], up[2];
    if (::pipe(down) != 0) break;
    if (::pipe(up) != 0) {
      ::close(down[0]), ::close(down[1]);
      break;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(down[1]);
      ::close(up[0]);
      // Only this worker's own ends stay open in it.
      for (auto& other : workers_) {
        std::fclose(other->to);
        std::fclose(other->from);
      }
      serve(level, workDir / ("worker" + std::to_string(w)), down[0], up[1]);
    }
    ::close(down[0]);
    ::close(up[1]);
    if (pid < 0) {
      ::close(down[1]), ::close(up[0]);
      break;
    }
    auto worker = std::make_unique<Worker>();
    worker->pid = pid;
    worker->to = ::fdopen(down[1], "w");
    worker->from = ::fdopen(up[0], "r");
    workers_.push_back(std::move(worker));
  }
}

WorkerPool::~WorkerPool() {
  for (auto& w : workers_) std::fclose(w->to);
  for (auto& w : workers_) {
    int status = 0;
    ::waitpid(w->pid, &status, 0);
    std::fclose(w->from);
  }
  std::error_code ec;
  fs::remove_all(work_, ec);
}

std::vector<std::string> WorkerPool::ask(const std::vector<std::vector<Shot>>& candidates, bool wholeLog) {
  std::vector<std::string> answers(candidates.size());
  std::atomic<size_t> next{0};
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
          return;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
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
