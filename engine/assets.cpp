#include "engine/assets.h"

#include <unistd.h>

#include <filesystem>
#include <unordered_map>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string& dirRef() {
  static std::string dir;
  return dir;
}

// Existence checks are made once per file: levels create the same images
// many times and the answer never changes during a run.
bool cachedExists(const std::string& path) {
  static std::unordered_map<std::string, bool> known;
  auto it = known.find(path);
  if (it != known.end()) return it->second;
  bool ok = fs::is_regular_file(path);
  known.emplace(path, ok);
  return ok;
}
}  // namespace

void setAssetDir(const std::string& dir) { dirRef() = dir; }

const std::string& assetDir() {
  if (dirRef().empty()) dirRef() = defaultAssetDir();
  return dirRef();
}

std::string defaultAssetDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path beside = exe.parent_path() / "assets";
    if (fs::is_directory(beside)) return beside.string();
  }
#ifdef GORVANTA_BUILD_ASSET_DIR
  return GORVANTA_BUILD_ASSET_DIR;
#else
  return "assets";
#endif
}

std::string assetPath(const std::string& file) { return (fs::path(assetDir()) / file).string(); }

std::string assetPathForScale(const std::string& file, double scale) {
  if (scale >= 2) {
    auto dot = file.rfind('.');
    if (dot != std::string::npos) {
      std::string hi = assetPath(file.substr(0, dot) + "@2x" + file.substr(dot));
      if (cachedExists(hi)) return hi;
    }
  }
  return assetPath(file);
}

bool assetExists(const std::string& file) { return cachedExists(assetPath(file)); }

void requireAsset(const std::string& file) {
  if (!assetExists(file)) throw FatalError("missing asset file " + assetPath(file));
}

}  // namespace engine
