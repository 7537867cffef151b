// Stars: what a win earns from the shots left, shown on the won overlay,
// kept at their best with the best score in "results", and shown on the
// finished level's chooser card.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display_query.h"
#include "game_fixture.h"

namespace {

using nlohmann::ordered_json;

// Names of the pictures on every node whose name is tag, in the order collect found them. Only
// what lies under dump["display"] is searched, so a caller can narrow the search by passing an
// object whose "display" is a single node.
std::vector<std::string> starImages(const ordered_json& dump, const std::string& tag) {
  std::vector<const ordered_json*> nodes;
  display_query::collect(
      dump["display"], [&](const ordered_json& n) { return n["name"] == tag; }, nodes);
  std::vector<std::string> out;
  for (const auto* n : nodes) out.push_back((*n)["image"]);
  return out;
}

class Stars : public GameFixture {
 protected:
  // The whole file as text, so a test can compare it byte for byte. A file that cannot be opened
  // reads as an empty string.
  std::string results() {
    std::ifstream in(dir_ / "data" / "results");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

const std::vector<std::string> kThree = {"star_on.png", "star_on.png", "star_on.png"};
const std::vector<std::string> kTwo = {"star_on.png", "star_on.png", "star_off.png"};
const std::vector<std::string> kOne = {"star_on.png", "star_off.png", "star_off.png"};

// Level 1's par is one shot: a win in it earns three stars, one more shot two.
TEST_F(Stars, AWinEarnsStarsByParAndKeepsTheBest) {
  struct Case {
    const char* what;
    const char* stored;  // "results" before the run
    const char* shots;   // level 1 has two shots
    double outcomeBy;
    int stars;
    const char* kept;
  } cases[] = {
      {"first shot: half the shots left", "", "1100 shot -80 2.2\n", 11000, 3, "level1Score=11000\nlevel1Stars=3\n"},
      {"one shot over par", "", "1100 shot -20 0.7\n10100 shot -80 2.2\n", 21000, 2,
       "level1Score=10000\nlevel1Stars=2\n"},
      {"worse than the best: the best stays", "level1Score=11000\nlevel1Stars=3\n",
       "1100 shot -20 0.7\n10100 shot -80 2.2\n", 21000, 2, "level1Score=11000\nlevel1Stars=3\n"},
      {"more stars, lower score: each best kept", "level1Score=50000\nlevel1Stars=2\n", "1100 shot -80 2.2\n", 11000, 3,
       "level1Score=50000\nlevel1Stars=3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (*c.stored) std::ofstream(dir_ / "data" / "results") << c.stored;
    start("level1");
    play(c.shots);
    runUntil(c.outcomeBy);
    auto outcome = events("outcome");
    ASSERT_EQ(outcome.size(), 1u);
    EXPECT_EQ(outcome[0]["result"], "won");
    EXPECT_EQ(outcome[0]["stars"], c.stars);
    EXPECT_EQ(starImages(dump(), "star"), c.stars == 3 ? kThree : kTwo);
    EXPECT_EQ(results(), c.kept);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "results.saving"));
  }
}

TEST_F(Stars, TheChooserShowsTheBestOfFinishedLevelsOnly) {
  writeDefaults("lastLevel=3\n");
  // A results file with a bad line and a level out of the open ones.
  std::ofstream(dir_ / "data" / "results")
      << "level1Stars=3\nlevel1Score=11000\nlevel2Stars=1\nlevel2Score=9000\nlevel3Stars=7\n";
  start("levelsChooser");
  runUntil(300);
  auto d = dump();
  const auto* card1 = display_query::named(d, "card1");
  const auto* card2 = display_query::named(d, "card2");
  const auto* card3 = display_query::named(d, "card3");
  ASSERT_TRUE(card1 && card2 && card3);
  // Each card is wrapped as the root of a display of its own, so starImages counts that card's
  // stars and not its neighbours'.
  ordered_json one = {{"display", *card1}}, two = {{"display", *card2}}, three = {{"display", *card3}};
  EXPECT_EQ(starImages(one, "cardStar"), kThree);
  EXPECT_EQ(starImages(two, "cardStar"), kOne);
  EXPECT_TRUE(starImages(three, "cardStar").empty()) << "7 stars is no result";
  // The score, right to left: 9000.
  std::vector<std::string> digits = starImages(two, "cardScore");
  EXPECT_EQ(digits, (std::vector<std::string>{"o0.png", "o0.png", "o0.png", "o9.png"}));
}

}  // namespace
