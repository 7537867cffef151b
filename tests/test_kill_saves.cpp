// A game killed at any moment never leaves a damaged "defaults": the
// settings screen saves at every tap, the run is killed with SIGKILL at a
// random moment, and the file must then hold one whole content, the one
// before or after some save. Each run starts from what the last one left.
// GORVANTA_KILLS sets the number of runs (a few hundred by default).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultKills = 300;
constexpr uint32_t kSeed = 20261224;
// The music switch's OFF and ON taps, each saving at once.
constexpr const char* kMusicOff = "tap 280 95";
constexpr const char* kMusicOn = "tap 342 95";

std::string withMusic(char music) {
  return std::string("difficultyLevelSettings=1\nlastLevel=12\nmusicSettings=") + music + "\nsoundSettings=1\n";
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int kills() {
  const char* n = std::getenv("GORVANTA_KILLS");
  return n ? std::max(1, std::atoi(n)) : kDefaultKills;
}

// Starts a headless game on the documents folder; its output is dropped.
pid_t startGame(const fs::path& data, const std::string& scene, const std::string& script) {
  pid_t child = ::fork();
  if (child == 0) {
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    ::execl(GORVANTA_BINARY, GORVANTA_BINARY, "--headless", "--scene", scene.c_str(), "--assets", GORVANTA_ASSET_DIR,
            "--data-dir", data.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

// Kills the game after the delay; true when it was still running then.
bool killAfter(pid_t child, std::chrono::microseconds delay) {
  std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class KilledWhileSaving : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("gorvanta-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(KilledWhileSaving, DefaultsIsAlwaysOneWholeContent) {
  std::ofstream(dir_ / "data" / "defaults", std::ios::binary) << withMusic('1');
  {
    std::ofstream script(dir_ / "taps.txt");
    for (int i = 0; i < 4000; ++i) script << 500 + 50 * i << ' ' << (i % 2 ? kMusicOn : kMusicOff) << '\n';
  }
  const std::set<std::string> whole = {withMusic('0'), withMusic('1')};
  std::mt19937 rng(kSeed);
  // From before the first save to well into the run, which saves about
  // every half millisecond of wall time once the settings screen is up.
  std::uniform_int_distribution<int> delayUs(1000, 300000);
  int killed = 0, changed = 0;
  std::string last = withMusic('1');
  const int runs = kills();
  for (int run = 0; run < runs; ++run) {
    pid_t game = startGame(dir_ / "data", "settings", (dir_ / "taps.txt").string());
    if (killAfter(game, std::chrono::microseconds(delayUs(rng)))) ++killed;
    const std::string now = readFile(dir_ / "data" / "defaults");
    ASSERT_EQ(whole.count(now), 1u) << "after run " << run << ", \"defaults\" holds:\n" << now;
    // What a kill leaves of a save is removed by the next game's save.
    ASSERT_LE(std::distance(fs::directory_iterator(dir_ / "data"), fs::directory_iterator()), 2)
        << "temporaries pile up after run " << run;
    if (now != last) ++changed;
    last = now;
  }
  std::printf("kills: defaults: %d runs, %d killed before their end, %d changed the file, 0 damaged\n", runs, killed,
              changed);
  EXPECT_GT(killed, runs * 9 / 10) << "the runs must end by the kill, not by themselves";
  EXPECT_GT(changed, runs / 10) << "the kills must fall among the saves";
}

// A won level saves its stars and score to "results", then the progress to
// "defaults", both once; the kills fall anywhere in the run.
TEST_F(KilledWhileSaving, ResultsAndDefaultsAfterAWinAreEachOneWholeContent) {
  const std::string oldResults = "level5Score=100\nlevel5Stars=1\n";
  const std::string oldDefaults = "difficultyLevelSettings=1\nlastLevel=1\nmusicSettings=1\nsoundSettings=1\n";
  const fs::path data = dir_ / "data", results = data / "results", defaults = data / "defaults";
  const std::string solution = std::string(GORVANTA_SOURCE_DIR) + "/levels/solutions/level1.txt";
  auto reset = [&] {
    std::ofstream(results, std::ios::binary) << oldResults;
    std::ofstream(defaults, std::ios::binary) << oldDefaults;
  };
  // Whole runs: what the files hold after the win, and how long a run
  // takes (the middle of three, as other work on the machine may slow one).
  std::vector<long> walls;
  std::string newResults, newDefaults;
  for (int i = 0; i < 3; ++i) {
    reset();
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(startGame(data, "level1", solution), &status, 0);
    walls.push_back(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    newResults = readFile(results);
    newDefaults = readFile(defaults);
  }
  std::sort(walls.begin(), walls.end());
  ASSERT_NE(newResults, oldResults);
  ASSERT_NE(newDefaults, oldDefaults);

  std::mt19937 rng(kSeed);
  std::uniform_int_distribution<long> delayUs(0, walls[1]);
  int killed = 0, saved = 0;
  const int runs = kills();
  for (int run = 0; run < runs; ++run) {
    reset();
    if (killAfter(startGame(data, "level1", solution), std::chrono::microseconds(delayUs(rng)))) ++killed;
    const std::string r = readFile(results), d = readFile(defaults);
    ASSERT_TRUE(r == oldResults || r == newResults) << "after run " << run << ", \"results\" holds:\n" << r;
    ASSERT_TRUE(d == oldDefaults || d == newDefaults) << "after run " << run << ", \"defaults\" holds:\n" << d;
    if (r == newResults) ++saved;
  }
  std::printf("kills: results: %d runs, %d killed before their end, %d after the save, 0 damaged\n", runs, killed,
              saved);
  EXPECT_GT(killed, runs / 5) << "the kills must fall within the runs";
  EXPECT_GT(saved, 0);
}

}  // namespace
