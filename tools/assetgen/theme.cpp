/*
 * Keeps a fixed table of eight level palettes and hands out references to its rows, by name or by
 * level number. The table is built on the first lookup and shared by both lookups from then on, so
 * the references stay valid until statics are destroyed at exit. Row order matters: it decides
 * which levels get which palette, and the first row is the fallback.
 */
#include "theme.h"

#include <array>

namespace assetgen {

namespace {

// Values are positional, so each row must follow the field order of Theme.
std::array<Theme, 8> make_themes() {
  return {{
      {"meadow", SkyKind::Day, hex(0x4fa8ee), hex(0xc8ecff), hex(0x9fd68a), hex(0x6cbf4f), hex(0x9a6332), hex(0x6e4322),
       hex(0x5cc23a), hex(0x2f8a22), hex(0x2f8a22), hex(0xfff3a0)},
      {"dusk", SkyKind::Dusk, hex(0x3b3f8f), hex(0xf7a45c), hex(0x9b6b9e), hex(0x5d4a7a), hex(0x8a5a3a), hex(0x5e3a24),
       hex(0x6aa84a), hex(0x3e6e2c), hex(0xd9734a), hex(0xffd27a)},
      {"desert", SkyKind::Day, hex(0x5fb6f0), hex(0xfde7b4), hex(0xf0c27a), hex(0xdca055), hex(0xd99b52), hex(0xb06f32),
       hex(0xf4d48a), hex(0xc9a25a), hex(0xe08a2a), hex(0xfff2b0)},
      {"snow", SkyKind::Day, hex(0x7cb8e8), hex(0xeaf6ff), hex(0xdbe9f5), hex(0xb9d2e8), hex(0x8f7a6a), hex(0x62544a),
       hex(0xfafdff), hex(0xb7cde0), hex(0x4a8fc8), hex(0xfffbe0)},
      {"night", SkyKind::Night, hex(0x0d1436), hex(0x33407a), hex(0x2a3566), hex(0x1d2750), hex(0x5b4634),
       hex(0x3a2c22), hex(0x3f8a4a), hex(0x255a2e), hex(0x6a78d8), hex(0xf2f0d0)},
      {"autumn", SkyKind::Day, hex(0x6aa4d8), hex(0xf6e2c0), hex(0xe0a050), hex(0xc0642c), hex(0x8c5a30), hex(0x5e3a1e),
       hex(0xd98a2a), hex(0xa0521c), hex(0xc0581e), hex(0xfff0b0)},
      {"cave", SkyKind::Cave, hex(0x1e1a1c), hex(0x4a3c36), hex(0x3a302c), hex(0x2a2220), hex(0x6e5a4a), hex(0x4a3a30),
       hex(0x8a9a5a), hex(0x5a6a3a), hex(0xb08a50), hex(0xffc870)},
      {"factory", SkyKind::Smog, hex(0x6f7f8f), hex(0xd8d2c0), hex(0x8a8f98), hex(0x646a74), hex(0x6a6258),
       hex(0x4a443e), hex(0x8a9a6a), hex(0x5a6448), hex(0x607080), hex(0xfff0c0)},
  }};
}

const std::array<Theme, 8>& themes() {
  static const std::array<Theme, 8> all = make_themes();
  return all;
}

}  // namespace

const Theme& theme(const std::string& name) {
  for (const auto& t : themes()) {
    if (t.name == name) return t;
  }
  return themes()[0];
}

const Theme& theme_for_level(int level) {
  // Five levels in a row share a palette, and the cycle repeats after 40: level 6 gives 1, level
  // 40 gives 7, level 41 gives 0 again.
  const int index = ((level - 1) / 5) % 8;
  // From level -4 down the remainder can be negative, hence the clamp to the first row.
  return themes()[static_cast<std::size_t>(index < 0 ? 0 : index)];
}

}  // namespace assetgen
