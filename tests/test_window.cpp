// The window: where a click lands on the stage in a window or on a screen
// of any shape, and the window's size and place remembered between runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/internal/viewport.h"
#include "engine/internal/window_geometry.h"

namespace {

namespace fs = std::filesystem;

// Each expected point can be worked out by hand from a 480 x 320 stage. On a 1280 x 800 screen the
// smaller of 1280/480 and 800/320 wins, 2.5, so the stage is 1200 wide with a 40 pixel bar on each
// side. A click at x 20 then gives (20 - 40) / 2.5 = -8: points on a bar come out beyond the
// stage's edge and are not clamped to it.
TEST(Window, ClicksMapToTheStageThroughTheShapeKeepingFit) {
  struct Case {
    const char* what;
    double w, h;
    bool stretch;
    double wx, wy;  // a click in the window
    double sx, sy;  // where it lands on the stage
  } cases[] = {
      {"3:2 window, exact", 960, 640, false, 480, 320, 240, 160},
      {"16:10 screen: bars left and right", 1280, 800, false, 40, 0, 0, 0},
      {"16:10 screen, right edge of the stage", 1280, 800, false, 1240, 800, 480, 320},
      {"16:10 screen, on the left bar", 1280, 800, false, 20, 400, -8, 160},
      {"16:9 screen", 1920, 1080, false, 960, 540, 240, 160},
      {"wide low window: bars left and right", 1100, 400, false, 250, 400, 0, 320},
      {"tall window: bars above and below", 480, 600, false, 240, 140, 240, 0},
      {"stretched: the old fill", 1100, 400, true, 550, 100, 240, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::Viewport v = engine::fitStage(c.w, c.h, c.stretch);
    // Stretching 1100 x 400 scales x by about 2.29 and y by 1.25, so equal scales are only
    // expected without it.
    if (!c.stretch) {
      EXPECT_DOUBLE_EQ(v.scaleX, v.scaleY) << "round things stay round";
    }
    double sx = 0, sy = 0;
    v.toStage(c.wx, c.wy, sx, sy);
    EXPECT_NEAR(sx, c.sx, 1e-9);
    EXPECT_NEAR(sy, c.sy, 1e-9);
  }
}

// Gives each test an empty folder of its own; the process id in its name keeps test programs
// running at the same time apart.
class WindowFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("gorvanta-window-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The game keeps its geometry under this same name in its data folder, so a test can pass dir_
  // to a run and read the result here.
  std::string path() const { return (dir_ / "window").string(); }
  fs::path dir_;
};

TEST_F(WindowFile, RemembersSizePlaceAndFullScreen) {
  engine::WindowGeometry g;
  g.x = 120;
  g.y = -30;  // a window partly above a second screen
  g.width = 1100;
  g.height = 400;
  g.fullscreen = true;
  ASSERT_TRUE(engine::saveWindowGeometry(path(), g));
  EXPECT_EQ(engine::loadWindowGeometry(path()), g);
  // A finished save leaves no ".saving" file beside the real one.
  EXPECT_FALSE(fs::exists(path() + ".saving"));
}

// Unusable values fall back to the defaults, while a readable but small size is raised: 100 x 80
// loads as 480 x 320. An absurd x drops the whole place, y included.
TEST_F(WindowFile, ReadsWhatItCanAndNeverBelowTheMinimumSize) {
  struct Case {
    const char* text;
    engine::WindowGeometry expected;
  } cases[] = {
      {"", {}},
      {"width=100\nheight=80\n", {std::nullopt, std::nullopt, 480, 320, false}},
      {"x=5\nwidth=abc\nfullscreen=yes\n", {}},  // a place needs both x and y
      {"x=5\ny=6\nwidth=800\nheight=600\nfullscreen=1\n", {5, 6, 800, 600, true}},
      {"x=999999999\ny=0\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load, and opening it truncates the previous case's text.
    std::ofstream(path()) << c.text;
    EXPECT_EQ(engine::loadWindowGeometry(path()), c.expected);
  }
  EXPECT_EQ(engine::loadWindowGeometry((dir_ / "missing").string()), engine::WindowGeometry{});
}

TEST_F(WindowFile, AFailedSaveKeepsTheOldFile) {
  std::ofstream(path()) << "width=800\nheight=600\n";
  // Nothing creates "gone", so the save has no folder to write into.
  const std::string inMissingFolder = (dir_ / "gone" / "window").string();
  EXPECT_FALSE(engine::saveWindowGeometry(inMissingFolder, engine::WindowGeometry{}));
  EXPECT_EQ(engine::loadWindowGeometry(path()).width, 800);
}

// Runs the game in a window (SDL's dummy video driver) for half a second.
int runInWindow(const fs::path& data, const char* option) {
  const pid_t pid = ::fork();
  // The environment is changed in the child only. If execl fails, _exit ends the child with 127
  // without running the test program's own exit handlers.
  if (pid == 0) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::execl(GORVANTA_BINARY, GORVANTA_BINARY, "--assets", GORVANTA_ASSET_DIR, "--data-dir", data.c_str(), "--until",
            "500", option, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A run killed by a signal has no exit status; -1 keeps it from passing as 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(WindowFile, FullScreenFromTheCommandLineIsForThatRunOnly) {
  const engine::WindowGeometry windowed{100, 120, 800, 560, false};
  ASSERT_TRUE(engine::saveWindowGeometry(path(), windowed));
  // Checked first because a run that never started would leave the file as it was, and the
  // expectations below would pass for nothing.
  ASSERT_EQ(runInWindow(dir_, "--fullscreen"), 0);
  const engine::WindowGeometry after = engine::loadWindowGeometry(path());
  EXPECT_FALSE(after.fullscreen);
  EXPECT_EQ(after.width, 800);
  EXPECT_EQ(after.height, 560);
}

// The window is 960 wide, so at x 1200 its left 80 pixels still show on the 1280 wide screen and
// the place is kept; at x 1500 nothing shows. A top edge at 790 is on the screen by just 10 pixels
// and is given up too.
TEST(Window, ARememberedPlaceOffEveryScreenOpensCentred) {
  const std::vector<engine::ScreenArea> laptop{{0, 0, 1280, 800}};
  const std::vector<engine::ScreenArea> twoScreens{{0, 0, 1280, 800}, {1280, -200, 1920, 1080}};
  struct Case {
    const char* what;
    std::vector<engine::ScreenArea> screens;
    int x, y;
    bool kept;
  } cases[] = {
      {"inside the screen", laptop, 100, 80, true},
      {"mostly off the right edge, its left end still showing", laptop, 1200, 300, true},
      {"on a second screen that has gone", laptop, 1500, 100, false},
      {"top edge above the screen", laptop, 100, -10, false},
      {"top edge below the screen", laptop, 100, 790, false},
      {"on the second screen, above the first one's top", twoScreens, 1400, -150, true},
      {"no screens known", {}, 100, 80, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::WindowGeometry g;
    g.x = c.x;
    g.y = c.y;
    g.width = 960;
    g.height = 640;
    const engine::WindowGeometry placed = engine::placeOnScreens(g, c.screens);
    // x and y are kept or dropped together, never one alone.
    EXPECT_EQ(placed.x.has_value(), c.kept);
    EXPECT_EQ(placed.y.has_value(), c.kept);
    EXPECT_EQ(placed.width, 960) << "the size stays";
    if (c.kept) {
      EXPECT_EQ(placed, g);
    }
  }
}

}  // namespace
