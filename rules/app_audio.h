// The app-wide audio record, fixed at start-up for the whole run: the
// menus and the levels both start and stop its music.
#pragma once

#include <optional>

#include "engine/audio.h"

namespace engine {
class Engine;
}

namespace rules {

struct AppAudio {
  // Another app's audio was playing at start-up: the game stays silent.
  bool bgMusic = false;
  engine::MusicId mainMenuMusic = 0;             // 0 while bgMusic
  engine::MusicId duringGameplayBackground = 0;  // 0 while bgMusic
  // The channels the two streams were last started on; they keep their
  // value after the music stops.
  std::optional<int> mainMenuMusicChannel;
  std::optional<int> duringGameplayBackgroundChannel;
};

AppAudio& appAudio(engine::Engine& eng);

// Starts a stream on the music channel, looping without end, fading in;
// does nothing for a stream that was never loaded. Returns the channel.
std::optional<int> playMusic(engine::Engine& eng, engine::MusicId stream);
void stopChannel(engine::Engine& eng, const std::optional<int>& channel);

}  // namespace rules
