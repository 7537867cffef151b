// A level author's files as the game meets them: a copy of the assets and
// the level data, with level 3 or an outline file changed, tried with
// --assets and no rebuild. A fault ends the headless run with status 1 and
// a console line that names the file, the object, the field and, for a
// number, its range; nothing reaches the physics world that it would abort
// on.
#include <cmath>
#include <functional>
#include <string>

#include "bad_input_fixture.h"
#include "levels/reader/catalogue.h"

namespace {

using nlohmann::json;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A value nested `depth` lists deep.
std::string nested(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

// Fixture state is an assets folder made for the test and level 3 parsed from the game data. A
// test edits a copy of that JSON, writes it over the level's file and starts a run, so an edit has
// no effect until writeGameData has been called.
class LevelFiles : public BadInputFixture {
 protected:
  // The base SetUp comes first, then the assets copy, then the read of level 3. The parsed
  // document is therefore taken before any test has overwritten the file, and later cases can
  // still start from it.
  void SetUp() override {
    BadInputFixture::SetUp();
    assets_ = assetsWithOwnData();
    level3_ = json::parse(readGameData("levels/level3.json"));
  }
  // Level 3 as shipped, changed by the test.
  json level3() const { return level3_; }
  // The run goes straight to level 3 and ends at 1500, so anything a script asks for needs an
  // earlier time. With an empty script no --script option is passed at all.
  GameRun playLevel3(const std::string& script = "") {
    std::vector<std::string> args = {"--assets", assets_, "--scene", "level3", "--until", "1500"};
    if (!script.empty()) args.insert(args.end(), {"--script", write("s.txt", script)});
    return runGame(args);
  }
  std::string assets_;
  json level3_;
};

TEST_F(LevelFiles, AChangedLevelIsPlayedFromTheDataBesideTheAssets) {
  json doc = level3();
  doc["objects"][0]["at"] = json::array({200, 100});  // the figure, moved from x 356
  writeGameData("levels/level3.json", doc.dump());
  // The dump at 1400 falls before the run's end at 1500, and its file is read back once the game
  // has exited.
  auto run = playLevel3("1400 dump " + path("dump.json") + "\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const auto dump = json::parse(read("dump.json"));
  bool moved = false;
  // A std::function with its type written out, because the lambda calls itself by name and an auto
  // variable could not be used inside its own initializer.
  std::function<void(const json&)> walk = [&](const json& n) {
    // The image is compared first so that x is read from matching nodes alone; reading a missing
    // key of a const json is undefined. Starting with moved keeps an earlier match from being lost
    // on later nodes.
    moved = moved || (n.value("image", "") == "target.png" && std::abs(n["x"].get<double>() - 200) < 0.01);
    // A leaf has no children key and yields an empty array, which ends the recursion.
    for (const auto& c : n.value("children", json::array())) walk(c);
  };
  walk(dump["display"]);
  EXPECT_TRUE(moved) << "the figure stands where the changed file puts it";
}

// Each case holds the whole text of a level file and a part of the message it must produce.
// Messages count objects from 1, so an edit of objects[3] is reported as object 4.
TEST_F(LevelFiles, FaultsEndTheRunNamingTheFileTheFieldAndTheRange) {
  // Edits a fresh copy and returns its text, so the cases stay independent of each other.
  auto change = [&](auto edit) {
    json doc = level3();
    edit(doc);
    return doc.dump();
  };
  auto figureBody = [&](const char* key, double value) {
    return change([&](json& d) { d["objects"][0]["body"][key] = value; });
  };
  std::string deepMachinery = change([](json& d) {
    d["machinery"] = json::array({{{"kind", "pivot"}, {"deep", "DEEP"}}});
  });
  // The deep list is spliced in as text, since building it as json and dumping it would recurse
  // once per level. The 6 characters replaced are DEEP and its two quotes, which leaves a list
  // there and not a string.
  deepMachinery.replace(deepMachinery.find("\"DEEP\""), 6, nested(100000));
  const std::string figure = R"(level3.json: object 1: )";
  const std::string ground = R"(level3.json: object 4 ("ground"): )";
  const struct {
    const char* what;
    std::string file;
    std::string says;
  } cases[] = {
      {"a misspelt field", change([](json& d) { d["objects"][3]["rotaton"] = 10; }),
       ground + R"(field "rotaton": is unknown here (known: art, body, group, id, name, refPoint, rotation, size, )"
                R"(topLeft, type))"},
      {"a misspelt body field", change([](json& d) { d["objects"][0]["body"]["frction"] = 1; }),
       figure + R"(body: field "frction": is unknown here)"},
      {"a misspelt level field", change([](json& d) { d["theeme"] = "dusk"; }),
       R"(level3.json: field "theeme": is unknown here)"},
      {"a level number far too large", change([](json& d) { d["level"] = 1e10; }),
       R"(level3.json: field "level": must be a whole number from 1 to 9999)"},
      {"no target figure", change([](json& d) {
         // Erasing index 0 twice removes the first two objects, because the second moves up to
         // index 0 after the first erase.
         d["objects"].erase(0);
         d["objects"].erase(0);
       }),
       R"(level3.json: field "objects": a level needs at least one target figure)"},
      {"a static rectangle 1e30 wide", change([](json& d) {
         d["objects"][3]["size"] = json::array({1e30, 60});
       }),
       ground + R"(field "size": must be two numbers, each from 0 to 5000)"},
      {"a dynamic rectangle 1e20 wide", change([](json& d) {
         d["objects"][3]["size"] = json::array({1e20, 60});
         d["objects"][3]["body"] = {{"type", "dynamic"}};
       }),
       ground + R"(field "size": must be two numbers, each from 0 to 5000)"},
      {"a rectangle body without area", change([](json& d) {
         // A height of 1e-9 lies within the 0 to 5000 allowed for size, so this case gets past
         // that check and reaches the body's own minimum of 0.05 px.
         d["objects"][3]["size"] = json::array({1080, 1e-9});
       }),
       ground + R"(body: field "shape": a rectangle body needs an object at least 0.05 px wide and high)"},
      {"a place far away", change([](json& d) {
         d["objects"][3]["topLeft"] = json::array({-1e39, 242});
       }),
       ground + R"(field "topLeft": must be two numbers, each from -5000 to 5000)"},
      {"a circle of radius 1e39", change([](json& d) {
         // The circle is appended after the seven objects of the level, hence object 8 in the
         // message.
         d["objects"].push_back({{"type", "circle"}, {"radius", 1e39}, {"at", {100, 100}}, {"body", "terrain"}});
       }),
       R"(level3.json: object 8: field "radius": must be from 1 to 1000)"},
      {"a density of 1e39", figureBody("density", 1e39),
       figure + R"(body: field "density": must be from 0.0001 to 1000)"},
      {"a density of 1e-39", figureBody("density", 1e-39),
       figure + R"(body: field "density": must be from 0.0001 to 1000)"},
      {"a friction below 0", figureBody("friction", -1), figure + R"(body: field "friction": must be from 0 to 1000)"},
      {"a bounce above 1", figureBody("bounce", 5), figure + R"(body: field "bounce": must be from 0 to 1)"},
      {"a rotation of 1e300", change([](json& d) { d["objects"][3]["rotation"] = 1e300; }),
       ground + R"(field "rotation": must be from -3600 to 3600)"},
      {"100 dynamic boxes", change([](json& d) {
         // The expected 105 is these 100 boxes plus the 5 bodies the level already counts.
         for (int i = 0; i < 100; ++i)
           d["objects"].push_back(
               {{"type", "rect"}, {"topLeft", {200, 100}}, {"size", {10, 10}}, {"body", {{"type", "dynamic"}}}});
       }),
       R"(level3.json: field "objects": a level has at most 80 bodies, not 105)"},
      {"a body of 65 parts", change([](json& d) {
         d["objects"][0]["body"].erase("family");
         d["objects"][0]["body"]["outlines"] = json::array();
         // The same outline name is repeated 65 times, one over the limit: repeats count as parts
         // of their own.
         for (int i = 0; i < 65; ++i) d["objects"][0]["body"]["outlines"].push_back("pagri");
       }),
       figure + R"(body: field "outlines": a body has at most 64 parts, not 65)"},
      {"a pivot far away", change([](json& d) {
         // Both ends of the pivot get ids to refer to, so that its far away place is the fault
         // reported.
         d["objects"][0]["id"] = "figure";
         d["objects"][3]["id"] = "floor";
         d["machinery"] = json::array({{{"kind", "pivot"}, {"object", "figure"}, {"to", "floor"}, {"at", {1e9, 0}}}});
       }),
       R"(level3.json: machinery 1 ("pivot"): field "at": must be two numbers, each from -1000000 to 1000000)"},
      {"a machinery value nested 100,000 deep", deepMachinery, "level3.json: nested deeper than 32 levels"},
  };
  // The checks are EXPECTs, so one failing case does not hide the rest, and the printed output is
  // cut to 2000 characters.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeGameData("levels/level3.json", c.file);
    auto run = playLevel3();
    EXPECT_EQ(run.status, 1) << run.output.substr(0, 2000);
    EXPECT_TRUE(contains(run.output, "error: scene level3 failed: ")) << run.output.substr(0, 2000);
    EXPECT_TRUE(contains(run.output, c.says)) << run.output.substr(0, 2000);
  }

  // The file has to go before a folder can take its name. This comes after the loop because the
  // cases above write a file at that same path.
  std::filesystem::remove(dir_ / "game" / "data" / "levels" / "level3.json");
  std::filesystem::create_directory(dir_ / "game" / "data" / "levels" / "level3.json");
  auto run = playLevel3();
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(contains(run.output, path("game/data/levels/level3.json") + ": is a folder, not a file")) << run.output;
}

// Level 3 stays as it was here and the fault sits in an outline file beside it. The expected
// messages begin with that file's full path.
TEST_F(LevelFiles, OutlineFaultsEndTheRunNamingTheFileAndTheOutline) {
  const std::string outlines = path("game/data/outlines/extra.json");
  const struct {
    const char* what;
    std::string file;
    std::string says;
  } cases[] = {
      {"coordinates of 1e39", R"({"far": [[-1e39, -1, 1e39, -1, 1e39, 1, -1e39, 1]]})",
       outlines + R"(: outline "far" has a coordinate beyond 1000 px from its centre)"},
      {"coordinates of 1e200", R"({"far": [[-10, -1e200, 10, -1e200, 10, 1e200]]})",
       outlines + R"(: outline "far" has a coordinate beyond 1000 px from its centre)"},
      {"a misspelt field", R"({"part": {"names": ["a"], "outlnes": [[0, 0, 1, 0, 1, 1]]}})",
       outlines + R"(: family "part": field "outlnes" is unknown here (known: names, outlines))"},
      {"a list nested 100,000 deep", "{\"deep\": " + nested(100000) + "}", outlines + ": nested deeper than 32 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same extra.json, so a run meets one faulty outline file at a time.
    writeGameData("outlines/extra.json", c.file);
    auto run = playLevel3();
    EXPECT_EQ(run.status, 1) << run.output.substr(0, 2000);
    EXPECT_TRUE(contains(run.output, c.says)) << run.output.substr(0, 2000);
  }
}

}  // namespace
