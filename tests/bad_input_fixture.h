// Runs the game binary as a player or a tool would, on inputs that are
// broken on purpose, and reads back its exit status, its console output and
// its event log. A scratch folder can hold a copy of the assets and the
// level data with some files of the test's making.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

struct GameRun {
  int status = -1;     // the exit status, or -1 when the game died of a signal
  std::string output;  // standard output and standard error together
};

class BadInputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("gorvanta-bad-input-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "data");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return path(name);
  }
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs `binary --headless --data-dir DIR/data ARGS`. With filePermissions,
  // as root too: the game may then read and write only what the files'
  // modes allow it, as any other user. With a size limit, no file the game
  // writes may grow beyond it, as on a disk that is full.
  GameRun runGame(const std::vector<std::string>& args, bool filePermissions = false, long fileSizeLimit = -1) const {
    std::vector<std::string> argv = {GORVANTA_BINARY, "--headless", "--data-dir", path("data")};
    argv.insert(argv.end(), args.begin(), args.end());
    int out[2];
    if (::pipe(out) != 0) return {};
    pid_t child = ::fork();
    if (child == 0) {
      ::dup2(out[1], 1);
      ::dup2(out[1], 2);
      ::close(out[0]);
      ::close(out[1]);
      // Root's power over file modes is dropped from what the game may
      // ever hold, so that the program it becomes starts without it.
      if (filePermissions && ::geteuid() == 0 &&
          (::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
           ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0))
        ::_exit(126);
      if (fileSizeLimit >= 0) {
        // Ignored, a write beyond the limit fails as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
      }
      // A game that would never end is stopped, so that the test fails.
      if (deadlineSeconds_ > 0) ::alarm(deadlineSeconds_);
      std::vector<char*> raw;
      for (auto& a : argv) raw.push_back(a.data());
      raw.push_back(nullptr);
      ::execv(raw[0], raw.data());
      ::_exit(127);
    }
    ::close(out[1]);
    GameRun run;
    std::array<char, 4096> buffer{};
    for (ssize_t n; (n = ::read(out[0], buffer.data(), buffer.size())) > 0;) run.output.append(buffer.data(), n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  // A copy of the game's assets folder with its data folder beside it, as
  // a level author has it: every file leads to the built one, except those
  // the test writes itself. Returns the assets folder, for --assets.
  std::string assetsWithOwnData() {
    const std::filesystem::path built = GORVANTA_ASSET_DIR;
    linkEach(built, dir_ / "game" / "assets");
    linkEach(built.parent_path() / "data", dir_ / "game" / "data");
    return path("game/assets");
  }
  // Replaces one file of the data folder that assetsWithOwnData made.
  void writeGameData(const std::string& relative, const std::string& text) {
    std::filesystem::remove(dir_ / "game" / "data" / relative);
    write("game/data/" + relative, text);
  }
  std::string readGameData(const std::string& relative) const { return read("game/data/" + relative); }

  // Every line of the event log, each of which must be JSON.
  std::vector<nlohmann::json> events(const std::string& name) const {
    std::vector<nlohmann::json> out;
    std::istringstream in(read(name));
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
      out.push_back(j);
    }
    return out;
  }
  std::vector<std::string> consoleTexts(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& e : events(name))
      if (e.value("event", "") == "console") out.push_back(e["text"]);
    return out;
  }

  std::filesystem::path dir_;
  unsigned deadlineSeconds_ = 0;  // how long a run may take; 0: no end set
  static inline int counter_ = 0;

 private:
  static void linkEach(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    for (const auto& e : std::filesystem::recursive_directory_iterator(from)) {
      const auto at = to / std::filesystem::relative(e.path(), from);
      if (e.is_directory()) {
        std::filesystem::create_directories(at);
      } else {
        std::filesystem::create_symlink(e.path(), at);
      }
    }
  }
};
