// The window's loop keeps to real time and sleeps between frames: left on
// the main menu with no vsync to wait for (SDL's dummy video driver draws
// in software into memory), the game takes a small part of one core.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(WindowLoop, KeepsToRealTimeAndSleepsBetweenFrames) {
  const fs::path dir = fs::temp_directory_path() / ("gorvanta-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string events = (dir / "events.jsonl").string();
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string data = (dir / "data").string();
    ::execl(GORVANTA_BINARY, GORVANTA_BINARY, "--assets", GORVANTA_ASSET_DIR, "--data-dir", data.c_str(), "--until",
            "3000", "--events", events.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  rusage use{};
  ASSERT_EQ(::wait4(pid, &status, 0, &use), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  nlohmann::json end;
  std::ifstream in(events);
  for (std::string line; std::getline(in, line);)
    if (auto j = nlohmann::json::parse(line); j["event"] == "end") end = j;
  fs::remove_all(dir);
  ASSERT_FALSE(end.is_null());
  const double wallMs = end["wallMs"].get<double>();
  EXPECT_GE(end["virtualMs"].get<double>(), 2980);
  EXPECT_GE(wallMs, 2900);
  const double cpuMs =
      1000.0 * (use.ru_utime.tv_sec + use.ru_stime.tv_sec) + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
  // Drawing as fast as it can, the loop kept most of a core busy.
  EXPECT_LT(cpuMs, 0.25 * wallMs) << "cpu " << cpuMs << " ms in " << wallMs << " ms";
}

}  // namespace
