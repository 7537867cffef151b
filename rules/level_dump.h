// The level's state as state dumps show it; null when no level is on stage.
#pragma once

#include <nlohmann/json.hpp>

namespace rules {

nlohmann::ordered_json levelStateDump();

}  // namespace rules
