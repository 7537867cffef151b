/*
 * Turns the painted image objects of the levels into drawing jobs, and gives painters checked
 * access to their parameters. add_painted_pictures looks up each object's kind in painters() and
 * stores that painter in a job with a copy of its PaintArgs. When the job draws, the getters note
 * in read_ each key the painter asks for; refuse_unread then throws on a key nobody asked for, so
 * it has to run after the painter.
 */
#include "painters.h"

#include <cmath>
#include <stdexcept>

namespace assetgen {

namespace {

// Never returns, so the getters can read the value straight after their type check.
[[noreturn]] void bad(const PaintArgs& a, const char* key, const char* want) {
  throw std::runtime_error(a.file + ": paint parameter \"" + key + "\" must be " + want);
}

}  // namespace

// The getters pass through here, so a key counts as read even when it is absent and the fallback
// is used.
const nlohmann::json* PaintArgs::param(const char* key) const {
  read_.insert(key);
  return params.contains(key) ? &params.at(key) : nullptr;
}

void PaintArgs::refuse_unread() const {
  for (auto it = params.begin(); it != params.end(); ++it)
    if (!read_.count(it.key()))
      throw std::runtime_error(file + ": a \"" + params.at("kind").get<std::string>() + "\" has no parameter \"" +
                               it.key() + "\"");
}

// Only a missing key gives the fallback; a present value of another type, null included, throws.
double PaintArgs::number(const char* key, double fallback) const {
  if (!param(key)) return fallback;
  if (!params.at(key).is_number()) bad(*this, key, "a number");
  return params.at(key).get<double>();
}

bool PaintArgs::flag(const char* key, bool fallback) const {
  if (!param(key)) return fallback;
  if (!params.at(key).is_boolean()) bad(*this, key, "true or false");
  return params.at(key).get<bool>();
}

std::string PaintArgs::text(const char* key, const std::string& fallback) const {
  if (!param(key)) return fallback;
  if (!params.at(key).is_string()) bad(*this, key, "a text");
  return params.at(key).get<std::string>();
}

// An empty list in the parameters is returned as empty, not replaced by the fallback.
std::vector<double> PaintArgs::numbers(const char* key, const std::vector<double>& fallback) const {
  if (!param(key)) return fallback;
  const auto& v = params.at(key);
  if (!v.is_array()) bad(*this, key, "a list of numbers");
  std::vector<double> out;
  for (const auto& n : v) {
    if (!n.is_number()) bad(*this, key, "a list of numbers");
    out.push_back(n.get<double>());
  }
  return out;
}

// A missing key gives no paths, but a path that is given has at least one point, so painters may
// use its first point unchecked.
std::vector<std::vector<Pt>> PaintArgs::paths(const char* key) const {
  std::vector<std::vector<Pt>> out;
  if (!param(key)) return out;
  const auto& list = params.at(key);
  if (!list.is_array()) bad(*this, key, "a list of paths");
  for (const auto& path : list) {
    if (!path.is_array() || path.empty()) bad(*this, key, "a list of paths, each a list of [x, y]");
    out.emplace_back();
    for (const auto& p : path) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        bad(*this, key, "a list of paths, each a list of [x, y]");
      out.back().push_back({p[0].get<double>(), p[1].get<double>()});
    }
  }
  return out;
}

// "a.png" gives "a"; a bare ".png" or a name with another ending comes back whole.
std::string PaintArgs::stem() const {
  return file.size() > 4 && file.ends_with(".png") ? file.substr(0, file.size() - 4) : file;
}

const PainterTable& painters() {
  static const PainterTable table = [] {
    PainterTable t;
    add_wood_painters(t);
    add_ground_painters(t);
    add_prop_painters(t);
    add_metal_painters(t);
    add_wheel_painters(t);
    add_footer_painters(t);
    return t;
  }();
  return table;
}

void add_painted_pictures(std::vector<ImageJob>& jobs, const GameData& data) {
  // The first paint seen for each file: a repeat with equal paint adds no second job, and one with
  // different paint throws.
  std::map<std::string, nlohmann::json> painted;
  for (const auto& [number, level] : data.levels) {
    for (const LevelObject& o : level.objects) {
      if (o.type != "image" || o.paint.is_null()) continue;
      const std::string where = "level " + std::to_string(number) + " paints " + o.file;
      const auto seen = painted.find(o.file);
      if (seen != painted.end()) {
        if (seen->second != o.paint) throw std::runtime_error(where + " another way than before");
        continue;
      }
      const std::string kind = o.paint.at("kind").get<std::string>();
      const auto painter = painters().find(kind);
      if (painter == painters().end())
        throw std::runtime_error(where + " with \"" + kind + "\", which no painter draws");
      painted.emplace(o.file, o.paint);
      PaintArgs args;
      // These are pointers, so the game data must outlive the jobs. The level is the first one
      // that paints the file.
      args.data = &data;
      args.level = &level;
      args.file = o.file;
      args.origin = o.top_left;
      args.size = o.size;
      args.params = o.paint;
      // Read before args is copied into the job, so the copy already counts "picture" as read.
      const auto picture = args.numbers("picture", {o.size.x, o.size.y});
      if (picture.size() != 2 || picture[0] < 1 || picture[1] < 1)
        throw std::runtime_error(where + ": \"picture\" must be [w, h], each at least 1");
      // Rounded so that the painter sees the same whole size as the image: 59.6 becomes 60.
      args.w = std::lround(picture[0]);
      args.h = std::lround(picture[1]);
      const int w = static_cast<int>(args.w), h = static_cast<int>(args.h);
      jobs.push_back({o.file, w, h, [paint = painter->second, args](cairo_t* cr, double) {
                        const PaintArgs mine = args;  // its own record of what was read: the scales draw at once
                        paint(cr, mine);
                        mine.refuse_unread();
                      }});
    }
  }
}

}  // namespace assetgen
