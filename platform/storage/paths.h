// Where the sandboxes keep their own files: beside the save.
#pragma once
#include <string>
#include <vector>

namespace platform::storage {

// The sibling of the save file `savePath` named `<stem>.<suffix>.db` ("prefs.db" and "store"
// give "prefs.store.db"); "" (keep it in memory) when the save is not a file.
std::string besideSave(const std::string& savePath, const std::string& suffix);

// The file beside the save that remembers the chosen language ("" when the save is not a file).
std::string languageFile(const std::string& savePath);

// Every file beside the save at savePath that belongs to it: the store's purchases, the games
// service's account and leaderboard, the kept wager rivals, and the language (none when the save
// is not a file).
std::vector<std::string> filesOwnedBySave(const std::string& savePath);

}  // namespace platform::storage
