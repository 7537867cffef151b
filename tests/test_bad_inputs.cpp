// What the game does with inputs that are broken on purpose: a save file it
// may not read, images that do not decode, text that is not UTF-8, a
// script that is a folder, an event log that cannot be written, a level
// that does not build. Each ends with a clear message, and a save is never
// lost.
#include <sys/stat.h>

#include <algorithm>

#include "bad_input_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD, what a bad byte becomes

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using BadInputs = BadInputFixture;

TEST_F(BadInputs, ASaveFileThatCannotBeReadIsReportedAndNeverSavedOver) {
  std::ifstream solution(std::string(GORVANTA_SOURCE_DIR) + "/levels/solutions/level1.txt");
  const struct {
    const char* file;
    std::string kept;
    const char* scene;
    std::string script;
    int failedSaves;
  } cases[] = {
      // Each tap on the music switch saves at once.
      {"defaults", "lastLevel=12\nmusicSettings=0\n", "settings", "500 tap 342 95\n1500 tap 280 95\n", 2},
      // The win saves the level's stars and score, then the progress.
      {"results", "level1Score=500\nlevel1Stars=1\nlevel7Stars=3\n", "level1",
       std::string(std::istreambuf_iterator<char>(solution), {}), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove_all(dir_ / "data");
    const std::string file = write(std::string("data/") + c.file, c.kept);
    ::chmod(file.c_str(), 0);
    const std::string script = write("s.txt", c.script);
    auto run = runGame({"--scene", c.scene, "--script", script, "--events", path("data/events.jsonl")}, true);
    ASSERT_NE(run.status, 126) << "could not give up root's power over file modes";
    EXPECT_EQ(run.status, 0) << run.output;
    auto console = consoleTexts("data/events.jsonl");
    const std::string err = "err " + file + ": Permission denied";
    EXPECT_NE(std::find(console.begin(), console.end(), err), console.end()) << run.output;
    EXPECT_EQ(std::count(console.begin(), console.end(), "Error occurred"), c.failedSaves) << run.output;
    std::vector<bool> saves;  // of the unreadable file
    for (const auto& e : events("data/events.jsonl"))
      if (e["event"] == "save" && e["file"] == c.file) saves.push_back(e["ok"]);
    EXPECT_EQ(saves, std::vector<bool>(c.failedSaves, false));
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(read(std::string("data/") + c.file), c.kept);
    EXPECT_FALSE(fs::exists(file + ".saving"));
  }
}

TEST_F(BadInputs, AnImageThatDoesNotDecodeIsFatalAndNamesTheFile) {
  const fs::path assets = GORVANTA_ASSET_DIR;
  std::ifstream in(assets / "main_menu_iphone.png", std::ios::binary);
  const std::string real{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GT(real.size(), 1000u);
  // A PNG header that claims 30000 x 30000 pixels, and nothing after it.
  std::string huge = real.substr(0, 33);
  const char side[4] = {0, 0, 0x75, 0x30};
  huge.replace(16, 4, side, 4);
  huge.replace(20, 4, side, 4);
  std::string damaged = real;
  for (size_t i = real.size() / 3; i < real.size() / 3 + 64; ++i) damaged[i] = static_cast<char>(~damaged[i]);
  const struct {
    const char* what;
    std::string content;
    fs::perms mode;
    const char* says;
  } cases[] = {
      {"empty", "", fs::perms::owner_read, "the file is empty"},
      {"garbage", "this is no picture at all, only some words", fs::perms::owner_read, "not a PNG file"},
      {"truncated", real.substr(0, real.size() / 2), fs::perms::owner_read, "it does not decode"},
      {"damaged", damaged, fs::perms::owner_read, "it does not decode"},
      {"huge", huge, fs::perms::owner_read, "it declares 30000 x 30000 pixels; at most 4096 x 4096 are allowed"},
      {"unreadable", real, fs::perms::none, "Permission denied"},
  };
  // Every asset but the main menu's background, which the first screen shows.
  fs::create_directories(dir_ / "assets");
  for (const auto& e : fs::directory_iterator(assets))
    if (e.path().filename() != "main_menu_iphone.png")
      fs::create_symlink(e.path(), dir_ / "assets" / e.path().filename());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string image = write("assets/main_menu_iphone.png", c.content);
    fs::permissions(image, c.mode);
    auto run = runGame({"--assets", path("assets"), "--until", "100"}, true);
    fs::permissions(image, fs::perms::owner_all);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(contains(run.output, "gorvanta: fatal: cannot load the image " + image + ": " + c.says)) << run.output;
  }
}

TEST_F(BadInputs, TextThatIsNotUtf8ReachesTheEventLogReplaced) {
  // The screenshot cannot be written, and its console line names it.
  const std::string shot = path("nofolder/shot\xff\xfe.png");
  const std::string script = write("s.txt", "100 screenshot " + shot + "\n");
  auto run = runGame({"--script", script, "--events", path("events.jsonl"), "--assets", GORVANTA_ASSET_DIR});
  EXPECT_EQ(run.status, 0) << run.output;
  auto console = consoleTexts("events.jsonl");
  ASSERT_EQ(console.size(), 1u) << run.output;
  EXPECT_TRUE(contains(console[0], "shot" + std::string(kReplacement) + kReplacement + ".png")) << console[0];
  EXPECT_EQ(events("events.jsonl").back()["event"], "end");
}

TEST_F(BadInputs, ALevelThatDoesNotBuildEndsAHeadlessRunWithTheReason) {
  const std::string assets = assetsWithOwnData();
  // A parse error quotes the file's text, here bytes that are not UTF-8.
  writeGameData("levels/level3.json", "{\"level\": 3, \"theme\": \xff\xfe}");
  auto run = runGame({"--assets", assets, "--scene", "level3", "--events", path("events.jsonl")});
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(contains(run.output, "error: scene level3 failed: ")) << run.output;
  EXPECT_TRUE(contains(run.output, "level3.json")) << run.output;
  EXPECT_TRUE(contains(run.output, "gorvanta: fatal: the scene level3 could not be built")) << run.output;
  auto console = consoleTexts("events.jsonl");
  ASSERT_FALSE(console.empty());
  EXPECT_TRUE(contains(console[0], "error: scene level3 failed: ")) << console[0];

  // Only the level asked for fails: the others still play.
  EXPECT_EQ(runGame({"--assets", assets, "--scene", "level2", "--until", "100"}).status, 0);
}

TEST_F(BadInputs, AScriptOrEventLogThatCannotBeUsedEndsTheRunWithAMessage) {
  fs::create_directories(dir_ / "folder");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string says;
  } cases[] = {
      {{"--script", path("folder")}, 2, "gorvanta: cannot read the script " + path("folder") + ": it is a folder"},
      {{"--script", path("none.txt")},
       2,
       "gorvanta: cannot read the script " + path("none.txt") + ": No such file or directory"},
      {{"--events", "/dev/full", "--until", "100"},
       1,
       "gorvanta: fatal: cannot write the event log /dev/full: No space left on device"},
      {{"--events", path("folder")}, 1, "gorvanta: fatal: cannot write the event log " + path("folder")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    auto run = runGame(c.args);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_TRUE(contains(run.output, c.says)) << run.output;
  }
}

}  // namespace
