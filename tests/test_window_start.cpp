// A window file the system cannot honour, however it came to be: the game
// still starts, in a window that fits, and remembers that one instead.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/internal/window_geometry.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowStart, ARememberedSizeBeyondWhatTheScreenAllowsStillOpensAWindow) {
  const fs::path dir = fs::temp_directory_path() / ("gorvanta-window-start-" + std::to_string(::getpid()));
  const fs::path data = dir / "data";
  for (const char* size : {"16385", "20000", "2147483647"}) {
    SCOPED_TRACE(size);
    fs::remove_all(dir);
    fs::create_directories(data);
    std::ofstream(data / "window") << "width=" << size << "\nheight=" << size << "\nfullscreen=0\n";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // SDL's dummy video driver has one screen of 1024 x 768.
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::execl(GORVANTA_BINARY, GORVANTA_BINARY, "--assets", GORVANTA_ASSET_DIR, "--data-dir", data.c_str(), "--until",
              "200", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const engine::WindowGeometry remembered = engine::loadWindowGeometry((data / "window").string());
    EXPECT_LE(remembered.width, 1024);
    EXPECT_LE(remembered.height, 768);
    EXPECT_GE(remembered.width, engine::kMinWindowWidth);
  }
  fs::remove_all(dir);
}

}  // namespace
