// The key bindings, one table a screen: the key, its modifier and what it
// does there (the button it presses, the first of several the screen holds,
// or an action of its own). app/keys.cpp reads them; a test holds the
// README's key table to them.
#pragma once

#include <span>
#include <string_view>

namespace app::keys {

enum class Mod { None, Ctrl, Alt };

enum class Action {
  Press,       // the first of the buttons that the screen (or the overlay on top) holds
  Quit,        // ends the run
  FullScreen,  // full screen on and off
  Mute,        // sound off and on, kept with the settings
  Hint,        // shows the first shot's hint
  OpenCard,    // opens the chooser's card the carousel rests on
};

// The window losing the focus, as a key of its own.
inline constexpr std::string_view kFocusLost = "FocusLost";

struct Binding {
  std::string_view key;  // as the event names it: "Return", "Q", "F11"
  Mod mod = Mod::None;   // Shift is never looked at
  Action action = Action::Press;
  std::span<const std::string_view> buttons{};  // the buttons' tags, for Press
};

enum class Screen { Anywhere, MainMenu, Settings, Chooser, Level, Overlay };

// The table of the screen. Anywhere's keys act on every screen, even while
// one screen gives way to the next.
std::span<const Binding> bindings(Screen screen);

// The screens, in the README's words.
std::string_view screenName(Screen screen);
inline constexpr Screen kScreens[] = {Screen::Anywhere, Screen::MainMenu, Screen::Settings,
                                      Screen::Chooser,  Screen::Level,    Screen::Overlay};

// A controller's button stands for a key: on the main menu some stand for
// another or for none.
struct PadBinding {
  std::string_view pad;
  std::string_view key;
  std::string_view onMainMenu;  // the key there ("" for none)
};
std::span<const PadBinding> padBindings();

}  // namespace app::keys
