// A level played from its own file, as an author plays it: gorvanta
// --level-file paints the file's pictures and plays it straight away, --watch
// rebuilds it when the file is saved and keeps the last good level through a
// bad save, and every fault of the file ends the run naming it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "bad_input_fixture.h"
#include "picture_compare.h"

namespace {

using nlohmann::json;

const std::string kFixture = std::string(GORVANTA_SOURCE_DIR) + "/tests/fixtures/level41.json";

class LevelFilePlay : public BadInputFixture {
 protected:
  json fixture() const {
    std::ifstream in(kFixture);
    return json::parse(in);
  }
  std::string writeLevel(const std::string& name, const json& doc) { return write(name, doc.dump(1)); }

  // The events of one kind, in order.
  std::vector<json> eventsOf(const std::string& log, const std::string& kind) const {
    std::vector<json> out;
    for (const auto& e : events(log))
      if (e.value("event", "") == kind) out.push_back(e);
    return out;
  }
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every node of the display tree that shows the picture, depth first.
void picturesNamed(const json& node, const std::string& image, std::vector<json>& found) {
  if (node.value("image", "") == image) found.push_back(node);
  if (node.contains("children"))
    for (const auto& c : node["children"]) picturesNamed(c, image, found);
}

std::vector<json> pictures(const json& state, const std::string& image) {
  std::vector<json> found;
  picturesNamed(state["display"], image, found);
  return found;
}

bool hasNodeNamed(const json& node, const std::string& name) {
  if (node.value("name", "") == name) return true;
  if (node.contains("children"))
    for (const auto& c : node["children"])
      if (hasNodeNamed(c, name)) return true;
  return false;
}

TEST_F(LevelFilePlay, TheFixtureLevelIsPlayedStraightAwayInItsOwnFrameWithItsPaintedPictures) {
  const std::string script = write("s.txt", "1500 screenshot " + path("a.png") + "\n1600 dump -\n");
  auto run = runGame({"--level-file", kFixture, "--script", script, "--events", path("events.jsonl")});
  ASSERT_EQ(run.status, 0) << run.output;

  const auto scenes = eventsOf("events.jsonl", "scene");
  ASSERT_EQ(scenes.size(), 1u) << "no menu before the level";
  EXPECT_EQ(scenes[0]["name"], "level41");
  const auto loads = eventsOf("events.jsonl", "levelFile");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]["action"], "load");
  EXPECT_EQ(loads[0]["level"], 41);
  EXPECT_EQ(loads[0]["file"], kFixture);

  const json state = eventsOf("events.jsonl", "dump").at(0)["state"];
  EXPECT_EQ(state["currentLevel"], 41);
  EXPECT_EQ(state["shotsLeft"], 3) << "the shots of the file's frame";
  EXPECT_EQ(pictures(state, "level41.png").size(), 1u);
  ASSERT_EQ(pictures(state, "level41Grass.png").size(), 1u);
  EXPECT_EQ(pictures(state, "level41Grass.png")[0]["y"], 240);
  ASSERT_EQ(pictures(state, "target.png").size(), 1u) << "the shared figure comes from the assets folder";
  EXPECT_EQ(pictures(state, "target.png")[0]["x"], 330);

  // The pictures are painted from the file when it is played: the same
  // file gives the same picture, another theme another sky.
  ASSERT_EQ(runGame({"--level-file", kFixture, "--script", write("s2.txt", "1500 screenshot " + path("b.png") + "\n")})
                .status,
            0);
  json snowy = fixture();
  snowy["theme"] = "snow";
  ASSERT_EQ(runGame({"--level-file", writeLevel("snowy.json", snowy), "--script",
                     write("s3.txt", "1500 screenshot " + path("c.png") + "\n")})
                .status,
            0);
  auto a = picture_compare::loadRgba(path("a.png")), b = picture_compare::loadRgba(path("b.png")),
       c = picture_compare::loadRgba(path("c.png"));
  ASSERT_TRUE(a && b && c);
  const picture_compare::Box sky{0, 40, 480, 120};
  EXPECT_EQ(picture_compare::differingShare(*a, *b, {0, 0, 480, 320}), 0);
  EXPECT_GT(picture_compare::differingShare(*a, *c, sky), 0.5);
}

// A copy of a level of the game, frame and all from the catalogue, plays
// under the number after the catalogue's last: a win of it is no win of the
// game's own level.
TEST_F(LevelFilePlay, ACopyOfAShippedLevelPlaysInItsRowUnderANumberOutsideTheCatalogue) {
  std::ifstream shipped(std::string(GORVANTA_SOURCE_DIR) + "/levels/data/level5.json");
  const std::string copy = writeLevel("five.json", json::parse(shipped));
  std::ifstream rows(std::string(GORVANTA_SOURCE_DIR) + "/levels/data/catalogue.json");
  const json catalogue = json::parse(rows);
  auto run =
      runGame({"--level-file", copy, "--script", write("s.txt", "1200 dump -\n"), "--events", path("events.jsonl")});
  ASSERT_EQ(run.status, 0) << run.output;
  const json state = eventsOf("events.jsonl", "dump").at(0)["state"];
  const int outside = static_cast<int>(catalogue.size()) + 1;
  EXPECT_EQ(state["scene"], "level" + std::to_string(outside));
  EXPECT_EQ(state["currentLevel"], outside);
  EXPECT_EQ(state["shotsLeft"], catalogue[4]["shots"]);
  EXPECT_EQ(pictures(state, "level" + std::to_string(outside) + ".png").size(), 1u);
}

TEST_F(LevelFilePlay, TheGeneratorPaintsTheLevelsBackgroundAndItsPaintedPicturesOnly) {
  const std::string painter = (std::filesystem::path(GORVANTA_BINARY).parent_path() / "gorvanta-assetgen").string();
  std::vector<std::string> argv = {painter, "--level-file", kFixture, "--out", path("art")};
  const pid_t child = ::fork();
  if (child == 0) {
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    ::execv(raw[0], raw.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path("art"))) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"level41.png", "level41@2x.png", "level41Grass.png", "level41Grass@2x.png"}));
  auto background = picture_compare::loadRgba(path("art/level41.png"));
  auto grass = picture_compare::loadRgba(path("art/level41Grass.png"));
  ASSERT_TRUE(background && grass);
  EXPECT_EQ(background->w, 480);
  EXPECT_EQ(background->h, 320);
  EXPECT_EQ(grass->w, 480);
  EXPECT_EQ(grass->h, 32);
}

TEST_F(LevelFilePlay, AFaultOfTheFileOrTheOptionsEndsTheRunSayingWhat) {
  int files = 0;
  auto changed = [&](const std::function<void(json&)>& edit) {
    json doc = fixture();
    edit(doc);
    return writeLevel("changed" + std::to_string(++files) + ".json", doc);
  };
  ASSERT_EQ(::mkfifo(path("pipe.json").c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {"a pipe, which would never end",
       {"--level-file", path("pipe.json")},
       "pipe.json: cannot be read: is not a regular file"},
      {"a file that does not parse", {"--level-file", write("cut.json", R"({"level": 41, "objects": [)")}, "cut.json"},
      {"a missing file", {"--level-file", path("nowhere.json")}, path("nowhere.json")},
      {"a frame field out of range",
       {"--level-file", changed([](json& d) { d["frame"]["shots"] = 100; })},
       R"(changed1.json: frame: field "shots": must be a whole number from 1 to 99)"},
      {"a spawn point far off the stage",
       {"--level-file", changed([](json& d) {
          d["frame"]["spawn"] = {50, 4000};
        })},
       R"(frame: field "spawn": must be)"},
      {"no frame for a level beyond the catalogue",
       {"--level-file", changed([](json& d) { d.erase("frame"); })},
       R"(level 41 is not in the catalogue (levels 1 to 40), so its file must give its frame)"},
      {"a picture nothing paints",
       {"--level-file", changed([](json& d) { d["objects"][1].erase("paint"); })},
       "the level shows level41Grass.png, which neither its \"paint\" nor the assets folder has"},
      {"a paint kind no painter has",
       {"--level-file", changed([](json& d) { d["objects"][1]["paint"]["kind"] = "marble"; })},
       R"(with "marble", which no painter draws)"},
      {"--watch without --level-file", {"--watch"}, "--watch watches the file of --level-file, and there is none"},
      {"--level-file and --scene", {"--level-file", kFixture, "--scene", "level2"}, "give one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = runGame(c.args);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_TRUE(contains(run.output, c.says)) << run.output;
  }
}

// A game running in the background, its output gathered when it ends.
class Background {
 public:
  explicit Background(std::vector<std::string> argv) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::alarm(60);
      std::vector<char*> raw;
      for (auto& a : argv) raw.push_back(a.data());
      raw.push_back(nullptr);
      ::execv(raw[0], raw.data());
      ::_exit(127);
    }
    started_ = std::chrono::steady_clock::now();
  }
  // Waits (a while at most) until the file holds a line with text in it, and
  // from then on counts the times sleepUntil is given.
  void startAtLine(const std::string& file, const std::string& text) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
      std::ifstream in(file);
      std::string line;
      while (std::getline(in, line))
        if (line.find(text) != std::string::npos) {
          started_ = std::chrono::steady_clock::now();
          return;
        }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  void sleepUntil(double seconds) const {
    std::this_thread::sleep_until(started_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                 std::chrono::duration<double>(seconds)));
  }
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  std::chrono::steady_clock::time_point started_;
};

// The file is saved three times while the level plays in real time: with a
// fault the reader finds, then with one the painter finds, each refused and
// shown while the last good level plays on, then mended with the figure
// moved, which rebuilds the level.
TEST_F(LevelFilePlay, WatchingRebuildsTheLevelOnASaveAndKeepsTheLastGoodOneThroughABadSave) {
  const std::string level = writeLevel("level.json", fixture());
  const std::string script =
      write("s.txt", "800 screenshot " + path("before.png") + "\n1100 shot -80 0.4\n3000 dump -\n3000 screenshot " +
                         path("refused.png") + "\n5600 dump -\n");
  Background game({GORVANTA_BINARY, "--headless", "--data-dir", path("data"), "--level-file", level, "--watch",
                   "--until", "6000", "--script", script, "--events", path("events.jsonl")});
  // The game paints the level before its clock starts, which takes longer on
  // a busy machine: the saves are timed from the level's start.
  game.startAtLine(path("events.jsonl"), R"("action":"load")");
  game.sleepUntil(1.0);
  write("level.json", R"({"level": 41, "objects": [{"type": "rect", "size": [5, 5]}]})");
  game.sleepUntil(2.0);
  json unpainted = fixture();
  unpainted["objects"][1]["paint"]["kind"] = "marble";
  writeLevel("level.json", unpainted);
  game.sleepUntil(3.6);
  json moved = fixture();
  moved["objects"][0]["at"] = {200, 229.5};
  writeLevel("level.json", moved);
  ASSERT_EQ(game.wait(), 0);

  const auto changes = eventsOf("events.jsonl", "levelFile");
  ASSERT_EQ(changes.size(), 4u) << "load, two refusals, reload";
  EXPECT_EQ(changes[0]["action"], "load");
  EXPECT_EQ(changes[1]["action"], "refused");
  EXPECT_TRUE(contains(changes[1]["error"], R"(level.json: object 1: field "topLeft": is missing)"))
      << changes[1]["error"];
  EXPECT_GT(changes[1]["t"].get<double>(), 800);
  EXPECT_LT(changes[1]["t"].get<double>(), 1900) << "a save is seen within a second";
  EXPECT_EQ(changes[2]["action"], "refused");
  EXPECT_TRUE(contains(changes[2]["error"], R"(with "marble", which no painter draws)")) << changes[2]["error"];
  EXPECT_GT(changes[2]["t"].get<double>(), 1800);
  EXPECT_LT(changes[2]["t"].get<double>(), 2900);
  EXPECT_EQ(changes[3]["action"], "reload");
  EXPECT_EQ(changes[3]["level"], 41);
  EXPECT_GT(changes[3]["t"].get<double>(), 3400);
  EXPECT_LT(changes[3]["t"].get<double>(), 4500);

  // The refusal left the level as it was, with its one shot fired, and its
  // reason over it; the mended file gave a fresh start.
  const auto dumps = eventsOf("events.jsonl", "dump");
  ASSERT_EQ(dumps.size(), 2u);
  const json& kept = dumps[0]["state"];
  EXPECT_EQ(kept["scene"], "level41");
  EXPECT_EQ(kept["shotsLeft"], 2);
  ASSERT_EQ(pictures(kept, "target.png").size(), 1u);
  EXPECT_NEAR(pictures(kept, "target.png")[0]["x"].get<double>(), 330, 2);
  EXPECT_TRUE(hasNodeNamed(kept["display"], "levelFileError"));
  auto before = picture_compare::loadRgba(path("before.png")), refused = picture_compare::loadRgba(path("refused.png"));
  ASSERT_TRUE(before && refused);
  EXPECT_GT(picture_compare::differingShare(*before, *refused, {60, 60, 360, 200}), 0.5) << "the card over the stage";
  const json& rebuilt = dumps[1]["state"];
  EXPECT_EQ(rebuilt["shotsLeft"], 3);
  ASSERT_EQ(pictures(rebuilt, "target.png").size(), 1u);
  EXPECT_NEAR(pictures(rebuilt, "target.png")[0]["x"].get<double>(), 200, 2);
  EXPECT_FALSE(hasNodeNamed(rebuilt["display"], "levelFileError"));

  // The level was entered once more, at the reload, and never left between.
  const auto scenes = eventsOf("events.jsonl", "scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1]["name"], "level41");
  EXPECT_NEAR(scenes[1]["t"].get<double>(), changes[3]["t"].get<double>(), 50);
}

}  // namespace
