// The level's state as state dumps show it; null when no level is on stage.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace rules {

nlohmann::ordered_json levelStateDump(engine::Engine& eng);

}  // namespace rules
