/*
 * Keeps one list, shared by all levels, of level and object id pairs, and raises the objects of
 * the level being played when asked. Levels are held weakly, so an entry does not keep one alive.
 */
#include "rules/above_shots.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "rules/level_context.h"

namespace rules {

namespace {
// A level that has gone matches no level, whatever its address.
std::vector<std::pair<std::weak_ptr<const LevelContext>, std::string>>& kept() {
  static std::vector<std::pair<std::weak_ptr<const LevelContext>, std::string>> objects;
  return objects;
}
}  // namespace

void keepAboveShots(const LevelContext& level, const std::string& id) {
  auto& all = kept();
  std::erase_if(all, [](const auto& k) { return k.first.expired(); });
  all.emplace_back(level.weak_from_this(), id);
}

void forgetAboveShots(const LevelContext& level, const std::string& id) {
  auto& all = kept();
  all.erase(std::remove_if(all.begin(), all.end(),
                           [&](const auto& k) { return k.first.lock().get() == &level && k.second == id; }),
            all.end());
}

void raiseAboveShots(LevelContext& level) {
  auto game = level.game.lock();
  if (!game) return;
  // Looked up by id each time, so a missing object is skipped. The last one registered ends up in
  // front.
  for (const auto& [owner, id] : kept())
    if (owner.lock().get() == &level)
      if (auto* object = level.object(id)) game->toFront(object);
}

}  // namespace rules
