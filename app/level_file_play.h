// A level played straight from its file (gorvanta --level-file FILE, and the
// solver's --level-file): the file read by the level reader, its own
// pictures painted by the asset generator into a private folder that is
// searched before the assets folder, and one scene that plays it. With
// watching on, saving the file rebuilds the level in the running game; a
// bad save keeps the last good level and shows why it was refused.
//
// A file level plays under a number outside the catalogue, so that it never
// meets the progress of the game's own levels: its own number when that is
// beyond the catalogue, else the first number after the catalogue's last.
#pragma once

#include <string>

namespace engine {
class Engine;
class SceneManager;
}  // namespace engine

namespace app {

// Reads the file and paints its pictures, waiting for the painter. Throws
// std::runtime_error with the reader's or the painter's message.
void openLevelFile(const std::string& path, bool watch);
bool levelFileOpen();
// The scene that plays the file's level ("level41").
std::string levelFileScene();
int levelFileNumber();

// Registers the scene of the open file (nothing without one) and logs its
// load.
void registerLevelFileScene(engine::Engine& engine);
// Called every frame (suspended too): with watching on, looks at the file
// at most every 250 ms of wall-clock time and rebuilds the level when it
// changed. A rebuilt level, or the card of a refused save, ends a suspension
// (the file was saved from another window), so that it is seen.
void watchLevelFile(engine::Engine& engine);

}  // namespace app
