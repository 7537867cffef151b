#include "playout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "level_traits.h"
#include "levels/reader/level_data.h"

namespace solver {

namespace {
double g_spacingMs = kShotSpacingMs;
}  // namespace

double shotSpacingMs() { return g_spacingMs; }
void setShotSpacingMs(double ms) { g_spacingMs = ms; }

double shotMs(const std::vector<Shot>& shots, size_t i) {
  return shots[i].at >= 0 ? shots[i].at : kFirstShotMs + static_cast<double>(i) * g_spacingMs + shots[i].wait;
}

double firstDumpMs(const std::vector<Shot>& shots) { return shots.empty() ? kFirstShotMs : shotMs(shots, 0); }

std::string scriptFor(const std::vector<Shot>& shots, bool withDump, bool firstDump) {
  std::ostringstream s;
  s.precision(6);
  double last = kFirstShotMs;
  // The world as the first shot finds it: what the shots moved is counted
  // against it.
  if (withDump && firstDump) s << firstDumpMs(shots) << " dump -\n";
  for (size_t i = 0; i < shots.size(); ++i) {
    last = shotMs(shots, i);
    s << last << " shot " << shots[i].angle << " " << shots[i].power << "\n";
    if (shots[i].tapAfter >= 0)
      s << last + shots[i].tapAfter << " tap " << shots[i].tapX << " " << shots[i].tapY << "\n";
  }
  const double end = last + kSettleMs;
  if (withDump) s << end << " dump -\n";
  s << end << " quit\n";
  return s.str();
}

namespace {
std::mutex g_fenceGuard;
std::map<int, std::vector<std::string>> g_fenceTags;

// The fence tags of the level: recorded, else read from the game's data once.
std::vector<std::string> fenceTagsOf(int level) {
  const std::lock_guard<std::mutex> lock(g_fenceGuard);
  auto it = g_fenceTags.find(level);
  if (it == g_fenceTags.end()) it = g_fenceTags.emplace(level, fenceTags(levels::loadLevel(level))).first;
  return it->second;
}

// The fences standing: bodies, solid, of a fence tag.
int countFences(const nlohmann::json& node, const std::vector<std::string>& tags) {
  int n = 0;
  const std::string tag = node.value("name", "");
  if (std::find(tags.begin(), tags.end(), tag) != tags.end() && node.contains("body") &&
      !node["body"].value("sensor", false))
    ++n;
  if (node.contains("children"))
    for (const auto& c : node["children"]) n += countFences(c, tags);
  return n;
}
// The dynamic bodies of a display tree: their pictures and places.
struct Piece {
  std::string image;
  double x = 0, y = 0;
};

void collectPieces(const nlohmann::json& node, std::vector<Piece>& out) {
  if (node.contains("body") && node["body"].value("type", "") == "dynamic")
    out.push_back({node.value("image", ""), node.value("x", 0.0), node.value("y", 0.0)});
  if (node.contains("children"))
    for (const auto& c : node["children"]) collectPieces(c, out);
}

// The pieces of before that are no longer where they were in after (or
// gone): a shot that moves the world without breaking anything in it may
// still open a way for the next.
int piecesMoved(const nlohmann::json& before, const nlohmann::json& after) {
  constexpr double kStillPx = 3;
  std::vector<Piece> was, is;
  collectPieces(before, was);
  collectPieces(after, is);
  int moved = 0;
  for (const Piece& p : was) {
    const auto still = std::find_if(is.begin(), is.end(), [&](const Piece& q) {
      return q.image == p.image && std::abs(q.x - p.x) <= kStillPx && std::abs(q.y - p.y) <= kStillPx;
    });
    if (still == is.end())
      ++moved;
    else
      is.erase(still);
  }
  return moved;
}
struct Spot {
  double x = 0, y = 0;
};

void collectFigures(const nlohmann::json& node, std::vector<Spot>& out) {
  if (node.value("name", "") == "targets" && node.contains("children")) {
    for (const auto& f : node["children"]) out.push_back({f.value("x", 0.0), f.value("y", 0.0)});
    return;
  }
  if (node.contains("children"))
    for (const auto& c : node["children"]) collectFigures(c, out);
}

// How near the blasts came to the figures still standing in display.
int nearestMiss(const std::vector<Spot>& blasts, const nlohmann::json& display) {
  std::vector<Spot> figures;
  collectFigures(display, figures);
  double nearest = kNoMissPx;
  for (const Spot& b : blasts)
    for (const Spot& f : figures) nearest = std::min(nearest, std::hypot(b.x - f.x, b.y - f.y));
  return static_cast<int>(std::lround(nearest));
}
}  // namespace

nlohmann::json firstDisplay(const std::string& events) {
  std::istringstream lines(events);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("\"dump\"") == std::string::npos) continue;
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.value("event", "") == "dump" && j["state"].contains("display"))
      return j["state"]["display"];
  }
  return nullptr;
}

void recordFenceTags(int level, std::vector<std::string> tags) {
  const std::lock_guard<std::mutex> lock(g_fenceGuard);
  g_fenceTags[level] = std::move(tags);
}

Playout readPlayout(const std::string& events, int level, const nlohmann::json* before) {
  Playout out;
  nlohmann::json first = before ? *before : nlohmann::json();
  std::vector<Spot> lastShotBlasts;
  int lastShotsLeft = -1;
  std::istringstream lines(events);
  for (std::string line; std::getline(lines, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) continue;
    const std::string event = j.value("event", "");
    if (event == "outcome" && j.value("result", "") != "lost" && j.value("level", 0) == level) out.won = true;
    if (event == "score") out.score = j.value("value", 0);
    // A potato a pipe passes on is fired again with no shot counted: the
    // same shot, as the shots left tell.
    if (event == "fire" && j.value("shotsLeft", -1) != lastShotsLeft) {
      lastShotsLeft = j.value("shotsLeft", -1);
      out.shotsFired++;
      lastShotBlasts.clear();
    }
    if (event == "blast") lastShotBlasts.push_back({j.value("x", 0.0), j.value("y", 0.0)});
    if (event == "dump" && j["state"].contains("targets")) {
      out.figuresLeft = j["state"]["targets"].get<int>();
      out.fencesStanding = countFences(j["state"]["display"], fenceTagsOf(level));
      if (first.is_null()) first = j["state"]["display"];
      out.piecesMoved = piecesMoved(first, j["state"]["display"]);
      out.nearestMissPx = nearestMiss(lastShotBlasts, j["state"]["display"]);
    }
  }
  return out;
}

}  // namespace solver
