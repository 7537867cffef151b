// Level files are checked as they load: a fault names the file, the object
// and the field, and a level that cannot be built gives way to the menu.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "levels/level_scene.h"
#include "levels/reader/catalogue.h"
#include "levels/reader/json_fields.h"
#include "levels/reader/level_data.h"

namespace {

// Wraps the objects in the smallest level document. The string is pasted between the list's
// brackets, so one case can pass several objects parted by commas, as the duplicate id and
// duplicate group cases do.
nlohmann::json world(const std::string& objects) {
  return nlohmann::json::parse(R"({"level": 1, "objects": [)" + objects + "]}");
}

TEST(LevelData, FaultsNameTheFileTheObjectAndTheField) {
  struct Case {
    const char* objects;
    // A part of the expected message, not the whole: the first case alone pins the file name and
    // the quoted object name, and the others pin just the words that set their fault apart.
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.objects);
    try {
      levels::parseLevel(world(c.objects), "w.json");
      // Reached only when parseLevel returns without throwing. An exception of another type is not
      // caught below and ends the whole test as failed.
      ADD_FAILURE() << "accepted";
    } catch (const levels::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(LevelData, EveryShippedLevelFileLoads) {
  for (int n = 1; n <= levels::kLevelCount; ++n) {
    // A number without a file is passed over, so the loop alone would also pass if no level file
    // were found.
    if (!std::filesystem::exists(levels::levelFilePath(n))) continue;
    SCOPED_TRACE(n);
    EXPECT_NO_THROW(levels::loadLevel(n));
  }
  // Level 1 is loaded with no check that it exists, so a wrong data path cannot let the test pass
  // with nothing loaded.
  EXPECT_NO_THROW(levels::loadLevel(1));
}

class BrokenLevel : public GameFixture {};

TEST_F(BrokenLevel, GivesWayToTheMainMenu) {
  start();
  runUntil(50);
  // The fault is raised inside the factory, while the engine enters the scene. parseLevel throws
  // first, so makeLevelScene and its catalogue row are never reached; they give the lambda its
  // return type.
  eng().scenes().add("broken", [] {
    auto data = levels::parseLevel(world(R"({"type": "blob"})"), "broken.json");
    return levels::makeLevelScene(levels::catalogueRow(1), data);
  });
  eng().scenes().gotoScene("broken");
  runUntil(100);
  auto scenes = events("scene");
  ASSERT_FALSE(scenes.empty());
  // The last scene event counts, since the start of the game may have logged others before it.
  EXPECT_EQ(scenes.back()["name"], "mainMenu");
  bool told = false;
  // Looks through all console events, as other lines may stand around the fault. The object has no
  // name, so its number is followed directly by a colon in the message.
  for (const auto& c : events("console"))
    told = told || c["text"].get<std::string>().find("broken.json: object 1") != std::string::npos;
  EXPECT_TRUE(told);
}

}  // namespace
