#include "rules/rules_module.h"

namespace rules {

RulesModule& rulesModule() { return state(); }

}  // namespace rules
