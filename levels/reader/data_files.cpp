#include "levels/reader/data_files.h"

#include <filesystem>

namespace levels {

namespace fs = std::filesystem;

std::string dataDir() {
  static const std::string dir = [] {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && fs::is_directory(exe.parent_path() / "data" / "levels")) return (exe.parent_path() / "data").string();
    return std::string(GORVANTA_BUILD_DATA_DIR);
  }();
  return dir;
}

std::string dataPath(const std::string& relative) { return (fs::path(dataDir()) / relative).string(); }

}  // namespace levels
