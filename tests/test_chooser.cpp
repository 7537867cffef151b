// The level chooser and its carousel, played through touches and taps on the
// virtual clock and read back from the state dump.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>

#include "game_fixture.h"
#include "levels/reader/catalogue.h"

namespace {

// The catalogue's last level, whose card is the last.
int lastCard() { return levels::levelCount(); }
// The stored last level that opens every card.
std::string allOpen() { return "lastLevel=" + std::to_string(lastCard()) + "\n"; }
using Json = nlohmann::ordered_json;

constexpr double kSpacing = 315;    // between two rest positions
constexpr double kCardY = 160;      // a height over the middle of every card
constexpr double kOffCardsY = 280;  // below the cards, above the bottom tap areas

const Json* findNamed(const Json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  if (auto kids = node.find("children"); kids != node.end())
    for (const auto& c : *kids)
      if (const Json* hit = findNamed(c, name)) return hit;
  return nullptr;
}

double scaleOf(const Json& node) { return node.value("xScale", 1.0); }

// An input script for finger 1, built frame by frame: each step lands on a
// frame of its own (frame n at n * 1000 / 60 ms), so the time between two
// events, and with it a release speed, is exact. Play it with perform().
class Gestures {
 public:
  explicit Gestures(double ms) { at(ms); }
  // Goes on to the first frame at or after ms (never back).
  Gestures& at(double ms) {
    frame_ = std::max(frame_, static_cast<int>(std::ceil(ms / engine::kFrameMs - 1e-9)));
    return *this;
  }
  Gestures& next() {
    ++frame_;
    return *this;
  }
  Gestures& down(double x, double y = kCardY) { return add("down 1", x, y); }
  Gestures& move(double x, double y = kCardY) { return add("move 1", x, y); }
  Gestures& up(double x, double y = kCardY) { return add("up 1", x, y); }
  Gestures& cancel(double x, double y = kCardY) { return add("cancel 1", x, y); }
  Gestures& tap(double x, double y = kCardY) { return add("tap", x, y); }

  // Down at x0, then one move a frame, of at most `step` px, to x1; the
  // finger stays down.
  Gestures& slide(double x0, double x1, double step = 20) {
    down(x0);
    const int moves = static_cast<int>(std::ceil(std::abs(x1 - x0) / step));
    for (int i = 1; i <= moves; ++i) next().move(x0 + (x1 - x0) * i / moves);
    return *this;
  }
  // A slow drag: the finger rests 500 ms at x1 before it lifts there.
  Gestures& slowDrag(double x0, double x1) { return slide(x0, x1).at(time() + 500).up(x1); }
  // A stroke whose finger then leaves the cards downwards and lifts there,
  // out of the carousel's sight.
  Gestures& strokeOffCards(double x0, double x1) {
    return slide(x0, x1).next().move(x1, kOffCardsY).next().up(x1, kOffCardsY);
  }
  // Three moves of dx / 3 on consecutive frames and a lift on the next:
  // dx / 3 px in 1/60 s.
  Gestures& flick(double x0, double dx) { return slide(x0, x0 + dx, std::abs(dx) / 3).next().up(x0 + dx); }

  // The current frame's time; a command is written with the whole ms just
  // before it, which still runs in this frame.
  double time() const { return frame_ * engine::kFrameMs; }
  // The script so far, handed over once.
  std::string take() { return std::exchange(text_, ""); }

 private:
  Gestures& add(const char* what, double x, double y) {
    std::ostringstream line;
    line << std::floor(time()) << " " << what << " " << x << " " << y << "\n";
    text_ += line.str();
    return *this;
  }
  int frame_ = 0;
  std::string text_;
};

class ChooserTest : public GameFixture {
 protected:
  // Opens the chooser with a fresh documents folder (a new game for every
  // case of a table), with lastLevel stored unless it is 0.
  void open(int lastLevel) {
    if (session_) {
      TearDown();
      SetUp();
    }
    if (lastLevel > 0) writeDefaults("lastLevel=" + std::to_string(lastLevel) + "\n");
    start("levelsChooser");
    runUntil(300);  // the entry run to the furthest card is over
  }
  Json slides() {
    Json d = dump();
    const Json* s = findNamed(d["display"], "slides");
    EXPECT_NE(s, nullptr);
    return s ? *s : Json::object();
  }
  double slidesX() { return slides()["x"].get<double>(); }
  // The card the carousel rests on; 0 while it stands between cards.
  int restingCard() {
    const double x = slidesX();
    const double k = 1 - x / kSpacing;
    return std::abs(k - std::round(k)) < 1e-9 ? static_cast<int>(std::round(k)) : 0;
  }
  // Plays the gestures up to the frame of the last one.
  void perform(Gestures& g) {
    play(g.take());
    runUntil(g.time());
  }
  // Plays the gestures, waits until every glide is over, and returns the
  // card the carousel then rests on.
  int playAndSettle(Gestures& g) {
    perform(g);
    runUntil(g.at(g.time() + 2000).time());
    return restingCard();
  }
  // After a release at `releasedAt`: the glide that it starts (in that
  // frame) is still on its way a frame before `seconds` have passed, and
  // has ended on card `to` within two frames after.
  void expectGlide(double releasedAt, double seconds, int to) {
    const double ms = seconds * 1000;
    if (ms > 2 * engine::kFrameMs) {
      runUntil(releasedAt + ms - engine::kFrameMs);
      EXPECT_EQ(restingCard(), 0) << "still gliding";
    }
    runUntil(releasedAt + ms + 2 * engine::kFrameMs);
    EXPECT_EQ(restingCard(), to);
  }
  std::vector<std::string> sceneNames() {
    std::vector<std::string> out;
    for (const auto& e : events("scene"))
      out.push_back(e["name"].get<std::string>() + "/" + e["effect"].get<std::string>());
    return out;
  }
};

TEST_F(ChooserTest, OpensTheCardsUpToTheLastLevelAndRestsOnIt) {
  struct Case {
    int stored;  // 0: no file
    int open;
  };
  for (const Case c : {Case{0, 1}, Case{12, 12}, Case{lastCard(), lastCard()}}) {
    SCOPED_TRACE("lastLevel " + std::to_string(c.stored));
    open(c.stored);
    Json d = dump();
    const Json* outer = findNamed(d["display"], "slider");
    ASSERT_NE(outer, nullptr);
    const Json& s = (*outer)["children"][0];
    ASSERT_EQ(s["children"].size(), static_cast<size_t>(lastCard()));
    for (int k = 1; k <= lastCard(); ++k) {
      const Json& picture = s["children"][k - 1]["children"][0];
      EXPECT_EQ(picture["image"], k <= c.open ? "level_select_img_" + std::to_string(k) + ".png"
                                              : std::string("level_select_img_locked.png"))
          << "card " << k;
    }
    EXPECT_EQ(restingCard(), c.open);
    // The resting card is centred on the stage, full size, between its
    // neighbours at 0.8.
    const Json& card = s["children"][c.open - 1];
    const double centreX = (*outer)["x"].get<double>() + s["x"].get<double>() + card["x"].get<double>();
    EXPECT_DOUBLE_EQ(centreX, c.open == 1 ? 254.5 : 239.0);
    EXPECT_DOUBLE_EQ((*outer)["y"].get<double>() + card["y"].get<double>(), 161.5);
    EXPECT_EQ(scaleOf(card), 1.0);
    if (c.open > 1) {
      EXPECT_EQ(scaleOf(s["children"][c.open - 2]), 0.8);
    }
    if (c.open < lastCard()) {
      EXPECT_EQ(scaleOf(s["children"][c.open]), 0.8);
    }
    EXPECT_TRUE(events("save").empty()) << "the chooser only reads the store";
  }
}

TEST_F(ChooserTest, NumbersTheCardsWithOneOrTwoCentredDigits) {
  open(0);
  Json s = slides();
  struct Case {
    int level;
    std::vector<std::pair<std::string, double>> digits;  // image, x on the card
  };
  for (const Case& c : {Case{7, {{"y7.png", 38}}}, Case{10, {{"y1.png", 30}, {"y0.png", 45}}},
                        // the last card
                        Case{lastCard(),
                             {{"y" + std::to_string(lastCard() / 10) + ".png", 30},
                              {"y" + std::to_string(lastCard() % 10) + ".png", 45}}}}) {
    const Json& card = s["children"][c.level - 1];
    ASSERT_EQ(card["children"].size(), 2 + c.digits.size()) << "level " << c.level;
    EXPECT_EQ(card["children"][1]["image"], "level_point.png");
    for (size_t i = 0; i < c.digits.size(); ++i) {
      const Json& digit = card["children"][2 + i];
      EXPECT_EQ(digit["image"], c.digits[i].first) << "level " << c.level;
      // Card coordinates run from its top-left corner; the card's own
      // origin is its centre (150.5, 106.5).
      EXPECT_DOUBLE_EQ(digit["x"].get<double>() + 150.5, c.digits[i].second) << "level " << c.level;
      EXPECT_DOUBLE_EQ(digit["y"].get<double>() + 106.5, 47);
      EXPECT_EQ(digit["width"], 15);
      EXPECT_EQ(digit["height"], 19);
    }
  }
}

TEST_F(ChooserTest, RunsToCardFortyInAbout123Ms) {
  writeDefaults(allOpen());
  start("levelsChooser");
  runUntil(110);
  EXPECT_GT(slidesX(), -(lastCard() - 1) * kSpacing);
  EXPECT_LT(slidesX(), -30 * kSpacing) << "in-out easing: most of the way after 110 of 123 ms";
  EXPECT_EQ(scaleOf(slides()["children"][lastCard() - 1]), 0.8);
  runUntil(140);
  EXPECT_EQ(restingCard(), lastCard());
  EXPECT_EQ(scaleOf(slides()["children"][lastCard() - 1]), 1.0);
  EXPECT_EQ(scaleOf(slides()["children"][lastCard() - 2]), 0.8);
}

TEST_F(ChooserTest, ASlowDragSnapsToTheNearestCardAt1000PxPerSecond) {
  struct Case {
    const char* what;
    int from;
    double x0, x1;
    int to;
  };
  const Case cases[] = {
      {"left, past half-way", 1, 300, 130, 2},
      {"left, short of half-way", 1, 300, 160, 1},
      {"left, exactly half-way counts for the higher card", 1, 300, 142.5, 2},
      {"right, past half-way", 5, 100, 270, 4},
      {"right, short of half-way", 5, 100, 240, 5},
      {"right, exactly half-way counts for the higher card", 5, 100, 257.5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.from);
    Gestures g(1000);
    g.slide(c.x0, c.x1);
    perform(g);
    EXPECT_DOUBLE_EQ(slidesX(), -(c.from - 1) * kSpacing + (c.x1 - c.x0)) << "follows the finger one to one";
    perform(g.at(g.time() + 500).up(c.x1));
    expectGlide(g.time(), std::abs((c.x1 - c.x0) - (c.from - c.to) * kSpacing) / 1000, c.to);
  }
}

TEST_F(ChooserTest, StrokesAcrossSeveralCardsAddUpAndSnapToTheNearest) {
  open(1);
  Gestures g(1000);
  g.strokeOffCards(470, 10);
  perform(g);
  runUntil(g.time() + 2000);
  EXPECT_DOUBLE_EQ(slidesX(), -460) << "a finger lifted off the cards leaves the carousel where it was";
  EXPECT_EQ(scaleOf(slides()["children"][0]), 1.0);

  g.at(g.time() + 2100).strokeOffCards(470, 10);
  g.next().slowDrag(300, 130);  // on card 4, well inside it
  // -460 - 460 - 170 = -1090: nearest card 1 + floor((157.5 + 1090) / 315) = 4.
  EXPECT_EQ(playAndSettle(g), 4);
  const Json sl = slides();
  EXPECT_EQ(scaleOf(sl["children"][2]), 0.8);
  EXPECT_EQ(scaleOf(sl["children"][3]), 1.0);
  EXPECT_EQ(scaleOf(sl["children"][4]), 0.8);
  EXPECT_EQ(scaleOf(sl["children"][0]), 1.0) << "only the new neighbours change scale";
}

TEST_F(ChooserTest, ADragThatLeavesTheCardsStopsMovingThem) {
  open(1);
  Gestures g(1000);
  g.down(300).next().move(250).next().move(250, kOffCardsY).next().move(100, kOffCardsY).next().up(100, kOffCardsY);
  perform(g);
  runUntil(3000);
  EXPECT_DOUBLE_EQ(slidesX(), -50);
}

TEST_F(ChooserTest, DragsBeyondEitherEndReturnToTheSettledCard) {
  struct Case {
    const char* what;
    int from;
    double x0, x1;
  };
  // Two strokes of 460 px take the carousel past the end card: card 3
  // goes to x = 290 > 157.5, card 38 to -12575 < -12442.5.
  for (const Case& c : {Case{"past the first card", 3, 10, 470}, Case{"past the last card", 38, 470, 10}}) {
    SCOPED_TRACE(c.what);
    open(c.from);
    Gestures g(1000);
    g.strokeOffCards(c.x0, c.x1).next().slowDrag(c.x0, c.x1);
    perform(g);
    expectGlide(g.time(), 920.0 / 1000, c.from);  // not the end card
  }
}

TEST_F(ChooserTest, AFlickMovesOneCardAtItsOwnSpeedUnlessAtTheEnd) {
  struct Case {
    const char* what;
    int from;
    double x0, dx;
    int to;
    double speed;  // of the glide, px/s
  };
  // The last move of a flick is dx / 3 in 1/60 s: 30 px is 1800 px/s.
  const Case cases[] = {
      {"left", 5, 300, -90, 6, 1800},
      {"right", 5, 200, 90, 4, 1800},
      {"short but fast", 5, 300, -60, 6, 1200},  // nearest would be card 5
      {"left on the last card", lastCard(), 300, -90, lastCard(), 1000},
      {"right on the first card", 1, 200, 90, 1, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.from);
    Gestures g(1000);
    perform(g.flick(c.x0, c.dx));
    expectGlide(g.time(), std::abs(c.dx + (c.to - c.from) * kSpacing) / c.speed, c.to);
  }
}

TEST_F(ChooserTest, AFlickCountsFromTheCardLastRestedOn) {
  open(1);
  Gestures g(1000);
  // Two strokes lifted off the cards leave the carousel at -920, near
  // card 4, still settled on card 1; a flick to the left there goes to 2.
  g.strokeOffCards(470, 10).next().strokeOffCards(470, 10).next().flick(300, -90);
  perform(g);
  expectGlide(g.time(), (1010.0 - 315) / 1800, 2);
}

TEST_F(ChooserTest, AFlickIsFasterThan500PxPerSecondOverAtLeast10Ms) {
  // A big move, then a small one lifted in the same frame: the release
  // time is 0 and counts as 10 ms, so the small move alone sets the speed.
  struct Case {
    double lastMove;
    int to;
  };
  for (const Case c : {Case{-5, 1}, Case{-5.5, 2}}) {
    SCOPED_TRACE(c.lastMove);
    open(1);
    Gestures g(1000);
    g.down(300).next().move(250).next().move(250 + c.lastMove).up(250 + c.lastMove);
    EXPECT_EQ(playAndSettle(g), c.to);
  }
}

TEST_F(ChooserTest, ATouchThatNeverMovesIsReleasedWithTheMovementBeforeIt) {
  open(1);
  Gestures g(1000);
  g.down(460).next().up(460);  // on locked card 2
  EXPECT_EQ(playAndSettle(g), 1) << "no movement yet: no flick";

  g.flick(300, -90);
  EXPECT_EQ(playAndSettle(g), 2);
  // A still touch on (locked) card 2, one frame long: the flick's last
  // 30 px move in one frame makes it a flick again.
  g.down(240).next().up(240);
  EXPECT_EQ(playAndSettle(g), 3);
}

TEST_F(ChooserTest, ReenteringTheChooserForgetsTheLastMovement) {
  open(1);
  Gestures g(1000);
  g.flick(300, -90);
  EXPECT_EQ(playAndSettle(g), 2);
  g.tap(280, 305);                      // chooserMenuArea
  g.at(g.time() + 1000).tap(349, 191);  // the main menu's play area
  perform(g);
  runUntil(g.at(g.time() + 1000).time());
  ASSERT_EQ(sceneNames().back(), "levelsChooser/crossFade");
  EXPECT_EQ(restingCard(), 1);
  g.down(460).next().up(460);
  EXPECT_EQ(playAndSettle(g), 1);
}

TEST_F(ChooserTest, ACancelledTouchLeavesTheCarouselWhereItWas) {
  open(5);
  Gestures g(1000);
  g.down(300).next().move(200).next().cancel(200);
  perform(g);
  runUntil(3000);
  EXPECT_DOUBLE_EQ(slidesX(), -4 * kSpacing - 100);
}

TEST_F(ChooserTest, TapsOpenOnlyUnlockedCards) {
  struct Case {
    const char* what;
    int lastLevel;
    double x;
    const char* scene;  // null: stays in the chooser
  };
  const Case cases[] = {
      {"the resting card", 1, 254, "level1/fade"},
      {"the open card left of the resting one", 2, 20, "level1/fade"},
      {"a two-digit resting card", 10, 239, "level10/fade"},
      {"a locked card right of the resting one", 12, 460, nullptr},
      {"a locked card right of card 1", 1, 460, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.lastLevel);
    Gestures g(1000);
    perform(g.tap(c.x));
    runUntil(2500);
    const auto scenes = sceneNames();
    if (c.scene) {
      EXPECT_EQ(scenes.back(), c.scene);
    } else {
      EXPECT_EQ(scenes.back(), "levelsChooser/none");
      EXPECT_EQ(restingCard(), c.lastLevel);
    }
  }
}

TEST_F(ChooserTest, BottomAreasLeadToTheMenuAndTheSettings) {
  struct Case {
    double x;
    const char* scene;
  };
  for (const Case c : {Case{280, "mainMenu/crossFade"}, Case{410, "settings/crossFade"}}) {
    open(0);
    Gestures g(1000);
    perform(g.tap(c.x, 305));
    runUntil(1100);
    EXPECT_EQ(sceneNames().back(), c.scene);
  }
}

}  // namespace

namespace {

class ChooserKeysTest : public ChooserTest {
 protected:
  bool visible(const char* tag) {
    const Json d = dump();
    const Json* c = findNamed(d["display"], tag);
    return c && (*c)["visible"].get<bool>();
  }
};

// No chevron points past either end, and a burst of presses lands where it
// was aimed and comes to rest within half a second of the last press.
TEST_F(ChooserKeysTest, ABurstOfKeysLandsOnItsCardAndEndsShowNoChevronOut) {
  writeDefaults(allOpen());
  start("levelsChooser");
  runUntil(200);
  ASSERT_EQ(restingCard(), lastCard());
  EXPECT_TRUE(visible("chooserPrevious"));
  EXPECT_FALSE(visible("chooserNext"));
  play("300 key Right\n");
  runUntil(600);
  EXPECT_EQ(restingCard(), lastCard()) << "Right at the last card does nothing";
  std::string burst;
  for (int i = 0; i < 12; ++i) burst += std::to_string(700 + 20 * i) + " key Left\n";
  play(burst);
  EXPECT_TRUE(visible("chooserNext"));
  runUntil(920 + 500);
  EXPECT_EQ(restingCard(), 28);
  burst.clear();
  for (int i = 0; i < 30; ++i) burst += std::to_string(1500 + 20 * i) + " key Left\n";
  play(burst);
  EXPECT_FALSE(visible("chooserPrevious"));
  runUntil(2080 + 500);
  EXPECT_EQ(restingCard(), 1);
  play("2700 key Left\n2720 key Right\n2740 key Right\n");
  runUntil(2740 + 500);
  EXPECT_EQ(restingCard(), 3);
  EXPECT_TRUE(visible("chooserPrevious"));
}

// The chooser shows the stars of every level's best win added up.
TEST_F(ChooserKeysTest, ShowsTheStarsEarnedAcrossTheGame) {
  writeDefaults("lastLevel=5\n");
  std::ofstream(dir_ / "data" / "results") << "level1Stars=3\nlevel1Score=12000\nlevel4Stars=2\nlevel4Score=9000\n";
  start("levelsChooser");
  runUntil(200);
  const Json d = dump();
  const Json* text = findNamed(d["display"], "starTotalText");
  ASSERT_NE(text, nullptr);
  std::string shown, expected;
  for (const auto& g : (*text)["children"]) shown += g["image"].get<std::string>() + " ";
  // Three stars a level of the catalogue are there to earn.
  for (char c : "5/" + std::to_string(3 * lastCard()))
    expected += c == '/' ? std::string("txt_slash.png ") : std::string("txt") + c + ".png ";
  EXPECT_EQ(shown, expected);
}

}  // namespace
