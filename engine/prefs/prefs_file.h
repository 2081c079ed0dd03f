// Where the save lives and how its file comes to exist (private to engine/prefs).
#pragma once
#include <string>

namespace engine {

// Makes sure path names a regular file we can open for reading and writing: missing parent
// directories are created with mode 0700 and a missing file with mode 0600, before SQLite ever
// opens it (SQLite gives its -wal and -shm files the mode of the main file). Throws PrefsError
// naming the file.
// A non-empty file without SQLite's header, or an empty file whose -wal log holds data, is
// refused as damaged and left as it is (SQLite ignores a log beside an empty file, so it would
// start afresh over it).
void prepareFile(const std::string& path);

// Sets the save and its -wal and -shm files to mode 0600 where they are wider (once the file is
// known to be ours).
void tightenModes(const std::string& path);


}  // namespace engine
