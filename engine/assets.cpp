#include "engine/assets.h"

#include <SDL_image.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string& dirRef() {
  static std::string dir;
  return dir;
}

std::string& firstDirRef() {
  static std::string dir;
  return dir;
}

uint64_t& generationRef() {
  static uint64_t generation = 0;
  return generation;
}

// Existence checks are made once per file: levels create the same images
// many times and the answer never changes during a run.
bool cachedExists(const std::string& path) {
  static std::unordered_map<std::string, bool> known;
  auto it = known.find(path);
  if (it != known.end()) return it->second;
  // A name the system refuses (too long, say) names no file either.
  std::error_code ec;
  bool ok = fs::is_regular_file(path, ec);
  known.emplace(path, ok);
  return ok;
}

// The file's first bytes: the PNG signature, then the header chunk with
// the width and height (big-endian).
constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kPngHeaderBytes = 24;

// Each byte is widened to 32 bits before the shift, so a first byte of 128 or more does not run
// into a sign bit. Bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640.
uint32_t bigEndian(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

[[noreturn]] void badImage(const std::string& path, const std::string& why) {
  throw FatalError("cannot load the image " + path + ": " + why);
}

// Reads the size the file declares, without decoding it.
void checkPngHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) badImage(path, std::strerror(errno));
  std::array<unsigned char, kPngHeaderBytes> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  if (in.bad()) badImage(path, std::strerror(errno));
  const auto got = static_cast<size_t>(in.gcount());
  // A short read leaves the rest of head zero, so the count decides first whether there are enough
  // bytes to compare.
  if (got < kPngSignature.size() || !std::equal(kPngSignature.begin(), kPngSignature.end(), head.begin()))
    badImage(path, got == 0 ? "the file is empty" : "not a PNG file");
  // After the 8 signature bytes come a 4-byte chunk length and the 4-byte chunk type at offset 12.
  // Width and height follow at 16 and 20, which is why 24 bytes are enough.
  if (got < kPngHeaderBytes || std::memcmp(head.data() + 12, "IHDR", 4) != 0) badImage(path, "no PNG header");
  const uint32_t w = bigEndian(head.data() + 16), h = bigEndian(head.data() + 20);
  if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide)
    badImage(path, "it declares " + std::to_string(w) + " x " + std::to_string(h) + " pixels; at most " +
                       std::to_string(kMaxImageSide) + " x " + std::to_string(kMaxImageSide) + " are allowed");
}

// The comparison is case-sensitive: a name ending in ".PNG" gets no decoding check in
// requireAsset.
bool isImage(const std::string& file) { return fs::path(file).extension() == ".png"; }

// Every image is decoded once when first asked for, so a broken one ends
// the run where it is named, not as a black picture later.
void requireDecodable(const std::string& path) {
  // Only successes are stored. loadImage throws for a broken file before the insert, so asking
  // again tests it again.
  static std::unordered_set<std::string> good;
  if (good.count(path)) return;
  SDL_FreeSurface(loadImage(path));
  good.insert(path);
}
}  // namespace

SDL_Surface* loadImage(const std::string& path) {
  checkPngHeader(path);
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) badImage(path, std::string("it does not decode (") + IMG_GetError() + ")");
  return s;
}

SDL_Surface* loadPicture(const std::string& file, const std::string& mask, double scale) {
  SDL_Surface* loaded = loadImage(assetPathForScale(file, scale));
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!image) throw FatalError("cannot convert " + file + ": " + SDL_GetError());
  if (mask.empty()) return image;
  SDL_Surface* loadedMask = loadImage(assetPath(mask));
  // The mask is stretched onto a surface of the picture's own size, so the loop below can pair
  // pixels by the same x and y.
  SDL_Surface* m = SDL_CreateRGBSurfaceWithFormat(0, image->w, image->h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* src = SDL_ConvertSurfaceFormat(loadedMask, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loadedMask);
  if (m && src) {
    // With blending off the blit copies the mask's colours as they are; otherwise the mask's own
    // alpha would darken them against the empty surface.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(src, nullptr, m, nullptr);
    for (int y = 0; y < image->h; ++y) {
      // Rows are found through the pitch, in bytes, because a surface may pad its rows beyond
      // width * 4.
      auto* ip = reinterpret_cast<Uint32*>(static_cast<Uint8*>(image->pixels) + y * image->pitch);
      const auto* mp = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(m->pixels) + y * m->pitch);
      for (int x = 0; x < image->w; ++x) {
        const Uint32 r = (mp[x] >> 16) & 255, g = (mp[x] >> 8) & 255, b = mp[x] & 255;
        // The weights add up to 100, so white gives 255 and keeps the alpha, while black gives 0
        // and clears it. An alpha of 200 under a luminance of 128 becomes 200 * 128 / 255 = 100;
        // the colour bits stay unchanged.
        const Uint32 lum = (r * 30 + g * 59 + b * 11) / 100;
        ip[x] = (ip[x] & 0x00ffffffu) | (((ip[x] >> 24) * lum / 255) << 24);
      }
    }
  }
  SDL_FreeSurface(src);
  SDL_FreeSurface(m);
  return image;
}

void setAssetDir(const std::string& dir) { dirRef() = dir; }

const std::string& assetDir() {
  // An empty setting counts as not chosen yet, so the default is worked out here once and then
  // kept.
  if (dirRef().empty()) dirRef() = defaultAssetDir();
  return dirRef();
}

std::string defaultAssetDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path beside = exe.parent_path() / "assets";
    if (fs::is_directory(beside, ec)) return beside.string();
    // Installed: bin/gorvanta and share/gorvanta/assets.
    fs::path installed = exe.parent_path().parent_path() / "share" / "gorvanta" / "assets";
    if (fs::is_directory(installed, ec)) return installed.string();
  }
#ifdef GORVANTA_BUILD_ASSET_DIR
  return GORVANTA_BUILD_ASSET_DIR;
#else
  return "assets";
#endif
}

void setFirstAssetDir(const std::string& dir) {
  firstDirRef() = dir;
  ++generationRef();
}

uint64_t pictureGeneration() { return generationRef(); }

const std::string& firstAssetDir() { return firstDirRef(); }

namespace {
// The folder the file is taken from.
const std::string& folderOf(const std::string& file) {
  if (!firstDirRef().empty() && cachedExists((fs::path(firstDirRef()) / file).string())) return firstDirRef();
  return assetDir();
}
}  // namespace

std::string assetPath(const std::string& file) { return (fs::path(folderOf(file)) / file).string(); }

// A picture and its "@2x" come from the same folder: a picture painted for
// the level never shows with the assets folder's sharper one of its name.
std::string assetPathForScale(const std::string& file, double scale) {
  const std::string& folder = folderOf(file);
  const std::string plain = (fs::path(folder) / file).string();
  if (scale >= 2) {
    auto dot = file.rfind('.');
    if (dot != std::string::npos) {
      std::string hi = (fs::path(folder) / (file.substr(0, dot) + "@2x" + file.substr(dot))).string();
      if (cachedExists(hi)) return hi;
    }
  }
  return plain;
}

bool assetExists(const std::string& file) { return cachedExists(assetPath(file)); }

void requireAsset(const std::string& file) {
  if (!assetExists(file)) throw FatalError("missing asset file " + assetPath(file));
  if (isImage(file)) requireDecodable(assetPath(file));
}

}  // namespace engine
