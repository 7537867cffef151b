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

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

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

TEST(KilledWhileSaving, DefaultsIsAlwaysOneWholeContent) {
  const fs::path dir = fs::temp_directory_path() / ("gorvanta-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "defaults", std::ios::binary) << withMusic('1');
  {
    std::ofstream script(dir / "taps.txt");
    for (int i = 0; i < 4000; ++i) script << 500 + 50 * i << ' ' << (i % 2 ? kMusicOn : kMusicOff) << '\n';
  }
  const std::set<std::string> whole = {withMusic('0'), withMusic('1')};
  const std::string data = (dir / "data").string(), script = (dir / "taps.txt").string();
  std::mt19937 rng(kSeed);
  // From before the first save to well into the run, which saves about
  // every half millisecond of wall time once the settings screen is up.
  std::uniform_int_distribution<int> delayUs(1000, 300000);
  int killed = 0, changed = 0;
  std::string last = withMusic('1');
  const int runs = kills();
  for (int run = 0; run < runs; ++run) {
    pid_t child = ::fork();
    if (child == 0) {
      const int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      ::execl(GORVANTA_BINARY, GORVANTA_BINARY, "--headless", "--scene", "settings", "--assets", GORVANTA_ASSET_DIR,
              "--data-dir", data.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killed;
    const std::string now = readFile(dir / "data" / "defaults");
    ASSERT_EQ(whole.count(now), 1u) << "after run " << run << ", \"defaults\" holds:\n" << now;
    if (now != last) ++changed;
    last = now;
  }
  std::printf("kills: %d runs, %d killed before their end, %d changed the file, 0 damaged\n", runs, killed, changed);
  EXPECT_GT(killed, runs * 9 / 10) << "the runs must end by the kill, not by themselves";
  EXPECT_GT(changed, runs / 10) << "the kills must fall among the saves";
  fs::remove_all(dir);
}

}  // namespace
