// Stars by par: a level's stored solution file names its par in a header
// line; a win in par shots or fewer earns three stars, up to two more two,
// and more than that one. Without a par line the shots left over count.
#include <fstream>
#include <string>

#include "display_query.h"
#include "game_fixture.h"
#include "rules/stored_solution.h"

namespace {

// Level 1 allows two shots; these miss, and win, from a fresh start.
constexpr const char* kMiss = "1100 shot -60 0.8\n";
constexpr const char* kWinFirst = "1100 shot -80 2.2\n";
constexpr const char* kWinSecond = "1100 shot -60 0.8\n11000 shot -80 2.2\n";

class ParStars : public GameFixture {
 protected:
  int wonStars() {
    const auto outcome = events("outcome");
    return outcome.empty() ? -1 : outcome.back()["stars"].get<int>();
  }
  // Lit stars on screen, those named so.
  size_t litStars(const std::string& name) {
    std::vector<const nlohmann::ordered_json*> lit;
    display_query::collect(
        dump()["display"],
        [&](const auto& n) { return n.value("name", "") == name && n.value("image", "") == "star_on.png"; }, lit);
    return lit.size();
  }
  std::string results() {
    std::ifstream in(dir_ / "data" / "results");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(ParStars, AWinEarnsStarsByTheParOfTheLevel) {
  const std::string par1 = "# Level 1: 1 shot(s).\n# par 1: every shot of a grid was tried\n1100 shot -80 2.2\n";
  struct Case {
    const char* what;
    std::string solution;
    const char* play;
    int stars;
  } cases[] = {
      {"in par", par1, kWinFirst, 3},
      {"one over par", par1, kWinSecond, 2},
      {"par 2, in par with the last shot", "# par 2: x\n1100 shot -80 2.2\n", kWinSecond, 3},
      {"no par line: a win with the last shot", "# Level 1\n1100 shot -80 2.2\n", kWinSecond, 1},
      {"no solution file at all", "", kWinSecond, 1},
      {"no par line: half the shots left", "# Level 1\n", kWinFirst, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    withSolution(1, c.solution);
    start("level1");
    play(c.play);
    runUntil(24000);
    EXPECT_EQ(wonStars(), c.stars);
    EXPECT_EQ(litStars("star"), static_cast<size_t>(c.stars)) << "the won overlay shows them";
    EXPECT_NE(results().find("level1Stars=" + std::to_string(c.stars)), std::string::npos) << results();
  }
}

// The results file keeps the best; stars saved before par counted stay.
TEST_F(ParStars, TheChooserShowsTheBestStarsEverEarned) {
  withSolution(1, "# par 1: x\n");
  std::ofstream(dir_ / "data" / "results") << "level1Stars=3\nlevel1Score=1\n";
  start("level1");
  play(kWinSecond);
  runUntil(24000);
  EXPECT_EQ(wonStars(), 2);
  EXPECT_NE(results().find("level1Stars=3"), std::string::npos) << results();
  play("24100 key M\n");
  runUntil(26000);
  play("26000 key Return\n");
  runUntil(28000);
  ASSERT_EQ(dump()["scene"], "levelsChooser");
  EXPECT_EQ(litStars("cardStar"), 3u);
}

TEST(StoredSolution, ReadsTheParAndTheStepsOfAFile) {
  const auto s = rules::parseSolution(
      "# Level 9: 2 shot(s)\n# par 2: every one of the 585 single shots failed, so par >= 2\n"
      "1100 shot -81 2.5\n\n9000 tap 240 120\n19100 shot -79 2.55\n20000 quit\n");
  ASSERT_TRUE(s.par.has_value());
  EXPECT_EQ(*s.par, 2);
  ASSERT_EQ(s.steps.size(), 3u);
  EXPECT_TRUE(s.steps[1].tap);
  EXPECT_DOUBLE_EQ(s.steps[2].a, -79);
  EXPECT_DOUBLE_EQ(s.steps[2].b, 2.55);
  for (const char* noPar : {"# par: 2\n", "# par 0: none\n", "# par two: x\n", "#par 2 x\n", "1100 shot 1 1\n"}) {
    SCOPED_TRACE(noPar);
    EXPECT_FALSE(rules::parseSolution(noPar).par.has_value());
  }
}

}  // namespace
