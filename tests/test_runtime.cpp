// The headless command line as outside tools use it: exit codes, script
// errors naming their line, and the same script giving the same run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// What one run of the game leaves behind: its exit code and its standard output and error merged
// into one text.
struct Result {
  int status;
  std::string output;
};

// env: variable settings put before the command ("HOME=/x ").
Result runGame(const std::string& args, const std::string& env = "") {
  // popen hands this to the shell, so settings in env apply to this command alone and error
  // messages land in the captured text.
  std::string cmd = env + std::string(GORVANTA_BINARY) + " --assets " GORVANTA_ASSET_DIR " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  // Reads until the game closes its end of the pipe; a full pipe would otherwise block the game
  // while pclose waits for it.
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
  int status = pclose(p);
  // A run ended by a signal has no exit code and gives -1, which no expected status equals.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class Runtime : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, the counter the tests within
    // one process.
    dir_ = fs::temp_directory_path() / ("gorvanta-rt-" + std::to_string(::getpid()) + "-" + std::to_string(n_++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string file(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // game is started with the path.
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  }
  // A file that can't be opened reads as an empty string, not as a failure.
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string p(const std::string& name) { return (dir_ / name).string(); }
  fs::path dir_;
  // Static because gtest builds a new fixture object for each test; a plain member would start at
  // 0 every time.
  static inline int n_ = 0;
};

TEST_F(Runtime, BadScriptLinesEndTheRunNamingTheLine) {
  struct Case {
    const char* script;
    const char* says;
  } cases[] = {
      {"100 jump 1 2\n", "script line 1: unknown command 'jump'"},
      {"# comment\n\n100 tap 5\n", "script line 3: tap takes 2 numbers"},
      {"100 tap 5 x\n", "script line 1: 'x' is not a number"},
      {"200 tap 5 5\n100 tap 5 5\n", "script line 2: time goes backwards"},
      {"soon tap 5 5\n", "script line 1: 'soon' is not a time"},
      {"100 down 1.5 5 5\n", "script line 1: finger '1.5'"},
      {"100 screenshot\n", "script line 1: screenshot takes one file name"},
      {"100 key\n", "script line 1: key takes one key name"},
      {"100 key Escape\n200 key Hyper+Nope\n", "script line 2: 'Hyper+Nope' is not a key name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    auto r = runGame("--headless --data-dir " + p("data") + " --script " + file("bad.txt", c.script));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

TEST_F(Runtime, CommandLineErrorsAndVersion) {
  // The shell takes the redirection that follows as its own, so --until is the last argument and
  // lacks its value.
  EXPECT_EQ(runGame("--until").status, 2);
  EXPECT_EQ(runGame("--headless --scene level41").status, 2);
  EXPECT_EQ(runGame("--bogus").status, 2);
  auto v = runGame("--version");
  EXPECT_EQ(v.status, 0);
  // An exact match on the merged output, so a stray warning on standard error fails it too.
  EXPECT_EQ(v.output, "Gorvanta 1.01\n");
}

TEST_F(Runtime, MissingAssetIsFatalAndNamesTheFile) {
  // Put together by hand because runGame passes the real asset folder itself.
  std::string cmd = std::string(GORVANTA_BINARY) + " --headless --until 50 --data-dir " + p("data") + " --assets " +
                    p("empty") + " 2>&1";
  // The folder exists but is empty, so the error has to be about a file in it.
  fs::create_directories(dir_ / "empty");
  FILE* pipe = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf{};
  std::string out;
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;) out.append(buf.data(), n);
  int status = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(out.find("missing asset file"), std::string::npos) << out;
  EXPECT_NE(out.find("main_menu_music.mp3"), std::string::npos) << out;
}

// The end line carries the wall-clock time; everything else must match.
std::string withoutWallTime(const std::string& log) {
  std::istringstream in(log);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    // The ordered type keeps keys as logged, so a changed key order counts as a difference; a line
    // that isn't JSON throws and fails the test.
    auto j = nlohmann::ordered_json::parse(line);
    j.erase("wallMs");
    out += j.dump() + "\n";
  }
  return out;
}

TEST_F(Runtime, SameScriptSameRun) {
  std::string script = file("s.txt",
                            "1200 down 1 100 200\n1250 move 1 110 190\n1300 move 1 120 180\n1350 up 1 120 180\n"
                            "2500 tap 30 310\n2600 tap 180 225\n4000 dump " +
                                p("dump.json") + "\n");
  for (int run = 0; run < 2; ++run) {
    // Each run gets its own data folder, so nothing the first one saves can change the second.
    auto r = runGame("--headless --scene level1 --data-dir " + p("data" + std::to_string(run)) + " --script " + script +
                     " --events " + p("ev" + std::to_string(run) + ".jsonl"));
    ASSERT_EQ(r.status, 0) << r.output;
    // Both runs dump to the same path because they share the script. The rename throws if no dump
    // was written, so the comparison below can't pass on two missing files.
    fs::rename(dir_ / "dump.json", dir_ / ("dump" + std::to_string(run) + ".json"));
  }
  std::string first = read("ev0.jsonl");
  // Two empty logs would compare equal, so the first must hold something.
  EXPECT_GT(first.size(), 200u);
  EXPECT_EQ(withoutWallTime(first), withoutWallTime(read("ev1.jsonl")));
  EXPECT_EQ(read("dump0.json"), read("dump1.json"));
  // Finds where the last logged object starts and parses from there to the end of the log.
  auto end = nlohmann::json::parse(first.substr(first.rfind("{\"t\"")));
  EXPECT_EQ(end["event"], "end");
  // The last script line is at 4000 and no --until is given; the run is expected to end 100
  // virtual ms later.
  EXPECT_EQ(end["virtualMs"], 4100);
}

}  // namespace

namespace {

TEST_F(Runtime, HeadlessWithoutADataFolderNeverTouchesThePlayersSave) {
  // The per-user data folder and the temporary folders both point into the
  // test's folder, so whatever the run leaves behind shows there.
  const fs::path home = dir_ / "home", tmp = dir_ / "tmp";
  fs::create_directories(home);
  fs::create_directories(tmp);
  // Music off on the settings screen saves at once.
  const std::string script = file("tap.txt", "200 tap 280 95\n");
  // The trailing space separates the last setting from the program's path.
  const std::string env =
      "HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "share").string() + " TMPDIR=" + tmp.string() + " ";
  auto r = runGame("--headless --scene settings --events - --script " + script, env);
  EXPECT_EQ(r.status, 0) << r.output;
  // Proves that a save took place; without one, the untouched folder checked below would mean
  // nothing.
  EXPECT_NE(r.output.find("\"event\":\"save\",\"ok\":true"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(home / "share" / "Gorvanta")) << "wrote into the player's data folder";
  EXPECT_TRUE(fs::is_empty(tmp)) << "left its temporary folder behind";
}

}  // namespace
