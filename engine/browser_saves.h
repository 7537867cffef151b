// In a browser the documents folder is kept in the page's IndexedDB, which
// sees a file only once it is copied there: each finished save asks for
// that. On the desktop a finished save is already on disk.
#pragma once

namespace engine {

void keepSaves();

}  // namespace engine
