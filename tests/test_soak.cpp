// A long, seeded game of random gestures and taps from level 1 on: drags
// with jumps and stops at the edges, cancels, two fingers, quick re-touches,
// aimed shots, taps anywhere and on every tap area of the level and its
// overlays. Whatever scene is on is played on; the menus give way to the
// next level that has data, in turn, so that every level is played. After
// every frame the rules' invariants must hold.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "art/picture_sizes.h"
#include "game_fixture.h"
#include "hud/counter.h"
#include "levels/reader/catalogue.h"
#include "levels/reader/data_files.h"
#include "rules/level_context.h"
#include "rules/level_state.h"
#include "rules/run.h"

namespace {

constexpr int kGestures = 60000;  // GORVANTA_SOAK_GESTURES asks for another number
constexpr uint32_t kSeed = 20261222;

// Where the level's and the overlays' tap areas are.
constexpr double kAreas[][2] = {
    {37, 310},  {130, 310}, {236, 310},              // pause, restart, menu
    {190, 225}, {317, 225},                          // pause overlay: resume, main menu
    {225, 245}, {235, 210},                          // restart overlay: resume, restart
    {225, 210},                                      // main-menu overlay: main menu
    {195, 225}, {313, 225}, {192, 224}, {313, 224},  // won and lost: next, menu, try again, menu
};

class Gestures {
 public:
  explicit Gestures(uint32_t seed) : rng_(seed) {}

  // One gesture's script lines, starting at t; t moves on past its end.
  std::string next(double& t) {
    std::ostringstream s;
    s.precision(10);
    auto line = [&](const std::string& what) {
      s << t << ' ' << what << '\n';
      t += 17 + pick(50);
    };
    switch (pick(12)) {
      case 0:
      case 1:
      case 2: {  // a drag, lifted or taken away
        double x = 1 + pick(479), y = 1 + pick(290);
        line(touch("down", 1, x, y));
        for (int k = pick(9); k > 0; --k) {
          const int jump = pick(10) == 0 ? 80 : 45;
          x = clampTo(x + pick(2 * jump + 1) - jump, 480);
          y = clampTo(y + pick(2 * jump + 1) - jump, 320);
          if (pick(15) == 0) (pick(2) ? x : y) = 0;  // onto the edge: no sample
          line(touch("move", 1, x, y));
        }
        line(touch(pick(8) == 0 ? "cancel" : "up", 1, x, y));
        break;
      }
      case 3: {  // two fingers, lifted in either order
        line(touch("down", 1, 100 + pick(300), 50 + pick(200)));
        line(touch("down", 2, 100 + pick(300), 50 + pick(200)));
        line(touch("move", 2, 100 + pick(300), 50 + pick(200)));
        const bool firstFirst = pick(2) == 0;
        line(touch("up", firstFirst ? 1 : 2, 200, 100));
        line(touch("up", firstFirst ? 2 : 1, 200, 100));
        break;
      }
      case 4: {  // lift and touch again at once
        line(touch("down", 1, 300, 100));
        line(touch("up", 1, 300, 100));
        line(touch("down", 1, 310, 110));
        line(touch("up", 1, 310, 110));
        break;
      }
      case 5:
      case 6: {  // an aimed shot
        std::ostringstream shot;
        shot << "shot " << -(pick(90)) << ' ' << 0.6 + pick(25) / 10.0;
        line(shot.str());
        t += 300;
        break;
      }
      case 7: line("tap " + std::to_string(pick(480)) + " " + std::to_string(pick(320))); break;
      case 8:
      case 9: {
        const auto& a = kAreas[pick(sizeof kAreas / sizeof kAreas[0])];
        line("tap " + std::to_string(a[0]) + " " + std::to_string(a[1]));
        break;
      }
      default:  // let things settle
        t += 500 + pick(3500);
        break;
    }
    return s.str();
  }

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  static double clampTo(double v, double hi) { return v < 0 ? 0 : v > hi ? hi : v; }
  static std::string touch(const char* phase, int finger, double x, double y) {
    std::ostringstream s;
    s << phase << ' ' << finger << ' ' << x << ' ' << y;
    return s.str();
  }
  std::mt19937 rng_;
};

struct Tally {
  int frames = 0, levelVisits = 0;
  std::map<int, int> visitsByLevel;
};

// The levels the game has data for, in order.
std::vector<int> builtLevels() {
  std::vector<int> out;
  for (int n = 1; n <= levels::levelCount(); ++n)
    if (std::filesystem::exists(levels::dataPath("levels/level" + std::to_string(n) + ".json"))) out.push_back(n);
  return out;
}

class Soak : public GameFixture {
 protected:
  // The invariants of the level on stage, after a frame.
  void check(Tally& tally) {
    auto& scenes = eng().scenes();
    const std::string& scene = scenes.current();
    if (scene == "mainMenu" || scene == "levelsChooser" || scene == "settings") {
      if (!reentering_) {
        next_ = (next_ + 1) % built_.size();
        scenes.gotoScene("level" + std::to_string(built_[next_]));
      }
      reentering_ = true;
      return;
    }
    if (scene.rfind("level", 0) != 0) return;
    reentering_ = false;
    const auto level = rules::run(eng()).level.lock();
    if (!level) return;
    const rules::LevelState& s = *level;
    const auto* power = s.arrowPower.get();
    const auto* outline = s.arrowOutline.get();
    if (!power || !outline) return;
    if (visit_.lock() != scenes.currentGroup()) {
      visit_ = scenes.currentGroup();
      lastScore_ = s.gameScore;
      ++tally.levelVisits;
      ++tally.visitsByLevel[s.currentLevel];
    }
    const double t = eng().now();
    ASSERT_GE(hud::shots(eng()).getScore(), 0) << "at " << t;
    ASSERT_GE(s.gameScore, lastScore_) << "at " << t;
    lastScore_ = s.gameScore;
    ASSERT_DOUBLE_EQ(s.power, 3 * power->width() / art::kArrowPower.width) << "at " << t;
    ASSERT_EQ(power->rotation(), outline->rotation()) << "at " << t;
    ASSERT_EQ(s.angle, power->rotation()) << "at " << t;
    ASSERT_GE(s.touchingScreen, 0) << "at " << t;
    if (s.outcomeShown != rules::Outcome::None) {
      ASSERT_TRUE(s.holdFiring) << "at " << t;
      ASSERT_TRUE(s.gamePaused) << "at " << t;
    }
  }

  // What led up to a broken invariant: the last seconds of the event log.
  void printRecentEvents() {
    for (const auto& e : events())
      if (e["t"].get<double>() > eng().now() - 9000 && e["event"] != "sound" && e["event"] != "music")
        std::printf("%s\n", e.dump().c_str());
  }

  const std::vector<int> built_ = builtLevels();
  size_t next_ = 0;          // the level of built_ that a menu gave way to last
  bool reentering_ = false;  // a level has been asked for, from a menu
  std::weak_ptr<engine::Group> visit_;
  int lastScore_ = 0;
};

TEST_F(Soak, ThousandsOfRandomGesturesKeepTheRulesInvariants) {
  const auto wall = std::chrono::steady_clock::now();
  start("level1");
  Gestures gestures(kSeed);
  Tally tally;
  double t = 1100;
  const char* asked = std::getenv("GORVANTA_SOAK_GESTURES");
  const int played = asked ? std::max(1, std::atoi(asked)) : kGestures;
  for (int g = 0; g < played; ++g) {
    session().queue(gestures.next(t));
    while (eng().now() <= t) {
      ASSERT_TRUE(session().frame());
      ++tally.frames;
      check(tally);
      if (HasFatalFailure()) return printRecentEvents();
    }
  }
  const auto count = [&](const std::string& name) { return events(name).size(); };
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  std::printf(
      "soak: %d gestures, %.1f virtual minutes, %d frames, %d level visits, %zu shots, %zu blasts, "
      "%zu outcomes, %.1f s\n",
      played, eng().now() / 60000, tally.frames, tally.levelVisits, count("fire"), count("blast"), count("outcome"),
      seconds);
  // The game was really played: shots, blasts, outcomes and new visits.
  EXPECT_GT(count("fire"), 800u);
  EXPECT_GT(count("blast"), 300u);
  EXPECT_GT(count("outcome"), 200u);
  EXPECT_GT(tally.levelVisits, 200);
  std::printf("soak: visits by level:");
  for (const auto& [level, visits] : tally.visitsByLevel) std::printf(" %d:%d", level, visits);
  std::printf("\n");
  ASSERT_FALSE(built_.empty());
  for (int level : built_) EXPECT_GT(tally.visitsByLevel[level], 10) << "level " << level;
}

}  // namespace
