// Level files are checked as they load: a fault names the file, the object
// and the field, and a level that cannot be built gives way to the menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game_fixture.h"
#include "levels/level_scene.h"
#include "levels/reader/catalogue.h"
#include "levels/reader/data_files.h"
#include "levels/reader/json_fields.h"
#include "levels/reader/level_data.h"
#include "levels/reader/level_file.h"

namespace {

// Takes the text of the object list, entries separated by commas, and wraps it as level 1. Text
// that is not valid JSON throws here, before the level reader sees it.
nlohmann::json world(const std::string& objects) {
  return nlohmann::json::parse(R"({"level": 1, "objects": [)" + objects + "]}");
}

// Each entry holds one fault and a piece of the message it must cause. Most pieces leave out the
// file name; the first spells the message from "w.json" on, with the object's number, counted from
// 1, and its name in brackets.
TEST(LevelData, FaultsNameTheFileTheObjectAndTheField) {
  struct Case {
    const char* objects;
    const char* says;
  } cases[] = {
      {R"({"type": "rect", "name": "ground", "topLeft": [0, 0]})",
       R"(w.json: object 1 ("ground"): field "size": is missing)"},
      {R"({"type": "image", "file": "a.png", "size": [1, 2, 3], "at": [0, 0]})",
       R"(object 1: field "size": must be two numbers)"},
      {R"({"type": "circle", "radius": -4, "at": [0, 0]})", R"(field "radius": must be from 1 to 1000)"},
      {R"({"type": "blob"})", R"(field "type": must be image, rect, circle, anchor or group)"},
      {R"({"type": "anchor", "at": [0, 0], "body": {"family": "noSuchShape"}})",
       R"(field "family": no outline family named "noSuchShape")"},
      {R"({"type": "anchor", "at": [0, 0]})", R"(field "body": an anchor carries a body)"},
      {R"({"type": "rect", "topLeft": [0, 0], "size": [5, 5], "body": {"type": "floating"}})",
       R"(body: field "type": must be static)"},
      {R"({"type": "rect", "topLeft": [0, 0], "size": [5, 5], "body": {"density": 0}})",
       R"(field "density": must be from 0.0001 to 1000)"},
      {R"({"type": "rect", "topLeft": [0, 0], "size": [5, 5], "id": "a"}, {"type": "circle", "radius": 1, "at": [0, 0], "id": "a"})",
       R"(the id "a" is given twice)"},
      {R"({"type": "rect", "topLeft": [0, 0], "size": [5, 5], "body": {"angularVelocity": 90}})",
       R"(field "angularVelocity": only a kinematic body turns at a set speed)"},
      {R"({"type": "rect", "topLeft": [0, 0], "size": [5, 5], "refPoint": "top"})",
       R"(field "refPoint": must be center or bottomCenter)"},
      {R"({"type": "group", "group": "targets"}, {"type": "group", "group": "targets"})",
       R"(group "targets" is placed twice)"},
      {R"({"type": "group", "group": "boxes"})", R"(group "boxes" has no members)"},
      {R"({"type": "rect", "topLeft": [0, 0], "size": [5, 5], "body": "bedrock"})",
       R"(field "body": no body preset named "bedrock")"},
      {R"({"type": "rect", "topLeft": [0, 0], "size": [5, 5], "group": "loose boards"})",
       R"(field "group": must be a name of letters, digits and _)"},
      {R"({"type": "group", "group": "rubble"})", R"(group "rubble" has no members)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.objects);
    try {
      // Only the throw matters, so the result is dropped. Getting past this call means the fault
      // was accepted, which is recorded without ending the loop, so the remaining cases still run.
      levels::parseLevel(world(c.objects), "w.json");
      ADD_FAILURE() << "accepted";
    } catch (const levels::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// Any name makes a group; its members are drawn where its entry stands, or
// where the first of them stands when the file places it nowhere.
TEST(LevelData, AnyGroupNameIsDrawnWhereItsEntryStands) {
  // Five entries become six objects. "rubble_2" has no entry of its own, so a Group is put in at
  // index 1, just before its first member, and pushes the later ones down by one. "planks" has an
  // entry, so its Group stays last, at index 5, after its member at index 4.
  const auto d = levels::parseLevel(world(R"(
      {"type": "rect", "topLeft": [0, 0], "size": [5, 5]},
      {"type": "rect", "topLeft": [10, 0], "size": [5, 5], "group": "rubble_2"},
      {"type": "rect", "topLeft": [20, 0], "size": [5, 5], "group": "rubble_2"},
      {"type": "rect", "topLeft": [30, 0], "size": [5, 5], "group": "planks"},
      {"type": "group", "group": "planks"})"),
                                    "w.json");
  ASSERT_EQ(d.objects.size(), 6u);
  EXPECT_EQ(d.objects[1].type, levels::ObjectSpec::Type::Group);
  EXPECT_EQ(d.objects[1].group, "rubble_2");
  EXPECT_EQ(d.objects[2].group, "rubble_2");
  EXPECT_EQ(d.objects[4].group, "planks");
  EXPECT_EQ(d.objects[5].type, levels::ObjectSpec::Type::Group);
  EXPECT_EQ(d.objects[5].group, "planks");
}

// The frame is pasted in as raw JSON, so a case can also pass something that is not an object,
// such as "[2, 0]". The single rect belongs to no group, which parseLevel accepts but
// readLevelFile does not.
nlohmann::json framed(const std::string& frame) {
  return nlohmann::json::parse(R"({"level": 41, "frame": )" + frame +
                               R"(, "objects": [{"type": "rect", "topLeft": [0, 0], "size": [5, 5]}]})");
}

TEST(LevelData, AFrameInTheFileIsReadLikeACatalogueRow) {
  const auto d = levels::parseLevel(framed(R"({"shots": 4, "reverse": 1, "spawn": [400, 200], "arrow": [410, 190],
      "score": [450, 305], "shotsCounter": [395, 303], "timer": [240, 20]})"),
                                    "f.json");
  // The frame is optional and is dereferenced below, so the test must stop here if it is absent.
  ASSERT_TRUE(d.frame);
  // This number comes from the file's top-level "level"; a "level" inside the frame itself is
  // refused, as a case below shows.
  EXPECT_EQ(d.frame->level, 41);
  EXPECT_EQ(d.frame->shots, 4);
  EXPECT_EQ(d.frame->reverse, 1);
  EXPECT_EQ(d.frame->spawn.x, 400);
  EXPECT_EQ(d.frame->arrow.y, 190);
  // The gun and the timer may be left out of a frame: this one gives a timer but no gun, and the
  // gun stays empty rather than failing as a missing "spawn" does.
  EXPECT_FALSE(d.frame->gun);
  ASSERT_TRUE(d.frame->timer);
  EXPECT_EQ(d.frame->timer->x, 240);
  EXPECT_FALSE(levels::parseLevel(world(R"({"type": "rect", "topLeft": [0, 0], "size": [5, 5]})"), "w.json").frame);

  // The valid rest of a frame, without its shots, so that a case built on it has a single fault.
  // The case without it lacks several fields, and the message has to name "spawn".
  const char* row =
      R"("reverse": 0, "spawn": [50, 210], "arrow": [37, 187], "score": [450, 305], "shotsCounter": [395, 303])";
  struct Case {
    std::string frame;
    const char* says;
  } cases[] = {
      {std::string(R"({"shots": 0, )") + row + "}",
       R"(f.json: frame: field "shots": must be a whole number from 1 to 99)"},
      {std::string(R"({"shots": 2, "gun": [40, 5000], )") + row + "}", R"(frame: field "gun": must be)"},
      {std::string(R"({"shots": 2, "level": 3, )") + row + "}", R"(frame: field "level": is unknown here)"},
      {R"({"shots": 2, "reverse": 0})", R"(frame: field "spawn": is missing)"},
      {"[2, 0]", R"(f.json: field "frame": must be an object)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    try {
      levels::parseLevel(framed(c.frame), "f.json");
      ADD_FAILURE() << "accepted";
    } catch (const levels::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// Gives each test a scratch folder for catalogue and level files. The process id in its name keeps
// test processes running side by side out of each other's files.
class CatalogueFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("gorvanta-catalogue-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Replaces a file of the same name. The stream is a temporary that closes at the end of its
  // statement, so the content is on disk before the path is handed to a reader.
  std::string write(const std::string& name, const nlohmann::json& doc) {
    std::ofstream(dir_ / name) << doc.dump();
    return (dir_ / name).string();
  }
  std::filesystem::path dir_;
};

// The catalogue says how many levels there are: one row more is one level
// more, and a row out of its place is refused.
TEST_F(CatalogueFile, HoldsAsManyLevelsAsItHasRowsInOrder) {
  nlohmann::json rows = levels::readJsonFile(levels::dataPath("levels/catalogue.json"));
  ASSERT_EQ(static_cast<int>(rows.size()), levels::levelCount());
  nlohmann::json more = rows;
  // The extra row is a copy of the first, renumbered to follow the last: with 40 rows it becomes
  // level 41. Its shots, compared below, show that the added row was really read and not just
  // counted.
  more.push_back(rows[0]);
  more.back()["level"] = rows.size() + 1;
  EXPECT_EQ(levels::readCatalogue(write("more.json", more)).size(), rows.size() + 1);
  EXPECT_EQ(levels::readCatalogue(write("more.json", more)).back().shots, rows[0]["shots"].get<int>());

  // The row count stays the same and only the last number is one too high, so 40 rows would run 1
  // to 39 and then 41. The refusal is therefore about the order, not the size.
  nlohmann::json skipping = rows;
  skipping.back()["level"] = rows.size() + 1;
  EXPECT_THROW(levels::readCatalogue(write("skipping.json", skipping)), levels::DataError);
  EXPECT_THROW(levels::readCatalogue(write("empty.json", nlohmann::json::array())), levels::DataError);
}

// A file with a frame plays in it; without one it must be a level of the
// catalogue and plays in its row.
TEST_F(CatalogueFile, ALevelFileTakesItsFrameOrItsCatalogueRow) {
  nlohmann::json doc = framed(R"({"shots": 6, "reverse": 0, "spawn": [50, 210], "arrow": [37, 187],
      "score": [450, 305], "shotsCounter": [395, 303]})");
  // readLevelFile wants a member in "targets", so the framed rect is put there; taking the group
  // away at the end of this test makes the same file fail.
  doc["objects"][0]["group"] = "targets";
  EXPECT_EQ(levels::readLevelFile(write("framed.json", doc)).row.shots, 6);
  // Level 41 lies beyond the catalogue, yet the file loads because it brings its own frame.
  EXPECT_EQ(levels::readLevelFile(write("framed.json", doc)).row.level, 41);

  // With the frame gone the level number decides, and the row must be the one the catalogue has
  // for level 2.
  doc.erase("frame");
  doc["level"] = 2;
  const levels::LevelFile two = levels::readLevelFile(write("two.json", doc));
  EXPECT_EQ(two.row.shots, levels::catalogueRow(2).shots);
  EXPECT_EQ(two.row.spawn.y, levels::catalogueRow(2).spawn.y);

  doc["level"] = levels::levelCount() + 1;
  try {
    levels::readLevelFile(write("beyond.json", doc));
    ADD_FAILURE() << "accepted";
  } catch (const levels::DataError& e) {
    // The number is written out here while the file gets levelCount() + 1, so this text matches a
    // catalogue of exactly 40 levels and has to change along with its length.
    EXPECT_NE(std::string(e.what()).find(R"(beyond.json: field "frame": level 41 is not in the catalogue)"),
              std::string::npos)
        << e.what();
  }
  // Going back to a level in the catalogue leaves the missing group as the only reason to refuse
  // the file.
  doc["level"] = 2;
  doc["objects"][0].erase("group");
  EXPECT_THROW(levels::readLevelFile(write("nofigure.json", doc)), levels::DataError);
}

TEST(LevelData, EveryShippedLevelFileLoads) {
  for (int n = 1; n <= levels::levelCount(); ++n) {
    // A catalogue row may have no level file yet, so a missing one is passed over. Since the loop
    // would also pass with no files at all, level 1 is loaded unconditionally after it.
    if (!std::filesystem::exists(levels::levelFilePath(n))) continue;
    SCOPED_TRACE(n);
    EXPECT_NO_THROW(levels::loadLevel(n));
  }
  EXPECT_NO_THROW(levels::loadLevel(1));
}

class BrokenLevel : public GameFixture {};

TEST_F(BrokenLevel, GivesWayToTheMainMenu) {
  start();
  runUntil(50);
  // The data is parsed inside the scene's builder, so the fault is thrown while the engine builds
  // the scene and not in the test body. parseLevel throws on the unknown type "blob", so
  // makeLevelScene is not reached.
  eng().scenes().add("broken", [this] {
    auto data = levels::parseLevel(world(R"({"type": "blob"})"), "broken.json");
    return levels::makeLevelScene(eng(), levels::catalogueRow(1), data);
  });
  eng().scenes().gotoScene("broken");
  runUntil(100);
  // The last scene event tells where the game ended up; the failed scene must not be the one left
  // standing.
  auto scenes = events("scene");
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes.back()["name"], "mainMenu");
  // Falling back to the menu is not enough: some console line must also name the file and the
  // object at fault.
  bool told = false;
  for (const auto& c : events("console"))
    told = told || c["text"].get<std::string>().find("broken.json: object 1") != std::string::npos;
  EXPECT_TRUE(told);
}

}  // namespace
