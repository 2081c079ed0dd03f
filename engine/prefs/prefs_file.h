// Where the save lives and how its file comes to exist (private to engine/prefs).
#pragma once
#include <string>

namespace engine {

// Makes sure path names a regular file we can open for reading and writing: missing parent
// directories are created with mode 0700 and a missing file with mode 0600, before SQLite ever
// opens it (SQLite gives its -wal and -shm files the mode of the main file). Throws PrefsError
// naming the file.
void prepareFile(const std::string& path);

}  // namespace engine
