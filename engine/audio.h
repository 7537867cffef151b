// Music streams on numbered channels and short sound effects on SDL_mixer.
// Without a sound device (or headless) the game runs silent: every call is
// still logged, none may fail or block.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class EventLog;

using MusicId = int;  // 0: none
using SoundId = int;  // 0: none

class Audio {
 public:
  // device: open a real sound device (windowed runs); otherwise silent.
  Audio(EventLog& log, bool device);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  bool hasDevice() const { return open_; }
  // Another app's audio was playing at start-up (a start-up flag here).
  void setOtherAudioPlaying(bool v) { otherAudio_ = v; }
  bool otherAudioPlaying() const { return otherAudio_; }
  // Mix with other apps' audio instead of taking over.
  void setAmbient() { ambient_ = true; }

  MusicId loadStream(const std::string& file);
  SoundId loadSound(const std::string& file);
  // Plays a stream on a channel; loops -1 is without end. Returns the channel.
  int playMusic(MusicId music, int channel, int loops, double fadeInMs);
  void stop(int channel);
  void playSound(SoundId sound);
  // Silences everything (music and sounds) without stopping it, and
  // brings it back; logged as a "mute" event.
  void setMuted(bool muted);
  bool muted() const { return muted_; }
  // The game is suspended: whatever plays holds where it is.
  void pauseAll();
  void resumeAll();

 private:
  struct Clip;
  EventLog& log_;
  bool open_ = false;
  bool otherAudio_ = false;
  bool ambient_ = false;
  bool muted_ = false;
  std::map<int, std::unique_ptr<Clip>> clips_;
  int next_ = 1;
};

}  // namespace engine
