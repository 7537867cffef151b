// The rules' entry points for callers that do not hold the level: each
// acts on the level now played, and does nothing between levels.
#include "rules/common.h"
#include "rules/level_context.h"
#include "rules/shot_hint.h"

namespace rules {

void retry() {
  if (auto* l = level()) retry(*l);
}

void firePotato(double x, double y) {
  if (auto* l = level()) firePotato(*l, x, y);
}

void Blast(double x, double y, engine::DisplayObject* object) {
  if (auto* l = level()) Blast(*l, x, y, object);
}

void detonatorSettingsSelect() {
  if (auto* l = level()) detonatorSettingsSelect(*l);
}

void showShotHint() {
  if (auto* l = level()) showShotHint(*l);
}

}  // namespace rules
