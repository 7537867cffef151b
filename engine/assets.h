// Where the game's images and sounds are, and what happens when one is
// missing or broken: a fatal error naming the file.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

struct SDL_Surface;

namespace engine {

// An error that ends the run with exit status 1.
class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void setAssetDir(const std::string& dir);
const std::string& assetDir();
// The first existing folder of: next to the binary, then the build tree.
std::string defaultAssetDir();

// A folder searched before the assets folder (empty: none): the pictures
// painted for a level played from its file. Setting it again replaces it.
void setFirstAssetDir(const std::string& dir);
const std::string& firstAssetDir();
// Counts the changes of the first folder: a picture loaded under an older
// count may have been painted anew since, under the same name.
uint64_t pictureGeneration();

// The file in the first folder when it is there, else in the assets folder.
std::string assetPath(const std::string& file);
// The "@2x" file where the scale asks for it and it exists, else the plain one.
std::string assetPathForScale(const std::string& file, double scale);
bool assetExists(const std::string& file);
// Throws FatalError when the file is missing, and for an image, when it
// does not decode or is larger than kMaxImageSide on a side.
void requireAsset(const std::string& file);

// No picture of the game comes near this; a file that claims more is
// refused before any memory is set aside for it.
inline constexpr int kMaxImageSide = 4096;
// Decodes a PNG file (a path, not an asset name); the caller frees the
// surface. Throws FatalError naming the file when it cannot.
SDL_Surface* loadImage(const std::string& path);
// An asset picture as drawn at the given scale (the "@2x" file where the
// scale asks for it), with the luminance of the mask, when one is named,
// stretched over it and multiplied into its alpha. In 32-bit ARGB; the
// caller frees it.
SDL_Surface* loadPicture(const std::string& file, const std::string& mask, double scale);

}  // namespace engine
