// Several games at once on one data folder, as a player who starts the game
// twice has them: each wins its own level, and no win may be lost, nor the
// furthest level reached go back, whatever order their saves fall in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kGames = 5;  // levels 1 to 5, each won by one game
constexpr int kRounds = 6;
// The lower levels win later, so a game that read the progress before a
// higher level was won saves after it: each solution is delayed to end
// this much after the next level's.
constexpr double kDelayPerLevelMs = 2500;

std::map<std::string, std::string> readKeys(const fs::path& file) {
  std::ifstream in(file);
  std::map<std::string, std::string> keys;
  for (std::string line; std::getline(in, line);) {
    auto eq = line.find('=');
    if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

struct Line {
  double t;
  std::string rest;
};

// The level's stored solution, its comments left out.
std::vector<Line> solution(int level) {
  std::ifstream in(std::string(GORVANTA_SOURCE_DIR) + "/levels/solutions/level" + std::to_string(level) + ".txt");
  std::vector<Line> lines;
  for (std::string text; std::getline(in, text);) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream words(text);
    Line line{};
    words >> line.t;
    std::getline(words, line.rest);
    lines.push_back(line);
  }
  return lines;
}

// The solution with every line later by the delay: the level stands at
// rest until its first shot.
std::string delayed(const std::vector<Line>& lines, double delayMs) {
  std::ostringstream out;
  for (const Line& line : lines) out << line.t + delayMs << line.rest << '\n';
  return out.str();
}

pid_t startGame(const fs::path& data, int level, const fs::path& script) {
  pid_t child = ::fork();
  if (child == 0) {
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    const std::string scene = "level" + std::to_string(level);
    ::execl(GORVANTA_BINARY, GORVANTA_BINARY, "--headless", "--scene", scene.c_str(), "--assets", GORVANTA_ASSET_DIR,
            "--data-dir", data.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

class TwoGames : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("gorvanta-two-games-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::vector<std::vector<Line>> solutions;
    double longest = 0;
    for (int level = 1; level <= kGames; ++level) {
      solutions.push_back(solution(level));
      ASSERT_FALSE(solutions.back().empty());
      longest = std::max(longest, solutions.back().back().t);
    }
    for (int level = 1; level <= kGames; ++level) {
      const auto& lines = solutions[level - 1];
      std::ofstream(script(level)) << delayed(lines, longest - lines.back().t + (kGames - level) * kDelayPerLevelMs);
    }
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path script(int level) const { return dir_ / ("level" + std::to_string(level) + ".txt"); }
  fs::path dir_;
};

TEST_F(TwoGames, GamesOnOneFolderKeepEveryWinAndTheFurthestLevel) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path data = dir_ / ("data" + std::to_string(round));
    fs::create_directories(data);
    std::ofstream(data / "defaults") << "lastLevel=1\nmusicSettings=0\n";
    std::vector<pid_t> games;
    for (int level = 1; level <= kGames; ++level) games.push_back(startGame(data, level, script(level)));
    for (pid_t game : games) {
      int status = 0;
      ::waitpid(game, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto results = readKeys(data / "results");
    for (int level = 1; level <= kGames; ++level)
      EXPECT_EQ(results.count("level" + std::to_string(level) + "Stars"), 1u) << "level " << level << "'s win is lost";
    const auto defaults = readKeys(data / "defaults");
    EXPECT_EQ(defaults.at("lastLevel"), std::to_string(kGames + 1));
    EXPECT_EQ(defaults.at("musicSettings"), "0") << "a setting no game changed stays";
    for (const auto& entry : fs::directory_iterator(data)) {
      const std::string name = entry.path().filename().string();
      // The game's own files, and no temporary of theirs.
      EXPECT_TRUE(name == "defaults" || name == "results" || name == "hints") << "left behind: " << name;
    }
  }
}

}  // namespace
