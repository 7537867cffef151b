// The machinery pieces in worlds of a few bodies, before any level uses
// them: wheels that throw, a steered platform that carries, a pivot that
// survives its post, and the registry's load-time checks.
#include <gtest/gtest.h>

#include "levels/machinery/registry.h"
#include "levels/reader/json_fields.h"
#include "world_fixture.h"

namespace {

using world::json;
using world::ordered_json;

// Builds a kinematic circle of radius 16 centred on (x, y). A kinematic body is not pushed by what
// it touches, so the wheel stays in place, and its high friction lets the turning rim drag a
// pebble along.
json wheel(const std::string& id, double x, double y) {
  return {{"type", "circle"}, {"id", id},     {"name", "wheel"},
          {"at", {x, y}},     {"radius", 16}, {"body", {{"type", "kinematic"}, {"friction", 100}, {"bounce", 0.1}}}};
}

// Takes the object by value, so the caller's copy keeps its own id, and an id already present is
// replaced.
json withId(json o, const std::string& id) {
  o["id"] = id;
  return o;
}

// An id that is not in the dump gives NAN. EXPECT_LT, EXPECT_GT and EXPECT_NEAR all fail on NAN,
// so a vanished object shows up as a failed check and not as a crash on a null pointer. The field
// itself must exist, because operator[] on a const json cannot add it.
double numberAt(const ordered_json& dump, const std::string& id, const char* field) {
  const auto* n = display_query::withId(dump, id);
  return n ? (*n)[field].get<double>() : NAN;
}

class Machinery : public WorldFixture {};

TEST_F(Machinery, WheelPairThrowsWhatEntersItsGapToTheSideItNames) {
  for (const char* side : {"left", "right"}) {
    SCOPED_TRACE(side);
    // The upper wheel ends at y 200 + 16 = 216 and the lower one begins at 243 - 16 = 227, which
    // leaves a gap of 11. The pebble spans y 217.5 to 225.5, so it starts in the middle, 1.5 clear
    // of both rims.
    world::World w;
    w.add(world::figure(440, 50))
        .add(wheel("up", 240, 200))
        .add(wheel("down", 240, 243))
        .add(withId(world::rect("", 236, 217.5, 8, 8, world::dynamicBody(1)), "pebble"))
        .machine({{"kind", "wheelPair"}, {"upper", "up"}, {"lower", "down"}, {"speed", 2500}, {"throws", side}});
    enter(w);
    runUntil(400);
    auto d = dump();
    // Down is positive y and a positive turn is clockwise, so the upper wheel's lowest point moves
    // left when its av is positive. For "left" the sign is -1: the upper wheel must read 2500 and
    // the lower -2500, and the pebble must end below x 220. For "right" everything is mirrored,
    // with x above 260.
    const double sign = std::string(side) == "left" ? -1 : 1;
    EXPECT_GT(sign * (numberAt(d, "pebble", "x") - 240), 20) << "the pebble is thrown out of the gap";
    EXPECT_NEAR((*display_query::withId(d, "up"))["body"]["av"].get<double>(), -sign * 2500, 1e-3);
    EXPECT_NEAR((*display_query::withId(d, "down"))["body"]["av"].get<double>(), sign * 2500, 1e-3);
  }
}

// Builds a lift that starts on its second stop, since a top of 200 and a height of 10 put its
// centre at y 205. Its first move therefore goes up to 155, 50 pixels in 1000 ms. The crate spans
// y 180 to 200 and so rests on the lift from the start. The result is the whole level document,
// from which the tests take the objects and the machinery.
json platformWorld(const char* clock) {
  world::World w;
  w.add(world::figure(440, 50))
      .add(withId(world::rect("ground", 200, 200, 80, 10, {{"type", "kinematic"}, {"shape", "rect"}}), "lift"))
      .add(withId(world::rect("", 230, 180, 20, 20, world::dynamicBody(1, 1)), "crate"))
      .machine({{"kind", "shuttle"},
                {"object", "lift"},
                {"property", "y"},
                {"stops", {155, 205}},
                {"moveMs", 1000},
                {"everyMs", 3000},
                {"clock", clock}});
  return w.document();
}

TEST_F(Machinery, SteeredPlatformCarriesWhatRestsOnItAndMovesThroughItsVelocity) {
  world::World w;
  w.objects = platformWorld("plain")["objects"];
  w.machinery = platformWorld("plain")["machinery"];
  w.objects.erase(w.objects.end() - 1);  // the group entry comes back with the document
  enter(w);
  runUntil(500);
  auto mid = dump();
  EXPECT_LT(numberAt(mid, "lift", "y"), 200) << "rising";
  // The move averages -50 pixels a second, so -10 leaves room for easing at the ends. A lift that
  // was only set to new positions would show no such velocity.
  EXPECT_LT((*display_query::withId(mid, "lift"))["body"]["vy"].get<double>(), -10) << "moved by its velocity";
  runUntil(1500);
  auto top = dump();
  EXPECT_NEAR(numberAt(top, "lift", "y"), 155, 0.5);
  EXPECT_NEAR((*display_query::withId(top, "lift"))["body"]["vy"].get<double>(), 0, 1e-6) << "at rest at a stop";
  // The lift's centre is at 155 and its half height is 5, so its top is at 150; the crate's half
  // height of 10 puts its centre at 140.
  EXPECT_NEAR(numberAt(top, "crate", "y"), 155 - 5 - 10, 1.5) << "the crate rode up on it";
}

TEST_F(Machinery, PlainShuttleKeepsMovingUnderThePauseOverlayStandingStill) {
  world::World w;
  w.objects = platformWorld("plain")["objects"];
  w.objects.erase(w.objects.end() - 1);
  w.machinery = platformWorld("plain")["machinery"];
  enter(w);
  play("200 tap 30 305\n");  // the pause area
  runUntil(300);
  // Read only after the tap at 200 has paused the game, so the later difference is movement made
  // wholly under the overlay.
  const double before = numberAt(dump(), "lift", "y");
  runUntil(700);
  auto d = dump();
  // Stops the test if the pause never came, because the two checks below would then say nothing
  // about a paused world.
  ASSERT_TRUE(d["gamePaused"].get<bool>());
  EXPECT_LT(numberAt(d, "lift", "y"), before - 10) << "the plain clock runs on";
  // Together with the check above this tells two ways of moving apart: y has changed although the
  // body's velocity is zero.
  EXPECT_EQ((*display_query::withId(d, "lift"))["body"]["vy"].get<double>(), 0) << "a paused world moves nothing";
}

TEST_F(Machinery, ArmTurnedAboutItsLowerEndStrikesWhatStandsBesideItsTop) {
  world::World w;
  json arm = world::rect("", 236, 150, 8, 60, {{"type", "kinematic"}, {"shape", "rect"}});
  arm["refPoint"] = "bottomCenter";  // its bottom middle at (240, 210)
  // The pebble sits on the ledge at x 256 to 268, and the upright arm's right side is at 244, so
  // they touch only once the arm has swung clockwise. The arm can sweep across the ledge because
  // Box2D makes no contact between kinematic and static bodies.
  w.add(world::figure(440, 50))
      .add(withId(arm, "arm"))
      .add(world::rect("ground", 200, 210, 200, 10, world::staticBody(0.3)))
      .add(world::rect("", 252, 162, 30, 4, world::staticBody(0.3)))  // a ledge beside its top
      .add(withId(world::rect("", 256, 150, 12, 12, world::dynamicBody(0.2)), "pebble"))
      .machine({{"kind", "shuttle"},
                {"object", "arm"},
                {"property", "rotation"},
                {"stops", {30, -20}},
                {"moveMs", 500},
                {"everyMs", 1500},
                {"clock", "plain"}});
  enter(w);
  // Halfway through the first move, from 0 to 30 degrees in 500 ms, a mean of 60 degrees a second.
  // The limits of 5 and 20 below hold with easing too.
  runUntil(250);
  auto swinging = dump();
  // The reference points into the dump, so the dump has to stay in a variable for as long as it is
  // used.
  const auto& a = *display_query::withId(swinging, "arm");
  EXPECT_GT(a["rotation"].get<double>(), 5);
  EXPECT_GT(a["body"]["av"].get<double>(), 20) << "turned through its angular velocity";
  EXPECT_NEAR(a["x"].get<double>(), 240, 0.05) << "about its lower end";
  EXPECT_NEAR(a["y"].get<double>(), 210, 0.05);
  runUntil(1000);
  // The pebble's centre starts at 256 + 6 = 262, so it must have been knocked at least 13 pixels
  // to the right.
  EXPECT_GT(numberAt(dump(), "pebble", "x"), 275) << "the swinging top struck it away";
}

TEST_F(Machinery, PivotHoldsItsPlankUntilThePostGoesAndThenLetsItFall) {
  world::World w;
  w.add(world::figure(440, 50))
      .add(withId(world::rect("fence2", 262, 185, 10, 30, world::staticBody(0.3)), "post"))
      .add(withId(world::rect("", 267, 195, 80, 4, world::dynamicBody(1)), "plank"))
      .machine({{"kind", "pivot"}, {"object", "plank"}, {"to", "post"}, {"at", {268, 197}}})
      .machine({{"kind", "hitProp"}, {"tag", "fence2"}, {"breaks", true}});
  enter(w);
  runUntil(1000);
  auto hung = dump();
  EXPECT_GT(numberAt(hung, "plank", "y"), 197) << "swung down about the pin";
  // The plank's centre starts at x 307, 39 from the pin at (268, 197). Hanging straight down it
  // reaches y 236 at most, and 242 leaves a little slack.
  EXPECT_LT(numberAt(hung, "plank", "y"), 197 + 45) << "but held by it";
  play("1100 shot 0 3\n");  // straight into the post, which a potato removes
  runUntil(2500);
  auto fallen = dump();
  EXPECT_EQ(display_query::withId(fallen, "post"), nullptr);
  // A plank still on its pin cannot get below 236, so 260 proves that the joint is gone.
  EXPECT_GT(numberAt(fallen, "plank", "y"), 260) << "free once the post has gone";
  // Box2D destroys a body's joints along with the body, so the pin went with the post. Leaving the
  // level afterwards shows that clearing up copes with that.
  play("2600 tap 230 305\n2900 tap 225 210\n");  // leave through the menu overlay
  runUntil(3800);
  EXPECT_EQ(dump()["scene"], "mainMenu");
}

// One post the potato is fired straight into, and a lid it may free; what
// the touch does is the hitProp entry's alone (none: a plain touch).
TEST_F(Machinery, HitPropBreaksFreesOrSetsThePotatoOffAsItsEntrySays) {
  // A null entry means that no hitProp machine is added; the other entries hold only the fields
  // that differ.
  struct Case {
    const char* what;
    json entry;
    bool postGoes, lidFalls, blastAtPost;
  } cases[] = {
      {"a plain touch", nullptr, false, false, false},
      {"breaks", {{"breaks", true}}, true, false, false},
      {"breaks and explodes", {{"breaks", true}, {"explodes", true}}, true, false, true},
      {"frees", {{"frees", {"lid"}}}, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case runs in a newly set up fixture, so the first blast found below belongs to this
    // case. The calls stay balanced with the SetUp before the test and the TearDown after it.
    TearDown();
    SetUp();
    world::World w;
    w.add(world::figure(440, 50))
        .add(withId(world::rect("post", 262, 185, 10, 30, world::staticBody(0.3)), "post"))
        .add(withId(world::rect("", 380, 60, 30, 6, world::staticBody(0.3)), "lid"));
    if (!c.entry.is_null()) {
      json m = c.entry;
      m["kind"] = "hitProp";
      m["tag"] = "post";
      w.machine(m);
    }
    enter(w);
    play("1100 shot 0 3\n");
    runUntil(1600);
    auto d = dump();
    EXPECT_EQ(display_query::withId(d, "post") == nullptr, c.postGoes);
    // The lid is static with its centre at y 63 and well away from the post, so it passes 70 only
    // if it was freed and fell.
    EXPECT_EQ(numberAt(d, "lid", "y") > 70, c.lidFalls);
    const auto xs = values("blast", "x");
    // The post's left face is at x 262, so a potato set off by the touch bursts near 257. The
    // place is compared as well as the blast's existence, and the empty check comes first because
    // it guards xs[0]; -1 in the message means no blast.
    EXPECT_EQ(!xs.empty() && std::abs(xs[0] - 257) < 15, c.blastAtPost) << (xs.empty() ? -1 : xs[0]);
  }
}

TEST(MachineryData, FaultsNameTheFileTheMachineAndTheField) {
  // One object for each state the checks tell apart: w1 and w3 are kinematic, w2 is static and
  // deco has no body.
  const json objects = json::array({
      {{"type", "circle"}, {"id", "w1"}, {"at", {0, 0}}, {"radius", 5}, {"body", {{"type", "kinematic"}}}},
      {{"type", "circle"}, {"id", "w2"}, {"at", {0, 20}}, {"radius", 5}, {"body", {{"type", "static"}}}},
      {{"type", "circle"}, {"id", "w3"}, {"at", {0, 40}}, {"radius", 5}, {"body", {{"type", "kinematic"}}}},
      {{"type", "rect"}, {"id", "deco"}, {"topLeft", {0, 0}}, {"size", {5, 5}}},
  });
  // Each machine has a single fault, so the message can only be about that one. The text is
  // matched as a part of the message; the first row also covers the file name, and machines are
  // counted from 1.
  struct Case {
    const char* what;
    json machine;
    const char* says;
  } cases[] = {
      {"unknown kind", {{"kind", "catapult"}}, R"(m.json: machinery 1 ("catapult"): field "kind": no machine)"},
      {"missing parameter",
       {{"kind", "wheelPair"}, {"upper", "w1"}, {"lower", "w3"}, {"throws", "left"}},
       R"(machinery 1 ("wheelPair"): field "speed": is missing)"},
      {"id of no object",
       {{"kind", "pivot"}, {"object", "w1"}, {"to", "ghost"}, {"at", {0, 0}}},
       R"(field "to": no object with the id "ghost")"},
      {"object without a body",
       {{"kind", "pivot"}, {"object", "w1"}, {"to", "deco"}, {"at", {0, 0}}},
       R"(field "to": the object "deco" has no body)"},
      {"wrong body type",
       {{"kind", "wheelPair"}, {"upper", "w1"}, {"lower", "w2"}, {"speed", 1}, {"throws", "left"}},
       R"(field "lower": the object "w2" needs a kinematic body)"},
      {"bad choice",
       {{"kind", "shuttle"}, {"object", "w1"}, {"property", "z"}},
       R"(field "property": must be one of x, y, rotation)"},
      {"prop on a shared tag",
       {{"kind", "hitProp"}, {"tag", "ground"}, {"breaks", true}},
       R"(field "tag": is judged by the shared rules)"},
      {"prop that does nothing", {{"kind", "hitProp"}, {"tag", "post"}}, R"(field "tag": the prop must break)"},
      {"freeing an object without a body",
       {{"kind", "hitProp"}, {"tag", "post"}, {"frees", {"w1", "deco"}}},
       R"(field "frees": the object "deco" has no body)"},
      {"misspelt field",
       {{"kind", "pivot"}, {"object", "w1"}, {"to", "w2"}, {"at", {0, 0}}, {"speeed", 3}},
       R"(field "speeed": is not a field of this machine)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // json::array is spelled out because a braced list with one json in it may be taken as a plain
    // copy instead of an array.
    json doc = {{"level", 1}, {"objects", objects}, {"machinery", json::array({c.machine})}};
    try {
      levels::readMachinery(levels::parseLevel(doc, "m.json"));
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const levels::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
