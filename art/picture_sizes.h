// The pictures the game and the asset generator share, with their sizes in
// stage px (the @2x file is twice that): the generator paints each at this
// size, the game shows it at this size, and a test holds the generated
// files to it. Header only, with no dependencies, so that the game's
// libraries, the generator and the tests all read it.
#pragma once

#include <string>
#include <string_view>

namespace art {

struct Picture {
  std::string_view file;
  int width = 0;
  int height = 0;

  std::string name() const { return std::string(file); }
};

// The screens' backdrops fill the stage.
inline constexpr Picture kMainMenu{"main_menu_iphone.png", 480, 320};
inline constexpr Picture kSettings{"settings_iphone.png", 480, 320};
inline constexpr Picture kChooserBackdrop{"level_select_img_bg.png", 480, 320};

// The chooser: a level's card (level_select_img_N.png has this size too),
// its number badge and the plate of its best result.
inline constexpr Picture kLockedCard{"level_select_img_locked.png", 301, 213};
inline constexpr Picture kCardBadge{"level_point.png", 61, 59};
inline constexpr Picture kResultPlate{"card_result_plate.png", 190, 28};

// Play: the gun, the potato, the aiming arrow, the word before the level's
// number, the hint's finger and button, the marker of a potato above the
// stage.
inline constexpr Picture kGun{"shooter.png", 32, 50};
inline constexpr Picture kPotato{"potato.png", 9, 10};
inline constexpr Picture kArrowPower{"arrow-power.png", 250, 61};
inline constexpr Picture kArrowOutline{"arrow-outline.png", 250, 61};
inline constexpr Picture kLevelWord{"hud_level.png", 44, 16};
inline constexpr Picture kHintFinger{"hint_finger.png", 32, 32};
inline constexpr Picture kHintButton{"hint_button.png", 60, 26};
inline constexpr Picture kOffstageMarker{"offstage_marker.png", 14, 10};

// The outcome overlays: the caption over the stars earned, and a star
// (painted large, shown at several sizes).
inline constexpr Picture kStarsEarned{"stars_earned.png", 130, 24};
inline constexpr Picture kStarOn{"star_on.png", 44, 44};

inline constexpr Picture kShared[] = {
    kMainMenu,   kSettings,     kChooserBackdrop, kLockedCard, kCardBadge,  kResultPlate,    kGun,         kPotato,
    kArrowPower, kArrowOutline, kLevelWord,       kHintFinger, kHintButton, kOffstageMarker, kStarsEarned, kStarOn};

}  // namespace art
