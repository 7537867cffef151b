/*
 * Checks the number displays built by hud::Counter: which digit images they show, where the digits
 * stand, and what survives hiding, destruction or a new engine. Tests fetch a counter for the
 * fixture's current engine through hud::score, hud::shots or hud::timeout, change it with init and
 * setScore, then read the resulting images back from its display group. digitsOf does that
 * reading, and filesOf and expectAbutting work on its result. Here score and shots go through init
 * before setScore, while timeout has its group as soon as it is fetched.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixture.h"
#include "hud/counter.h"

namespace {

struct Digit {
  std::string file;
  double left, right, centreX, centreY, width, height;
};

// The digits a counter shows, left to right, in its group's coordinates.
std::vector<Digit> digitsOf(const hud::Counter& counter) {
  const auto& group = counter.group();
  // The digits are expected in the group's last child. A timeout without a value has its frame
  // there, a Rect, so the cast yields null and the list stays empty.
  auto digitGroup = std::dynamic_pointer_cast<engine::Group>(group->child(group->numChildren() - 1));
  std::vector<Digit> digits;
  if (!digitGroup) return digits;
  for (const auto& child : digitGroup->children()) {
    auto image = std::dynamic_pointer_cast<engine::Image>(child);
    if (!image) continue;
    const double w = image->width(), h = image->height();
    // An image's x is its centre, so the edges lie half a width to each side: x -20 and width 10
    // give -25 and -15.
    digits.push_back({image->file(), image->x() - w / 2, image->x() + w / 2, image->x(), image->y(), w, h});
  }
  // Sorting by position keeps the result independent of the order in which the counter inserted
  // its images.
  std::sort(digits.begin(), digits.end(), [](const Digit& a, const Digit& b) { return a.centreX < b.centreX; });
  return digits;
}

std::vector<std::string> filesOf(const hud::Counter& counter) {
  std::vector<std::string> files;
  for (const auto& d : digitsOf(counter)) files.push_back(d.file);
  return files;
}

void expectAbutting(const std::vector<Digit>& digits) {
  // Writing i + 1 < size rather than i < size - 1 keeps an empty list from wrapping the unsigned
  // size. Lists of no or one digit pass without a check, so callers test the count themselves.
  for (size_t i = 0; i + 1 < digits.size(); ++i) EXPECT_NEAR(digits[i].right, digits[i + 1].left, 1e-9) << i;
}

using CounterTest = EngineFixture;

TEST_F(CounterTest, DrawsTheDecimalDigitsOfTheValue) {
  const std::pair<int, std::vector<std::string>> cases[] = {
      {0, {"y0.png"}},
      {7, {"y7.png"}},
      {105, {"y1.png", "y0.png", "y5.png"}},
      {2000, {"y2.png", "y0.png", "y0.png", "y0.png"}},
      {-3, {"y0.png"}},  // no image for a minus sign
  };
  hud::shots(eng()).init(1);
  for (const auto& [value, files] : cases) {
    hud::shots(eng()).setScore(value);
    // The stored value is not clamped to what can be drawn: -3 is returned as -3 although the
    // picture shows 0.
    EXPECT_EQ(hud::shots(eng()).getScore(), value);
    EXPECT_EQ(filesOf(hud::shots(eng())), files) << value;
  }
}

struct AnchorCase {
  const char* name;
  // A function rather than a reference, so the counter is looked up from the engine of the running
  // test.
  hud::Counter& (*counter)(engine::Engine&);
  const char* zeroImage;
  bool centred;  // else the right edge stands on the anchor
  double anchorX, anchorY;
};

TEST_F(CounterTest, RightMostDigitStandsOnTheAnchorAtHalfItsNaturalSize) {
  const AnchorCase cases[] = {
      {"score", hud::score, "o0.png", true, -10, 0},
      {"shots", hud::shots, "y0.png", false, -10, 0},
      {"timeout", hud::timeout, "o0.png", false, 190, 50},
  };
  for (const auto& c : cases) {
    hud::Counter& counter = c.counter(eng());
    // timeout is left out because its group exists without init; the cast gives hud::timeout the
    // exact pointer type stored in the table.
    if (c.counter != static_cast<hud::Counter& (*)(engine::Engine&)>(hud::timeout)) counter.init();
    // Zero draws a single digit, so digits[0] is also the right-most one, which the anchor applies
    // to.
    counter.setScore(0);
    auto digits = digitsOf(counter);
    ASSERT_EQ(digits.size(), 1u) << c.name;
    int naturalW = 0, naturalH = 0;
    ASSERT_TRUE(engine::naturalImageSize(c.zeroImage, naturalW, naturalH));
    EXPECT_EQ(digits[0].file, c.zeroImage) << c.name;
    // Dividing by 2.0 keeps the half of an odd size: 35 pixels must give 17.5, not 17.
    EXPECT_DOUBLE_EQ(digits[0].width, naturalW / 2.0) << c.name;
    EXPECT_DOUBLE_EQ(digits[0].height, naturalH / 2.0) << c.name;
    EXPECT_DOUBLE_EQ(c.centred ? digits[0].centreX : digits[0].right, c.anchorX) << c.name;
    EXPECT_DOUBLE_EQ(digits[0].centreY, c.anchorY) << c.name;
  }
}

TEST_F(CounterTest, ShotsLosingADigitKeepTheirRightEdge) {
  hud::shots(eng()).init(10);
  auto ten = digitsOf(hud::shots(eng()));
  ASSERT_EQ(filesOf(hud::shots(eng())), (std::vector<std::string>{"y1.png", "y0.png"}));
  expectAbutting(ten);
  hud::shots(eng()).setScore(9);
  auto nine = digitsOf(hud::shots(eng()));
  ASSERT_EQ(nine.size(), 1u);
  EXPECT_EQ(nine[0].file, "y9.png");
  // ten[1] is the units digit of 10, so the 9 has to end exactly where that 0 ended.
  EXPECT_DOUBLE_EQ(nine[0].right, ten[1].right);
  EXPECT_DOUBLE_EQ(nine[0].right, -10);
}

TEST_F(CounterTest, ShotsInitHidesTheValueUntilPlaced) {
  // Passing a plain number sets the value and leaves the group transparent; the later call with
  // braces places it and makes it visible, keeping the 3.
  auto group = hud::shots(eng()).init(3);
  eng().stage()->insert(group);
  EXPECT_EQ(group->alpha(), 0);
  EXPECT_EQ(hud::shots(eng()).getScore(), 3);
  EXPECT_EQ(hud::shots(eng()).init({395, 303, 1}), group);
  EXPECT_EQ(group->alpha(), 1);
  auto digits = digitsOf(hud::shots(eng()));
  ASSERT_EQ(digits.size(), 1u);
  EXPECT_EQ(digits[0].file, "y3.png");
  double stageX = 0, stageY = 0;
  group->child(0)->worldTransform().apply(digits[0].right, digits[0].centreY, stageX, stageY);
  // The group's x of 395 plus the right edge's -10 gives 385; the vertical anchor is 0, so y stays
  // 303.
  EXPECT_DOUBLE_EQ(stageX, 385);
  EXPECT_DOUBLE_EQ(stageY, 303);
}

TEST_F(CounterTest, ScoreDigitsOverlapByAFractionOfTheirWidth) {
  hud::score(eng()).init();
  hud::score(eng()).setScore(10000);
  auto digits = digitsOf(hud::score(eng()));
  ASSERT_EQ(filesOf(hud::score(eng())), (std::vector<std::string>{"o1.png", "o0.png", "o0.png", "o0.png", "o0.png"}));
  EXPECT_DOUBLE_EQ(digits.back().centreX, -10);
  for (size_t i = 0; i + 1 < digits.size(); ++i) {
    // The step is set by the digit on the right: if that is 14 wide and centred at -10, its left
    // neighbour is centred at -20. A step shorter than the width makes them overlap.
    EXPECT_NEAR(digits[i].centreX, digits[i + 1].centreX - digits[i + 1].width / 1.4, 1e-9) << i;
    EXPECT_LT(digits[i + 1].left, digits[i].right) << "digits " << i << " and " << i + 1 << " overlap";
  }
}

TEST_F(CounterTest, TimeoutCountsDownInsideItsFrameOnTheStage) {
  hud::Counter& timeout = hud::timeout(eng());
  const auto& group = timeout.group();
  EXPECT_EQ(group->parent(), eng().stage().get());
  auto frame = std::dynamic_pointer_cast<engine::Rect>(group->child(0));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->alpha(), 0);
  auto bounds = group->localBounds();
  EXPECT_EQ(bounds.xMin, 0);
  EXPECT_EQ(bounds.yMin, 0);
  // The transparent frame still counts towards the bounds. The digits' anchor of 190, 50 is
  // therefore 10 in from its right edge and halfway down.
  EXPECT_EQ(bounds.width(), 200);
  EXPECT_EQ(bounds.height(), 100);
  EXPECT_TRUE(digitsOf(timeout).empty()) << "nothing is drawn before the first value";

  // Running from 60 to 0 crosses the step from 10 to 9, where the digit count drops but the right
  // edge must not move.
  for (int seconds = 60; seconds >= 0; --seconds) {
    timeout.setScore(seconds);
    auto digits = digitsOf(timeout);
    ASSERT_EQ(digits.size(), seconds >= 10 ? 2u : 1u) << seconds;
    EXPECT_DOUBLE_EQ(digits.back().right, 190) << seconds;
    EXPECT_DOUBLE_EQ(digits.back().centreY, 50) << seconds;
    expectAbutting(digits);
    ASSERT_EQ(group->numChildren(), 2u) << "the frame stays, one digit group replaces the last";
    EXPECT_EQ(group->child(0), frame);
  }

  // Holding this pointer keeps the digit group in memory, so a redrawn one could not pass the
  // comparison by reusing its address.
  auto shown = group->child(1);
  timeout.init({288, 10, 1});
  EXPECT_EQ(timeout.group(), group);
  EXPECT_EQ(group->x(), 288);
  EXPECT_EQ(group->alpha(), 1);
  EXPECT_EQ(group->child(1), shown) << "placing it does not redraw";
}

TEST_F(CounterTest, ScoreInitWithoutOptionsOnlyHidesIt) {
  auto group = hud::score(eng()).init();
  EXPECT_EQ(group->x(), -1000);
  EXPECT_EQ(group->y(), -1000);
  EXPECT_EQ(filesOf(hud::score(eng())), std::vector<std::string>{"o0.png"});

  hud::score(eng()).init({390, 125, 1});
  hud::score(eng()).setScore(1234);
  // Once placed, init without options changes only the alpha: position and value stay, and a
  // second call makes no further difference.
  EXPECT_EQ(hud::score(eng()).init(), group);
  EXPECT_EQ(hud::score(eng()).init(), group);
  EXPECT_EQ(group->x(), 390);
  EXPECT_EQ(group->y(), 125);
  EXPECT_EQ(group->alpha(), 0);
  EXPECT_EQ(hud::score(eng()).getScore(), 1234);
  EXPECT_EQ(filesOf(hud::score(eng())), (std::vector<std::string>{"o1.png", "o2.png", "o3.png", "o4.png"}));
}

struct RebuildCase {
  const char* name;
  hud::Counter& (*counter)(engine::Engine&);
  int valueAfter;
  std::vector<std::string> filesAfter;
};

TEST_F(CounterTest, DestroyedGroupIsReplacedAtTheNextInit) {
  const RebuildCase cases[] = {
      {"score starts again from 0", hud::score, 0, {"o0.png"}},
      {"shots keep their value", hud::shots, 500, {"y5.png", "y0.png", "y0.png"}},
  };
  for (const auto& c : cases) {
    hud::Counter& counter = c.counter(eng());
    auto scene = engine::Group::create();
    // The counter's group becomes a child of the scene, so removing the scene destroys it while
    // the counter itself lives on.
    scene->insert(counter.init({10, 20, 1}));
    counter.setScore(500);
    // This copy keeps the dead group allocated, which makes the later check for a different
    // pointer meaningful.
    auto old = counter.group();
    scene->removeSelf();
    ASSERT_FALSE(old->alive());

    auto fresh = counter.init({100, 50, 1});
    EXPECT_NE(fresh, old) << c.name;
    EXPECT_TRUE(fresh->alive()) << c.name;
    EXPECT_EQ(fresh->x(), 100) << c.name;
    EXPECT_EQ(fresh->y(), 50) << c.name;
    EXPECT_EQ(fresh->alpha(), 1) << c.name;
    EXPECT_EQ(counter.getScore(), c.valueAfter) << c.name;
    EXPECT_EQ(filesOf(counter), c.filesAfter) << c.name;
  }
}

TEST_F(CounterTest, EachRunStartsWithFreshCounters) {
  hud::score(eng()).init();
  hud::score(eng()).setScore(700);
  auto oldTimeout = hud::timeout(eng()).group();
  // Replacing the engine must drop the 700 even though init is not called again, and must give
  // timeout a new group on the new stage.
  makeEngine();
  EXPECT_EQ(hud::score(eng()).getScore(), 0);
  EXPECT_NE(hud::timeout(eng()).group(), oldTimeout);
  EXPECT_EQ(hud::timeout(eng()).group()->parent(), eng().stage().get());
}

}  // namespace
