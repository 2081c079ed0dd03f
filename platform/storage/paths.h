// Where the sandboxes keep their own files: beside the save.
#pragma once
#include <string>

namespace platform::storage {

// The sibling of the save file `savePath` named `<stem>.<suffix>.db` ("prefs.db" and "store"
// give "prefs.store.db"); "" (keep it in memory) when the save is not a file.
std::string besideSave(const std::string& savePath, const std::string& suffix);

}  // namespace platform::storage
