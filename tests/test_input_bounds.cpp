// Inputs with no end, or none soon: files that are no regular files or far
// too large, times beyond the longest run, levels that hold far too much.
// Each is refused at once with a message naming it; and what the game
// writes on a full disk is whole or not there at all.
#include <sys/stat.h>

#include <chrono>
#include <functional>

#include "bad_input_fixture.h"

namespace {

namespace fs = std::filesystem;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// How long a refusal may take at most, however large the input: far more
// than a start of the game takes on a loaded machine.
constexpr double kPromptMs = 10000;

class InputBounds : public BadInputFixture {
 protected:
  // Before the game bounded its inputs, these runs never ended, some of
  // them filling memory as they went: they are stopped well before.
  InputBounds() { deadlineSeconds_ = 15; }
  // Puts something other than a plain file at a path: a FIFO no one
  // writes, or a link to an endless device.
  static void fifo(const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }
  static void device(const std::string& at, const char* which) { fs::create_symlink(which, at); }
  static void giant(const std::string& at, size_t bytes) {
    std::ofstream{at};
    fs::resize_file(at, bytes);
  }
};

TEST_F(InputBounds, FilesWithoutAnEndAreRefusedAtOnceNamingThem) {
  const std::string assets = assetsWithOwnData();
  const std::string level = path("game/data/levels/level3.json");
  const std::string script = path("script.txt");
  // 300,000 empty objects in a file under the size limit.
  std::string manyObjects = "{\"level\": 3, \"objects\": [{}";
  for (int i = 1; i < 300000; ++i) manyObjects += ",{}";
  manyObjects += "]}";
  const struct Case {
    const char* what;
    std::function<void()> make;
    std::vector<std::string> args;
    int status;
    std::string says;
  } cases[] = {
      {"a level file that is a FIFO",
       [&] { fifo(level); },
       {"--scene", "level3"},
       1,
       level + ": cannot be read: is not a regular file"},
      {"a level file that leads to /dev/zero",
       [&] { device(level, "/dev/zero"); },
       {"--scene", "level3"},
       1,
       level + ": cannot be read: is not a regular file"},
      {"a level file of 2 MB",
       [&] { giant(level, 2 << 20); },
       {"--scene", "level3"},
       1,
       level + ": cannot be read: is larger than 1048576 bytes"},
      {"a level file of 300,000 objects",
       [&] { std::ofstream(level) << manyObjects; },
       {"--scene", "level3"},
       1,
       level + ": holds more than 50000 objects and lists"},
      {"a script that is a FIFO",
       [&] { fifo(script); },
       {"--script", script},
       2,
       "gorvanta: cannot read the script " + script + ": is not a regular file"},
      {"a script that leads to /dev/urandom",
       [&] { device(script, "/dev/urandom"); },
       {"--script", script},
       2,
       "gorvanta: cannot read the script " + script + ": is not a regular file"},
      {"a script of 17 MB",
       [&] { giant(script, 17 << 20); },
       {"--script", script},
       2,
       "gorvanta: cannot read the script " + script + ": is larger than 16777216 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(level);
    fs::remove(script);
    c.make();
    std::vector<std::string> args = {"--assets", assets, "--until", "100"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto started = std::chrono::steady_clock::now();
    auto run = runGame(args);
    const double tookMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_TRUE(contains(run.output, c.says)) << run.output;
    EXPECT_LT(tookMs, kPromptMs);
  }
}

TEST_F(InputBounds, TimesBeyondTheLongestRunAreRefused) {
  const std::string longest = "604800000 ms (seven days)";
  const struct Case {
    std::string script;  // empty: no script
    std::string until;
    std::string says;
  } cases[] = {
      {"", "1e300", "--until: '1e300' is beyond the longest run, " + longest},
      {"", "604800001", "--until: '604800001' is beyond the longest run, " + longest},
      {"0 tap 10 10\n1e300 tap 10 10\n", "", "script line 2: '1e300' is beyond the longest run, " + longest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> args;
    if (!c.script.empty()) args = {"--script", write("script.txt", c.script)};
    if (!c.until.empty()) args.insert(args.end(), {"--until", c.until});
    auto run = runGame(args);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_TRUE(contains(run.output, c.says)) << run.output;
  }
}

TEST_F(InputBounds, ScriptsAndScenesSayWhatTheyCannotDo) {
  const struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> args;
    int status;
    std::string says;     // empty: the run says nothing
    std::string saysNot;  // never in the output
  } cases[] = {
      {"a script that starts with a UTF-8 byte-order mark",
       "\xEF\xBB\xBF"
       "0 tap 10 10\n50 quit\n",
       {},
       0,
       "",
       "script line"},
      {"an empty scene name", "", {"--scene", ""}, 2, "--scene needs a scene name", ""},
      {"a dump into an event log the run does not keep",
       "50 dump -\n",
       {},
       0,
       "warning: dump - goes into the event log, and this run keeps none (--events)",
       ""},
      {"a dump into the event log", "50 dump -\n", {"--events", path("events.jsonl")}, 0, "", "warning"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    if (!c.script.empty()) args.insert(args.end(), {"--script", write("script.txt", c.script)});
    auto run = runGame(args);
    EXPECT_EQ(run.status, c.status) << run.output;
    if (!c.says.empty()) {
      EXPECT_TRUE(contains(run.output, c.says)) << run.output;
    }
    if (!c.saysNot.empty()) {
      EXPECT_FALSE(contains(run.output, c.saysNot)) << run.output;
    }
  }
}

// Level files that name what is not there to have: each is refused when the
// level is read, naming the file and the fault.
TEST_F(InputBounds, ALevelNamingWhatCannotBeIsRefused) {
  const std::string assets = assetsWithOwnData();
  using nlohmann::json;
  auto firstImage = [](json& doc) -> json& {
    for (auto& o : doc["objects"])
      if (o["type"] == "image") return o;
    throw std::runtime_error("no image");
  };
  const struct Case {
    const char* what;
    int level;
    std::function<void(json&)> change;
    std::string says;
  } cases[] = {
      {"an unknown theme", 3, [](json& d) { d["theme"] = "jungle"; }, "no theme \"jungle\""},
      {"a picture named from the root", 3, [&](json& d) { firstImage(d)["file"] = GORVANTA_ASSET_DIR "/target.png"; },
       "names a picture of the assets folder, not \"" GORVANTA_ASSET_DIR "/target.png\""},
      {"a picture climbing out of the assets", 3, [&](json& d) { firstImage(d)["file"] = "../assets/target.png"; },
       "names a picture of the assets folder, not \"../assets/target.png\""},
      {"one wheel as both wheels of a pair", 11,
       [](json& d) {
         for (auto& m : d["machinery"])
           if (m["kind"] == "wheelPair") m["lower"] = m["upper"];
       },
       "must be another wheel than \"upper\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = "levels/level" + std::to_string(c.level) + ".json";
    json doc = json::parse(std::ifstream(fs::path(GORVANTA_ASSET_DIR).parent_path() / "data" / file));
    c.change(doc);
    writeGameData(file, doc.dump());
    auto run = runGame({"--assets", assets, "--scene", "level" + std::to_string(c.level), "--until", "100"});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(contains(run.output, "level" + std::to_string(c.level) + ".json")) << run.output;
    EXPECT_TRUE(contains(run.output, c.says)) << run.output;
  }
}

// A name longer than the system takes names no file: the run ends with
// the missing picture named, as for any other missing one.
TEST_F(InputBounds, ANameTooLongForTheSystemIsAMissingFile) {
  const std::string assets = assetsWithOwnData();
  const std::string longName(300, 'a');
  nlohmann::json doc =
      nlohmann::json::parse(std::ifstream(fs::path(GORVANTA_ASSET_DIR).parent_path() / "data/levels/level3.json"));
  for (auto& o : doc["objects"])
    if (o["type"] == "image") {
      o["file"] = longName + ".png";
      break;
    }
  writeGameData("levels/level3.json", doc.dump());
  const struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {"a picture of the level",
       {"--assets", assets, "--scene", "level3"},
       "gorvanta: fatal: missing asset file " + assets + "/" + longName + ".png"},
      {"the assets folder", {"--assets", path(longName)}, "gorvanta: fatal: missing asset file " + path(longName)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--until", "100"});
    auto run = runGame(args);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(contains(run.output, c.says)) << run.output;
  }
}

// The game may write no file beyond 1 KB, as on a disk that is full: a
// screenshot or a dump fails with the cause and leaves no file behind, and
// what stood there before stays.
TEST_F(InputBounds, OnAFullDiskScreenshotsAndDumpsLeaveNoPartialFile) {
  fs::create_directories(dir_ / "out");
  const std::string shot = path("out/shot.png"), dump = path("out/state.json"), kept = path("out/kept.json");
  std::ofstream(kept) << "{}\n";
  const std::string script =
      write("script.txt", "50 screenshot " + shot + "\n50 dump " + dump + "\n50 dump " + kept + "\n100 quit\n");
  auto run = runGame({"--assets", GORVANTA_ASSET_DIR, "--script", script}, false, 1024);
  ASSERT_NE(run.status, 125) << "could not limit the size of files";
  EXPECT_EQ(run.status, 0) << run.output;
  for (const std::string& file : {shot, dump, kept})
    EXPECT_TRUE(contains(
        run.output,
        "warning: cannot write the " + std::string(file == shot ? "screenshot " : "dump ") + file + ": File too large"))
        << run.output;
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir_ / "out")) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"kept.json"});
  EXPECT_EQ(read("out/kept.json"), "{}\n");
}

}  // namespace
