/*
 * Holds the constant tables that turn a key on a given screen into a button press or an action,
 * and a controller's button into a key. The dispatcher tries the Anywhere table first and stops at
 * its first match; otherwise it runs each matching row of the shown screen's table, so a key and
 * modifier repeated there would act twice. The spans handed out point at static arrays and stay
 * valid for the whole run.
 */
#include "app/key_tables.h"

namespace app::keys {

namespace {
using B = Binding;
using std::string_view;

// The buttons, as the screens tag them.
constexpr string_view kPlay[] = {"playArea"};
constexpr string_view kSettingsBack[] = {"settingsBackArea"};
constexpr string_view kChooserMenu[] = {"chooserMenuArea"};
constexpr string_view kChooserPrevious[] = {"chooserPrevious"};
constexpr string_view kChooserNext[] = {"chooserNext"};
constexpr string_view kPause[] = {"pauseArea"};
constexpr string_view kRestart[] = {"restartArea"};
constexpr string_view kMenu[] = {"menuArea"};
// An overlay's buttons: each key presses the first one the overlay holds.
constexpr string_view kForward[] = {"resumeArea", "nextLevelArea", "tryAgainArea"};
// Order decides: Escape resumes when the overlay holds resumeArea, and only without it presses
// outcomeMenuArea.
constexpr string_view kBack[] = {"resumeArea", "outcomeMenuArea"};
constexpr string_view kResume[] = {"resumeArea"};
constexpr string_view kOverlayRestart[] = {"restartLevelArea", "tryAgainArea"};
constexpr string_view kOverlayMenu[] = {"overlayMenuArea", "outcomeMenuArea"};
constexpr string_view kHintButton[] = {"hintArea"};

// clang-format off
constexpr Binding kAnywhere[] = {
    {"Q", Mod::Ctrl, Action::Quit},
    {"F11", Mod::None, Action::FullScreen},
    {"Return", Mod::Alt, Action::FullScreen},
    {"S", Mod::None, Action::Mute},
};
// Ctrl and Alt must match exactly, so Alt+Return switches full screen and does not also press
// play.
constexpr Binding kMainMenu[] = {
    {"Escape", Mod::None, Action::Quit},
    {"Return", Mod::None, Action::Press, kPlay},
    {"Space", Mod::None, Action::Press, kPlay},
};
constexpr Binding kSettings[] = {
    {"Escape", Mod::None, Action::Press, kSettingsBack},
};
constexpr Binding kChooser[] = {
    {"Escape", Mod::None, Action::Press, kChooserMenu},
    {"Left", Mod::None, Action::Press, kChooserPrevious},
    {"Right", Mod::None, Action::Press, kChooserNext},
    {"Return", Mod::None, Action::OpenCard},
    {"Space", Mod::None, Action::OpenCard},
};
// Consulted only while no overlay stands. The kFocusLost row is matched by the kind of input, not
// by a key name.
constexpr Binding kLevel[] = {
    {"H", Mod::None, Action::Hint},
    {kFocusLost, Mod::None, Action::Press, kPause},
    {"Escape", Mod::None, Action::Press, kPause},
    {"P", Mod::None, Action::Press, kPause},
    {"R", Mod::None, Action::Press, kRestart},
    {"M", Mod::None, Action::Press, kMenu},
};
// Takes the place of the level's table while an overlay stands, so P pauses in play and resumes
// here; a key whose buttons the overlay lacks does nothing.
constexpr Binding kOverlay[] = {
    {"Return", Mod::None, Action::Press, kForward},
    {"Space", Mod::None, Action::Press, kForward},
    {"Escape", Mod::None, Action::Press, kBack},
    {"P", Mod::None, Action::Press, kResume},
    {"R", Mod::None, Action::Press, kOverlayRestart},
    {"M", Mod::None, Action::Press, kOverlayMenu},
    {"H", Mod::None, Action::Press, kHintButton},
};

// A: confirms (Return); B: back (Escape), nothing on the main menu; Start:
// pauses and resumes (P), starts on the main menu (Return); Back: Escape;
// X and Y: restart and menu (R, M); left and right move the chooser.
constexpr PadBinding kPad[] = {
    {"PadA", "Return", "Return"},
    {"PadB", "Escape", ""},
    {"PadStart", "P", "Return"},
    {"PadBack", "Escape", "Escape"},
    {"PadX", "R", "R"},
    {"PadY", "M", "M"},
    {"PadLeft", "Left", "Left"},
    {"PadRight", "Right", "Right"},
};
// clang-format on
}  // namespace

std::span<const Binding> bindings(Screen screen) {
  switch (screen) {
    case Screen::Anywhere: return kAnywhere;
    case Screen::MainMenu: return kMainMenu;
    case Screen::Settings: return kSettings;
    case Screen::Chooser: return kChooser;
    case Screen::Level: return kLevel;
    case Screen::Overlay: return kOverlay;
  }
  // Reached only by a value outside the enum; the empty span binds nothing.
  return {};
}

std::string_view screenName(Screen screen) {
  switch (screen) {
    case Screen::Anywhere: return "anywhere";
    case Screen::MainMenu: return "main menu";
    case Screen::Settings: return "settings";
    case Screen::Chooser: return "level chooser";
    case Screen::Level: return "level";
    case Screen::Overlay: return "overlay";
  }
  return "";
}

// In play with no overlay the dispatcher departs from these rows: PadA fires and PadBack becomes H
// instead of Escape.
std::span<const PadBinding> padBindings() { return kPad; }

}  // namespace app::keys
