// Plays a level in this process, one fresh game after another: every play
// boots the game anew (start-up, then the level) with a fresh documents
// folder, as `gorvanta --headless --scene levelN` does, and gives back the
// event log. A process can play candidate after candidate this way without
// paying a process start for each.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "playout.h"

namespace solver {

class SessionPlayer {
 public:
  // workDir holds the documents folder and the event log of the play on
  // hand; it is removed with the player.
  SessionPlayer(int level, std::filesystem::path workDir);
  ~SessionPlayer();
  SessionPlayer(const SessionPlayer&) = delete;
  SessionPlayer& operator=(const SessionPlayer&) = delete;

  // How far a play goes: to the script's own end, as a game process plays
  // it, or only until the last shot has come to rest.
  enum class Ending { AtQuit, AtRest };
  // The event log (JSON lines) of one play-through from a fresh start. Ended
  // at rest, the log closes with a dump of that moment: where every body
  // sleeps, the gun is free and no outcome is pending, the rest of the
  // script could change nothing but by a timer still running.
  // Without firstDump, the world is not dumped as the first shot finds it
  // (the caller knows it already).
  std::string play(const std::vector<Shot>& shots, Ending ending = Ending::AtQuit, bool firstDump = true);

  // What came of a play ended at rest, as the search ranks it. Every play
  // starts from the same fresh level, so the world as a first shot finds it
  // depends only on when that shot goes: it is dumped once for each such
  // moment and kept.
  Playout playout(const std::vector<Shot>& shots);

 private:
  int level_;
  std::map<double, nlohmann::json> before_;
  std::filesystem::path work_;
};

// Where plays keep their documents folders: in memory when the system has
// such a folder. A won level saves the progress, and the store waits for
// every save to reach the disk.
std::filesystem::path scratchRoot();

// The same play-through by a fresh game process: what every session is
// held to.
std::string playInFreshProcess(const std::string& gameBinary, int level, const std::vector<Shot>& shots,
                               const std::filesystem::path& workDir);

}  // namespace solver
