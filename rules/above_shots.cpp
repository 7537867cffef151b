#include "rules/above_shots.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "rules/level_context.h"

namespace rules {

namespace {
std::vector<std::pair<const LevelContext*, std::string>>& kept() {
  static std::vector<std::pair<const LevelContext*, std::string>> objects;
  return objects;
}
}  // namespace

void keepAboveShots(const LevelContext& level, const std::string& id) { kept().emplace_back(&level, id); }

void forgetAboveShots(const LevelContext& level, const std::string& id) {
  auto& all = kept();
  all.erase(std::remove_if(all.begin(), all.end(), [&](const auto& k) { return k.first == &level && k.second == id; }),
            all.end());
}

void raiseAboveShots(LevelContext& level) {
  auto game = level.game.lock();
  if (!game) return;
  for (const auto& [owner, id] : kept())
    if (owner == &level)
      if (auto* object = level.object(id)) game->toFront(object);
}

}  // namespace rules
