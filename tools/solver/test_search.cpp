// The search, end to end: what it writes must win when the game plays it,
// in the shots its par line says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "beam_search.h"
#include "level_traits.h"
#include "playout.h"
#include "session_player.h"
#include "solution_file.h"
#include "test_programs.h"
#include "worker_pool.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& what) { return solver_test::scratch("search-test", what); }

struct Solved {
  solver::SearchResult search;
  solver::Playout replay;  // the written file played by a game process
  std::optional<int> par;  // read back from the written file
};

Solved solve(int level) {
  const auto traits = solver::readTraits(GORVANTA_SOURCE_DIR, level);
  Solved s;
  {
    solver::WorkerPool pool(level, 3, scratch("pool"));
    std::FILE* quiet = std::fopen("/dev/null", "w");
    s.search = solver::beamSearch(pool, traits, quiet);
    std::fclose(quiet);
  }
  if (!s.search.solution) return s;
  const std::string file = solver::solutionFile(level, s.search);
  s.replay = solver::readPlayout(solver_test::playSolution("search-test", level, file), level);
  s.par = solver::readPar(file);
  return s;
}

// Level 17's first shot must knock a box off its ledge, which clears no
// figure and breaks no fence: only the moved box tells that shot from a
// miss. Every single shot fails there, so a par of 2 or more is proven on
// the grid, and the win found is as long as its par.
TEST(SolverSearch, KeepsAShotThatOnlyMovesTheWorldAndProvesItsParOnTheGrid) {
  const Solved s = solve(17);
  ASSERT_TRUE(s.search.solution);
  const int shots = static_cast<int>(s.search.solution->size());
  EXPECT_GE(shots, 2);
  EXPECT_TRUE(s.replay.won);
  EXPECT_EQ(s.replay.shotsFired, shots);
  EXPECT_EQ(s.par, shots);
  ASSERT_EQ(s.search.depths.size(), static_cast<size_t>(shots));
  EXPECT_EQ(s.search.depths.front().coarse, s.search.gridSize);
  EXPECT_EQ(s.search.singleWins, 0u);
}

// Level 24's figures on the left shelves need the arrow turned back past
// upright from a gun on the left.
TEST(SolverSearch, TurnsTheArrowPastUprightWhereTheFiguresAreBehindTheGun) {
  const Solved s = solve(24);
  ASSERT_TRUE(s.search.solution);
  EXPECT_TRUE(s.replay.won);
  EXPECT_EQ(s.replay.shotsFired, static_cast<int>(s.search.solution->size()));
  EXPECT_EQ(s.par, static_cast<int>(s.search.solution->size()));
  EXPECT_TRUE(std::any_of(s.search.solution->begin(), s.search.solution->end(),
                          [](const solver::Shot& shot) { return shot.angle < -90; }));
}

// Level 33's gun sits behind a wall: only a shot into a pipe's mouth, a
// degree or so wide, reaches the figures, and the pipe fires the same
// potato on. No shot of the coarse grid changes anything there, so the
// finer grid must be played; the pipe's second firing is no second shot.
TEST(SolverSearch, FindsANarrowOpeningOnTheFinerGridAndCountsAPipesPotatoAsOneShot) {
  const Solved s = solve(33);
  ASSERT_TRUE(s.search.solution);
  EXPECT_TRUE(s.replay.won);
  EXPECT_EQ(s.replay.shotsFired, static_cast<int>(s.search.solution->size()));
  EXPECT_EQ(s.par, static_cast<int>(s.search.solution->size()));
  EXPECT_GT(s.search.depths.front().dense, 0u);
}

// A source tree holding level 3 with the machinery given (and the planks
// and blocks it names), the catalogue and the outlines of the game's own.
fs::path treeWith(const nlohmann::json& machinery, const std::string& name) {
  const fs::path src = GORVANTA_SOURCE_DIR;
  const fs::path tree = scratch("traits-" + name);
  fs::create_directories(tree / "levels" / "data");
  fs::create_directories(tree / "rules");
  fs::copy(src / "rules" / "outlines", tree / "rules" / "outlines", fs::copy_options::recursive);
  fs::copy_file(src / "levels" / "data" / "catalogue.json", tree / "levels" / "data" / "catalogue.json");
  std::ifstream in(src / "levels" / "data" / "level3.json");
  nlohmann::json level = nlohmann::json::parse(in);
  for (const char* tag : {"plank", "rope"})
    level["objects"].push_back({{"type", "rect"},
                                {"name", tag},
                                {"id", tag},
                                {"topLeft", {100, 100}},
                                {"size", {40, 10}},
                                {"body", {{"type", "static"}, {"shape", "rect"}}}});
  level["machinery"] = machinery;
  std::ofstream(tree / "levels" / "data" / "level3.json") << level.dump();
  return tree;
}

// What the search takes from a level comes from its machines' traits on
// the registry's rows: a level made of data alone, with kinds of each
// sort, is searched as its machines behave.
TEST(SolverTraits, FollowTheMachinesOfTheLevelFile) {
  using nlohmann::json;
  struct Case {
    const char* name;
    json machinery;
    bool moving;
    double periodMs;
    bool countdown;
    bool detonator;
    std::vector<std::string> fences;
  };
  const json shuttle = {{"kind", "shuttle"}, {"object", "plank"}, {"property", "y"}, {"stops", {100, 120}},
                        {"moveMs", 500},     {"everyMs", 2600},   {"clock", "plain"}};
  const json wheels = {
      {"kind", "wheelPair"}, {"upper", "plank"}, {"lower", "rope"}, {"speed", 100}, {"throws", "left"}};
  const Case cases[] = {
      {"none", json::array(), false, 0, false, false, {"fence"}},
      {"shuttle", {shuttle}, true, 2600, false, false, {"fence"}},
      // a wheel pair has no repeat of its own: the default one
      {"wheels", {wheels}, true, 1500, false, false, {"fence"}},
      {"both", {wheels, shuttle}, true, 2600, false, false, {"fence"}},
      {"pivot",
       {{{"kind", "pivot"}, {"object", "plank"}, {"to", "rope"}, {"at", {110, 105}}}},
       false,
       0,
       false,
       false,
       {"fence"}},
      {"countdown", {{{"kind", "countdown"}, {"from", 30}}}, false, 0, true, false, {"fence"}},
      {"detonator",
       {{{"kind", "detonator"}, {"topLeft", {10, 20}}, {"size", {30, 40}}}},
       false,
       0,
       false,
       true,
       {"fence"}},
      // a prop the touch breaks is a fence; one it only frees is not
      {"hits",
       {{{"kind", "hitProp"}, {"tag", "plank"}, {"breaks", true}},
        {{"kind", "hitProp"}, {"tag", "rope"}, {"frees", {"plank"}}}},
       true,
       1500,
       false,
       false,
       {"fence", "plank"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path tree = treeWith(c.machinery, c.name);
    const solver::LevelTraits t = solver::readTraits(tree.string(), 3);
    fs::remove_all(tree);
    EXPECT_EQ(t.moving, c.moving);
    EXPECT_EQ(t.periodMs, c.periodMs);
    EXPECT_EQ(t.countdown, c.countdown);
    ASSERT_EQ(t.detonator.has_value(), c.detonator);
    if (c.detonator) {
      EXPECT_EQ(t.detonator->x, 25);
      EXPECT_EQ(t.detonator->y, 40);
    }
    EXPECT_EQ(t.fenceTags, c.fences);
    EXPECT_EQ(t.shots, 3) << "level 3's shots, from the catalogue";
  }
  // The plays of level 3 count the game's own fences again.
  solver::recordFenceTags(3, solver::fenceTags(levels::loadLevel(3)));
}

// A play's fences are the solid bodies of the tags recorded for its level
// (a level file's, say, which the game's data does not hold).
TEST(SolverTraits, APlayCountsTheFencesOfTheRecordedTags) {
  using nlohmann::json;
  auto node = [](const char* tag, bool body, bool sensor) {
    json n = {{"type", "rect"}, {"name", tag}};
    if (body) n["body"] = {{"type", "static"}, {"sensor", sensor}};
    return n;
  };
  const json display = {
      {"type", "group"},
      {"children",
       {node("fence", true, false), node("plank", true, false), node("plank", true, true), node("plank", false, false),
        node("rope", true, false), json{{"type", "group"}, {"children", {node("plank", true, false)}}}}}};
  const std::string log = json{{"event", "dump"}, {"state", {{"targets", 1}, {"display", display}}}}.dump() + "\n";
  solver::recordFenceTags(99, {"fence", "plank"});
  EXPECT_EQ(solver::readPlayout(log, 99).fencesStanding, 3) << "the fence and two solid planks, one nested";
  solver::recordFenceTags(99, {"fence"});
  EXPECT_EQ(solver::readPlayout(log, 99).fencesStanding, 1);
}

}  // namespace
