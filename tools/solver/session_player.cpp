#include "session_player.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/game_hooks.h"
#include "engine/headless.h"
#include "engine/physics.h"

namespace solver {

namespace fs = std::filesystem;

namespace {
// A headless run goes on this long after its last script command; the
// solver's scripts end with a quit, so it never gets there.
constexpr double kTailMs = 100;
// A play ended at rest is looked at this long after its last shot at the
// soonest, and then every few frames.
constexpr double kRestAfterShotMs = 500;
constexpr int kRestCheckFrames = 6;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// SDL as a headless game process starts it, once for the process.
void startSdlOnce() {
  static const bool started = [] {
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);
    return true;
  }();
  (void)started;
}

// Every shot of the list has gone and nothing moves any more, with an
// outcome shown, or with the gun free and figures standing. (Bodies first:
// while one is awake, the level's state need not be read at all.)
bool cameToRest(engine::Engine& engine, size_t shots) {
  if (engine.physics().anyBodyAwake()) return false;
  const auto state = app::gameHooks().levelState(engine);
  if (state.is_null()) return false;
  const int fired = state["currentLevelTotalShots"].get<int>() - state["shotsLeft"].get<int>();
  if (fired < static_cast<int>(shots)) return false;
  return state["outcomeShown"] != "none" || (!state["holdFiring"].get<bool>() && state["targets"].get<int>() > 0);
}

void playToRest(engine::HeadlessSession& session, const std::vector<Shot>& shots) {
  const double watchFrom = (shots.empty() ? kFirstShotMs : shotMs(shots, shots.size() - 1)) + kRestAfterShotMs;
  for (int frame = 0; session.frame(); ++frame) {
    if (session.engine().now() < watchFrom || frame % kRestCheckFrames != 0) continue;
    if (cameToRest(session.engine(), shots.size())) {
      session.engine().log().write("dump", {{"state", session.dump()}});
      return;
    }
  }
}
}  // namespace

fs::path scratchRoot() {
  std::error_code ec;
  const fs::path shm = "/dev/shm";
  if (fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0) return shm;
  return fs::temp_directory_path();
}

SessionPlayer::SessionPlayer(int level, fs::path workDir) : level_(level), work_(std::move(workDir)) {
  startSdlOnce();
  fs::create_directories(work_);
}

SessionPlayer::~SessionPlayer() {
  std::error_code ec;
  fs::remove_all(work_, ec);
}

std::string SessionPlayer::play(const std::vector<Shot>& shots, Ending ending, bool firstDump) {
  const fs::path data = work_ / "data";
  const fs::path events = work_ / "events.jsonl";
  fs::remove_all(data);
  engine::RuntimeOptions o;
  o.headless = true;
  o.scene = "level" + std::to_string(level_);
  o.dataDir = data.string();
  o.events = events.string();
  try {
    engine::HeadlessSession session(o, app::gameHooks(), engine::parseScriptText(scriptFor(shots, true, firstDump)));
    if (ending == Ending::AtRest)
      playToRest(session, shots);
    else
      session.runUntil(session.lastScriptTime() + kTailMs);
    session.finish();
  } catch (const std::exception& e) {
    // A fatal error ends a game process with what it had logged; so here.
    std::fprintf(stderr, "gorvanta-solver: %s\n", e.what());
  }
  return readFile(events);
}

Playout SessionPlayer::playout(const std::vector<Shot>& shots) {
  const auto known = before_.find(firstDumpMs(shots));
  if (known != before_.end()) return readPlayout(play(shots, Ending::AtRest, false), level_, &known->second);
  const std::string log = play(shots, Ending::AtRest);
  if (auto display = firstDisplay(log); !display.is_null()) before_.emplace(firstDumpMs(shots), std::move(display));
  return readPlayout(log, level_);
}

std::string playInFreshProcess(const std::string& gameBinary, int level, const std::vector<Shot>& shots,
                               const fs::path& workDir) {
  fs::create_directories(workDir);
  const fs::path script = workDir / "script.txt";
  std::ofstream(script) << scriptFor(shots, true);
  const std::string cmd = gameBinary + " --headless --scene level" + std::to_string(level) + " --data-dir " +
                          (workDir / "data").string() + " --script " + script.string() + " --events - 2>/dev/null";
  std::string text;
  if (FILE* pipe = popen(cmd.c_str(), "r")) {
    std::array<char, 65536> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;) text.append(buf.data(), n);
    pclose(pipe);
  }
  fs::remove_all(workDir);
  return text;
}

}  // namespace solver
