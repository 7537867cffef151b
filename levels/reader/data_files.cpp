/*
 * Finds the data folder and builds paths into it. Each dataDir call tries the folder given to
 * lookForDataNear afresh, while the fallback is worked out once and kept; beside the assets or the
 * binary, a candidate counts only if it holds a "levels" folder.
 */
#include "levels/reader/data_files.h"

#include <filesystem>

namespace levels {

namespace fs = std::filesystem;

namespace {
std::string& assetsNear() {
  static std::string dir;
  return dir;
}

bool holdsLevels(const fs::path& dir) {
  std::error_code ec;  // a name too long for the system holds nothing
  return fs::is_directory(dir / "levels", ec);
}
}  // namespace

void lookForDataNear(const std::string& assets) { assetsNear() = assets; }

std::string dataDir() {
  if (!assetsNear().empty()) {
    fs::path assets = fs::path(assetsNear()).lexically_normal();
    // "game/assets/" has the parent "game/assets"; without this step the second look would repeat
    // the first instead of trying "game/data".
    if (assets.filename().empty()) assets = assets.parent_path();  // a trailing "/"
    if (holdsLevels(assets / "data")) return (assets / "data").string();
    if (holdsLevels(assets.parent_path() / "data")) return (assets.parent_path() / "data").string();
  }
  static const std::string fallback = [] {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && holdsLevels(exe.parent_path() / "data")) return (exe.parent_path() / "data").string();
    return std::string(GORVANTA_BUILD_DATA_DIR);
  }();
  return fallback;
}

std::string dataPath(const std::string& relative) { return (fs::path(dataDir()) / relative).string(); }

}  // namespace levels
