// The debug view (F3): outlines of every body in its kind's colour and
// pose, sensors dashed, joints and marks, drawn over the stage in the
// offscreen pictures; a second F3 takes it all away, and play is the same
// with it on or off.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "display_query.h"
#include "engine/debug_font.h"
#include "engine/debug_view.h"
#include "engine/internal/renderer.h"
#include "engine_fixture.h"
#include "level_fixture.h"
#include "merged_script.h"
#include "picture_compare.h"

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A picture of the stage drawn at twice its size, read pixel by pixel.
class Shot {
 public:
  static Shot ofPng(const std::string& file) {
    Shot s;
    auto surface = picture_compare::loadRgba(file);
    if (!surface) return s;
    s.w_ = surface->w, s.h_ = surface->h;
    for (int y = 0; y < s.h_; ++y)
      for (int x = 0; x < s.w_; ++x) {
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        s.px_.push_back({p[0], p[1], p[2]});
      }
    return s;
  }
  static Shot ofRenderer(const engine::Renderer& r, int w, int h) {
    Shot s;
    s.w_ = w, s.h_ = h;
    const std::string words = r.pixels();
    for (size_t i = 0; i + 3 < words.size(); i += 4) {
      const auto* p = reinterpret_cast<const Uint8*>(words.data() + i);  // B G R A in memory
      s.px_.push_back({p[2], p[1], p[0]});
    }
    return s;
  }
  bool empty() const { return px_.empty(); }
  // Some pixel within a pixel of the stage point (x, y) shows the colour.
  bool showsNear(double stageX, double stageY, Rgb c, int tolerance = 40) const {
    const int cx = static_cast<int>(std::lround(stageX * 2)), cy = static_cast<int>(std::lround(stageY * 2));
    for (int y = cy - 2; y <= cy + 1; ++y)
      for (int x = cx - 2; x <= cx + 1; ++x) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) continue;
        const Rgb p = px_[static_cast<size_t>(y * w_ + x)];
        if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance)
          return true;
      }
    return false;
  }

 private:
  int w_ = 0, h_ = 0;
  std::vector<Rgb> px_;
};

// The kinds' colours as the view draws them.
const Rgb kStatic{115, 242, 115}, kDynamic{255, 204, 51}, kKinematic{89, 191, 255}, kJoint{255, 77, 64},
    kMark{77, 255, 255};
// A sensor's colour over the dark test stage.
const Rgb kSensorOnBlack{204, 92, 184};

struct Point {
  double x, y;
};

// Points every few pixels along the edges of a w x h box centred at (x, y)
// and turned by the degrees, clockwise on screen.
std::vector<Point> boxEdge(double x, double y, double w, double h, double degrees, double every = 3) {
  const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
  const double corners[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
  std::vector<Point> out;
  for (int i = 0; i < 4; ++i) {
    const double* p = corners[i];
    const double* q = corners[(i + 1) % 4];
    const double length = std::hypot(q[0] - p[0], q[1] - p[1]);
    for (double t = every / 2; t < length; t += every) {
      const double lx = p[0] + (q[0] - p[0]) * t / length, ly = p[1] + (q[1] - p[1]) * t / length;
      out.push_back({x + lx * c - ly * s, y + lx * s + ly * c});
    }
  }
  return out;
}

double shareShowing(const Shot& shot, const std::vector<Point>& points, Rgb c, int tolerance = 40) {
  int n = 0;
  for (const Point& p : points) n += shot.showsNear(p.x, p.y, c, tolerance);
  return points.empty() ? 0 : static_cast<double>(n) / static_cast<double>(points.size());
}

// A small world of every kind on a dark stage: a static floor, a turned
// dynamic crate and a kinematic paddle joined at a pivot, a round stone and
// a sensor.
class DebugWorld : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto add = [this](const std::shared_ptr<engine::DisplayObject>& o, engine::BodyType type, engine::BodyPart part,
                      const std::string& name, bool sensor = false) {
      o->name = name;
      eng().stage()->insert(o);
      engine::BodyDef def;
      def.type = type;
      def.sensor = sensor;
      def.parts.push_back(part);
      eng().physics().addBody(o, def);
    };
    auto dark = engine::Rect::create(0, 0, 480, 320);
    dark->fill = {0, 0, 0, 1};
    eng().stage()->insert(dark);
    add(engine::Rect::create(40, 280, 400, 20), engine::BodyType::Static, {.width = 400, .height = 20}, "floor");
    crate = engine::Rect::create(100, 100, 40, 30);
    crate->fill.a = 0;
    crate->setRotation(30);
    add(crate, engine::BodyType::Dynamic, {.width = 40, .height = 30}, "crate");
    paddle = engine::Rect::create(260, 80, 80, 10);
    paddle->fill.a = 0;
    add(paddle, engine::BodyType::Kinematic, {.width = 80, .height = 10}, "paddle");
    stone = engine::Circle::create(380, 150, 20);
    stone->fill.a = 0;
    add(stone, engine::BodyType::Static, {.shape = engine::BodyPart::Shape::Circle, .radius = 20}, "stone");
    gate = engine::Rect::create(200, 200, 60, 40);
    gate->fill.a = 0;
    add(gate, engine::BodyType::Static, {.width = 60, .height = 40}, "gate", true);
    pivot = eng().physics().addPivotJoint(*crate, *paddle, 200, 120);
    eng().physics().setGravity(0, 0);
  }
  void pressF3() { eng().input().pushKey(engine::KeyEvent{"F3"}); }
  Shot draw() {
    renderer->draw(eng().stage());
    return Shot::ofRenderer(*renderer, 960, 640);
  }
  std::shared_ptr<engine::Rect> crate, paddle, gate;
  std::shared_ptr<engine::Circle> stone;
  std::unique_ptr<engine::Joint> pivot;
  std::unique_ptr<engine::Renderer> renderer = engine::Renderer::offscreen(2);
};

TEST_F(DebugWorld, F3OutlinesEveryBodyInItsKindsColourAtItsPoseAndASecondF3TakesItAway) {
  step();
  const Shot before = draw();
  pressF3();
  step();
  const Shot on = draw();
  ASSERT_TRUE(eng().debugView().on());
  const auto floorEdge = boxEdge(240, 290, 400, 20, 0);
  const auto crateEdge = boxEdge(crate->x(), crate->y(), 40, 30, crate->rotation());
  const auto paddleEdge = boxEdge(paddle->x(), paddle->y(), 80, 10, paddle->rotation());
  // The crate is checked where it stands, turned: its outline drawn upright
  // would miss most of these points.
  EXPECT_GT(shareShowing(on, floorEdge, kStatic), 0.9);
  EXPECT_GT(shareShowing(on, crateEdge, kDynamic), 0.9);
  EXPECT_GT(shareShowing(on, paddleEdge, kKinematic), 0.9);
  EXPECT_LT(shareShowing(on, boxEdge(crate->x(), crate->y(), 40, 30, 0), kDynamic), 0.6);
  std::vector<Point> ring;
  for (int i = 0; i < 36; ++i) ring.push_back({380 + 20 * std::cos(i * M_PI / 18), 150 + 20 * std::sin(i * M_PI / 18)});
  EXPECT_GT(shareShowing(on, ring, kStatic), 0.9);
  for (const auto* edge : {&floorEdge, &crateEdge, &paddleEdge}) EXPECT_EQ(shareShowing(before, *edge, kStatic), 0);
  EXPECT_EQ(shareShowing(before, ring, kStatic), 0);

  pressF3();
  step();
  const Shot off = draw();
  EXPECT_FALSE(eng().debugView().on());
  EXPECT_EQ(shareShowing(off, floorEdge, kStatic), 0);
  EXPECT_EQ(shareShowing(off, crateEdge, kDynamic), 0);
  EXPECT_EQ(shareShowing(off, paddleEdge, kKinematic), 0);
  EXPECT_EQ(shareShowing(off, ring, kStatic), 0);
}

TEST_F(DebugWorld, ASensorIsDashedAndTheOutlinesFollowTheirBodies) {
  pressF3();
  step();
  const Shot first = draw();
  // Dashes and gaps of equal length: about half the edge is drawn.
  const auto gateEdge = boxEdge(200 + 30, 200 + 20, 60, 40, 0, 1);
  const double dashed = shareShowing(first, gateEdge, kSensorOnBlack);
  EXPECT_GT(dashed, 0.3);
  EXPECT_LT(dashed, 0.85);
  // The paddle is steered away; its outline goes with it.
  paddle->steer(300, 200, 45);
  runUntil(200);
  const Shot moved = draw();
  EXPECT_GT(shareShowing(moved, boxEdge(paddle->x(), paddle->y(), 80, 10, paddle->rotation()), kKinematic), 0.9);
  EXPECT_LT(shareShowing(moved, boxEdge(300, 85, 80, 10, 0), kKinematic), 0.3);
  // A body that goes takes its outline with it.
  gate->removeSelf();
  step();
  EXPECT_EQ(shareShowing(draw(), gateEdge, kSensorOnBlack), 0);
}

TEST_F(DebugWorld, AJointIsALineBetweenItsAnchorsAndMarksAreCrosses) {
  eng().debugView().setMarks({{"spawn", 60, 60}, {"pivot", 420, 40}});
  pressF3();
  step();
  const Shot on = draw();
  double ax = 0, ay = 0;
  pivot->anchor(ax, ay);
  EXPECT_TRUE(on.showsNear(ax, ay, kJoint));
  for (const Point& m : {Point{60, 60}, Point{420, 40}}) {
    int arms = 0;
    for (double d : {-4.0, -2.0, 2.0, 4.0})
      arms += on.showsNear(m.x + d, m.y + d, kMark) + on.showsNear(m.x + d, m.y - d, kMark);
    EXPECT_EQ(arms, 8) << m.x;
    // Its label's letters stand to its right: white on the dark stage.
    int letters = 0;
    for (double x = m.x + 8; x < m.x + 38; x += 1) letters += on.showsNear(x, m.y, {255, 255, 255}, 30);
    EXPECT_GT(letters, 5) << m.x;
  }
  // Marks that nearly meet have their labels one under the other.
  eng().debugView().setMarks({{"spawn", 100, 200}, {"pivot", 101, 201}});
  step();
  const Shot close = draw();
  int upper = 0, lower = 0;
  for (double x = 108; x < 138; x += 1) {
    upper += close.showsNear(x, 200, {255, 255, 255}, 30);
    lower += close.showsNear(x, 211, {255, 255, 255}, 30);
  }
  EXPECT_GT(upper, 5);
  EXPECT_GT(lower, 5);
  // A scene switch clears what the scene marked.
  eng().scenes().add("empty", [] {
    struct Empty : engine::Scene {
      engine::GroupPtr create() override { return engine::Group::create(); }
    };
    return std::make_unique<Empty>();
  });
  eng().scenes().gotoScene("empty");
  step();
  step();
  EXPECT_TRUE(eng().debugView().marks().empty());
  EXPECT_FALSE(draw().showsNear(100, 200, kMark));
}

// A shipped level, played through a script: the view shows over it in the
// screenshots, and what is played, logged and dumped is the same with it.
class DebugViewOnLevels : public LevelFixture {
 protected:
  void startScaled(const std::string& scene) {
    engine::RuntimeOptions o;
    o.headless = true;
    o.scene = scene;
    o.scale = 2;
    o.dataDir = (dir_ / "data").string();
    o.assets = assetsDir_;
    o.events = eventsPath();
    session_ = std::make_unique<engine::HeadlessSession>(o, app::gameHooks());
  }
  // The log without the run's wall-clock time.
  std::string logOfPlay() {
    std::string out;
    for (auto e : events()) {
      e.erase("wallMs");
      out += e.dump() + "\n";
    }
    return out;
  }
};

TEST_F(DebugViewOnLevels, TheViewShowsOverALevelInScreenshotsOnlyWhileOn) {
  startScaled("level11");
  play("2000 screenshot " + path("before.png") + "\n2050 key F3\n2100 screenshot " + path("on.png") +
       "\n2150 key F3\n2200 screenshot " + path("after.png") + "\n");
  const Shot before = Shot::ofPng(path("before.png")), on = Shot::ofPng(path("on.png")),
             after = Shot::ofPng(path("after.png"));
  ASSERT_FALSE(on.empty());
  // Every static rectangle of ground the level stands, some of them turned.
  std::vector<const nlohmann::ordered_json*> grounds;
  const nlohmann::ordered_json state = dump();
  display_query::collect(
      state["display"],
      [](const nlohmann::ordered_json& n) {
        return n["type"] == "rect" && n["name"] == "ground" && n.contains("body");
      },
      grounds);
  int checked = 0, turned = 0;
  for (const auto* g : grounds) {
    const nlohmann::ordered_json& n = *g;
    const double w = n["width"], h = n["height"], x = n["x"], y = n["y"], r = n["rotation"];
    if (w < 20 || h < 3 || x - w / 2 < 0 || x + w / 2 > 480 || y - h / 2 < 0 || y + h / 2 > 320) continue;
    const auto edge = boxEdge(x, y, w, h, r);
    SCOPED_TRACE(n.dump());
    EXPECT_GT(shareShowing(on, edge, kStatic, 30), 0.8);
    EXPECT_LT(shareShowing(before, edge, kStatic, 30), 0.3);
    EXPECT_LT(shareShowing(after, edge, kStatic, 30), 0.3);
    ++checked;
    turned += r != 0;
  }
  EXPECT_GT(checked, 3);
  EXPECT_GT(turned, 0);
}

// On a crowded level (a row of dynamite, walls at the stage's edges) every
// label is read whole: none covers another, and none runs off the stage.
TEST_F(DebugViewOnLevels, LabelsOnACrowdedLevelStayClearOfEachOtherAndOnTheStage) {
  start("level40");
  play("500 key F3\n");
  runUntil(2000);
  const engine::DisplayObject* overlay = eng().debugView().overlay();
  ASSERT_NE(overlay, nullptr);
  std::vector<engine::Bounds> boxes;
  std::vector<const engine::Group*> labels;
  std::function<void(const engine::DisplayObject&)> find = [&](const engine::DisplayObject& o) {
    const auto* g = dynamic_cast<const engine::Group*>(&o);
    if (!g) return;
    if (g->name == "debugLabel") labels.push_back(g);
    for (const auto& c : g->children()) find(*c);
  };
  find(*overlay);
  for (const engine::Group* label : labels) {
    const auto* letters = label;
    if (letters->numChildren() == 0) continue;
    const double w = engine::DebugView::labelWidth(std::string(letters->numChildren(), 'x'));
    const double h = engine::debug_font::kCellHeight * engine::debug_font::kStageScale;
    boxes.push_back({label->x(), label->y(), label->x() + w, label->y() + h, false});
  }
  ASSERT_GT(boxes.size(), 15u);
  for (size_t i = 0; i < boxes.size(); ++i) {
    const engine::Bounds& a = boxes[i];
    EXPECT_TRUE(a.xMin >= 0 && a.yMin >= 0 && a.xMax <= 480 && a.yMax <= 320)
        << "label at " << a.xMin << ", " << a.yMin;
    for (size_t k = 0; k < i; ++k) {
      const engine::Bounds& b = boxes[k];
      EXPECT_FALSE(a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax)
          << "labels at " << a.xMin << ", " << a.yMin << " and " << b.xMin << ", " << b.yMin;
    }
  }
}

TEST_F(DebugViewOnLevels, AWinningRunPlaysAndLogsTheSameWithTheViewOn) {
  for (int level : {11, 29, 33}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string shots = solutionShots(level);
    ASSERT_FALSE(shots.empty());
    std::string plain, viewed;
    nlohmann::ordered_json plainEnd, viewedEnd;
    for (bool view : {false, true}) {
      TearDown();
      SetUp();
      start("level" + std::to_string(level));
      // On from the start, off and on again during the shots, with a picture.
      const std::string extra = "10 key F3\n3000 key F3\n3500 key F3\n4000 screenshot " + path("mid.png") + "\n";
      play(view ? mergedScript(shots, extra) : shots);
      // Past the last shot, until the outcome is shown.
      runUntil(session().lastScriptTime() + 15000);
      (view ? viewed : plain) = logOfPlay();
      (view ? viewedEnd : plainEnd) = dump();
      EXPECT_EQ(eng().debugView().on(), view);
    }
    EXPECT_EQ(viewed, plain);
    EXPECT_EQ(viewedEnd, plainEnd);
    EXPECT_NE(plain.find("\"won\""), std::string::npos) << plain.substr(0, 2000);
  }
}

}  // namespace
