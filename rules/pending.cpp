// Rules still being written: collisions, blasts, the outcome and overlays.
#include "rules/common.h"

namespace rules {

void startListening(engine::DisplayObject&) {}
void Blast(double, double, engine::DisplayObject*) {}
void detonatorSettingsSelect() {}
void retry() {}
bool showPauseOverlay(engine::TouchEvent&) { return false; }
bool showRestartOverlay(engine::TouchEvent&) { return false; }
bool showMainMenuOverlay(engine::TouchEvent&) { return false; }

}  // namespace rules
