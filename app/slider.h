// The level chooser's carousel: a row of cards in a group that follows the
// finger sideways and, when the finger lifts, glides to the nearest card, or
// one card on for a fast flick. There is one carousel for the run in each
// engine; init() resets it for a new chooser screen. Every call names the
// engine whose carousel it acts on.
//
// The carousel hears a finger only while the finger is over one of its cards
// (it never captures a touch): a drag that wanders off the cards stops moving
// it, and a finger lifted off the cards leaves it where it was.
#pragma once

#include <functional>

#include "art/picture_sizes.h"
#include "engine/display.h"
#include "engine/input.h"

namespace engine {
class Engine;
}

namespace slider {

// Rest positions of the slides group lie this far apart: card k is shown
// when the slides group's x is -(k - 1) * kSlideSpacing.
inline constexpr double kSlideSpacing = 315.0;
// Cards are 301 x 213; the first stands full size at (150.5, 106.5), the
// others at kNeighbourScale, centred at x = 315 k - 180.
inline constexpr double kCardWidth = art::kLockedCard.width;
inline constexpr double kCardHeight = art::kLockedCard.height;
inline constexpr double kNeighbourScale = 0.8;
// A release faster than this (px/s) flicks one card on or back.
inline constexpr double kFlickSpeed = 500.0;
// The speed (px/s) of a snap to the nearest card, and of tapCb.
inline constexpr double kSnapSpeed = 1000.0;
inline constexpr double kTapCbSpeed = 99999.0;
// The release velocity divides by at least this many ms.
inline constexpr double kMinReleaseDtMs = 10.0;

// Resets the carousel (dragging off, settled on card 1, no movement, no
// snap) and makes a new outer group holding an empty slides group that
// listens for touches.
void init(engine::Engine& eng);
// The outer group, for the screen to place and insert.
const engine::GroupPtr& getSprite(engine::Engine& eng);
// Appends a card. A card is drawn around its own origin, which is its
// centre, so that scaling keeps it in place.
void addSlide(engine::Engine& eng, const engine::ObjectPtr& card);
// Glides to card k at kTapCbSpeed.
void tapCb(engine::Engine& eng, int k);
// The card the carousel last came to rest on, if it has cards.
engine::ObjectPtr settledSlide(engine::Engine& eng);
// Glides one card back (-1) or on (+1) from the card it rests on or is
// gliding to, at kSnapSpeed or faster, so that a burst of steps still comes
// to rest within kMaxStepGlideMs of the last; at either end it stays.
inline constexpr double kMaxStepGlideMs = 400.0;
void stepSlide(engine::Engine& eng, int direction);
// Told the card every glide heads for, when it starts (the chooser hides a
// chevron that would lead past either end).
void onHeading(engine::Engine& eng, std::function<void(int card, int cards)> listener);

// The touch phases: began starts a drag, ended ends it, every other phase
// moves it.
void startDrag(engine::Engine& eng, const engine::TouchEvent& event);
void dragMove(engine::Engine& eng, const engine::TouchEvent& event);
void endDrag(engine::Engine& eng, const engine::TouchEvent& event);
// Glides the slides group to card k at `speed` px/s on average, in-out
// quadratic; cancels a glide already running.
void snapToSlide(engine::Engine& eng, int k, double speed);
// After a glide: the card reached becomes the settled one, at full size,
// its two neighbours at kNeighbourScale.
void onSnapComplete(engine::Engine& eng);

}  // namespace slider
