// The application configuration.
#pragma once

namespace app::config {

inline constexpr const char* kDisplayName = "Gorvanta";
inline constexpr const char* kVersion = "1.01";
// The content area, 320 x 480 in portrait measure, is laid out as a
// landscape stage of 480 x 320 and stretched to fill the screen in both
// directions, centred; 60 frames per second; "@2x" images where the screen
// is at least twice the content area.
inline constexpr int kContentWidth = 320;
inline constexpr int kContentHeight = 480;
inline constexpr int kFramesPerSecond = 60;
inline constexpr double kDoubleResolutionScale = 2.0;
// The key of "defaults" that keeps the game muted (1) between runs; the mute
// key switches it.
inline constexpr const char* kMuteSettings = "muteSettings";

}  // namespace app::config
