/*
 * Turns the JSON fields of one machinery entry into checked values while the level loads. The
 * getters note the key they are asked for in read_, then parse through fields_, or straight from
 * entry_ for lists; object ids are looked up in level_. checkAllRead compares the entry's keys
 * with read_, so it must run after the machine's reader has taken its fields.
 */
#include "levels/machinery/machine_args.h"

#include <algorithm>

namespace levels {

namespace {
// Places, speeds and times of machines: far beyond any level, and well
// within what Box2D's floats carry.
constexpr Range kMachineNumbers{-1e6, 1e6};

const char* typeName(BodySpec::Type t) {
  switch (t) {
    case BodySpec::Type::Dynamic: return "dynamic";
    case BodySpec::Type::Kinematic: return "kinematic";
    case BodySpec::Type::Static: break;
  }
  return "static";
}
}  // namespace

// Keeps references to the entry's parameters and to the level, so both must outlive this object;
// builders therefore capture the values read, not the args.
MachineArgs::MachineArgs(const MachinerySpec& spec, const LevelData& level)
    : entry_(spec.params), fields_(spec.params, spec.where), level_(level) {}

double MachineArgs::number(const char* key) const {
  read_.insert(key);
  return fields_.number(key, kMachineNumbers);
}

double MachineArgs::number(const char* key, double fallback) const {
  read_.insert(key);
  return fields_.number(key, fallback, kMachineNumbers);
}

double MachineArgs::positive(const char* key) const {
  double v = number(key);
  if (v <= 0) fail(key, "must be above 0");
  return v;
}

// An absent key needs no note in read_, since checkAllRead walks only the fields present. The
// fallback is returned unchecked.
double MachineArgs::positive(const char* key, double fallback) const {
  return fields_.has(key) ? positive(key) : fallback;
}

Point MachineArgs::point(const char* key) const {
  read_.insert(key);
  return fields_.point(key, kMachineNumbers);
}

std::vector<double> MachineArgs::numbers(const char* key, size_t least) const {
  read_.insert(key);
  if (!fields_.has(key)) fail(key, "is missing");
  const auto& v = entry_.at(key);
  if (!v.is_array() || v.size() < least ||
      !std::all_of(v.begin(), v.end(), [](const auto& n) { return n.is_number(); }))
    fail(key, "must list at least " + std::to_string(least) + " numbers");
  std::vector<double> out;
  for (const auto& n : v) {
    const double x = n.get<double>();
    // Written as a negation so that a NaN, which fails both comparisons, is refused too.
    if (!(x >= kMachineNumbers.low && x <= kMachineNumbers.high))
      fail(key, "must list numbers from -1000000 to 1000000");
    out.push_back(x);
  }
  return out;
}

// The fallback goes through the same list as a given value, so it must itself be one of the
// options or an absent field fails.
std::string MachineArgs::choice(const char* key, std::initializer_list<const char*> options,
                                const char* fallback) const {
  read_.insert(key);
  if (!fields_.has(key) && !fallback) fail(key, "is missing");
  std::string v = fields_.text(key, fallback ? fallback : "");
  std::string list;
  for (const char* o : options) {
    if (v == o) return v;
    list += (list.empty() ? "" : ", ") + std::string(o);
  }
  fail(key, "must be one of " + list);
}

std::string MachineArgs::object(const char* key, bool needsBody, const char* bodyType) const {
  read_.insert(key);
  std::string id = fields_.text(key);
  if (id.empty()) fail(key, "names an object by its id");
  const ObjectSpec* o = level_.object(id);
  if (!o) fail(key, "no object with the id \"" + id + "\"");
  if (needsBody && !o->body) fail(key, "the object \"" + id + "\" has no body");
  // Reached with a body present; an empty bodyType skips the test. With "dynamic", an object whose
  // body is static fails here.
  if (needsBody && *bodyType && std::string(typeName(o->body->type)) != bodyType)
    fail(key, "the object \"" + id + "\" needs a " + bodyType + " body");
  return id;
}

bool MachineArgs::flag(const char* key, bool fallback) const {
  read_.insert(key);
  return fields_.flag(key, fallback);
}

// Ids keep their listed order, and a repeated id stays repeated.
std::vector<std::string> MachineArgs::objects(const char* key) const {
  read_.insert(key);
  std::vector<std::string> ids;
  if (!fields_.has(key)) return ids;
  const auto& v = entry_.at(key);
  if (!v.is_array() || !std::all_of(v.begin(), v.end(), [](const auto& n) { return n.is_string(); }))
    fail(key, "must list object ids");
  for (const auto& n : v) {
    const std::string id = n.get<std::string>();
    const ObjectSpec* o = level_.object(id);
    if (!o) fail(key, "no object with the id \"" + id + "\"");
    if (!o->body) fail(key, "the object \"" + id + "\" has no body");
    ids.push_back(id);
  }
  return ids;
}

std::string MachineArgs::tag(const char* key) const {
  read_.insert(key);
  std::string t = fields_.text(key);
  if (t.empty()) fail(key, "names a tag of the level's objects");
  return t;
}

// has() notes nothing, so a field that is only tested for still fails here. A misspelt "spinReech"
// leaves spinReach at its fallback of 40, then throws here; "kind" passes because read_ starts
// with it.
void MachineArgs::checkAllRead() const {
  for (auto it = entry_.begin(); it != entry_.end(); ++it)
    if (!read_.count(it.key())) fail(it.key().c_str(), "is not a field of this machine");
}

}  // namespace levels
