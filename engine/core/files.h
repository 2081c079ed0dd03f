// Files the program writes for the person running it (reports, recordings, screenshots): checked
// before the first frame, then written whole or not at all.
#pragma once
#include <string>
#include <vector>

namespace engine {

// Why `path` cannot take an output file, or "" when it can: it must be a regular file or a new
// name, in a folder that exists and that we may write; a directory, a FIFO, a device, a socket
// or a symbolic link (whatever it points to) is refused, and so is a missing or unwritable
// folder. Checks only; nothing is created.
std::string outputPathProblem(const std::string& path);

// Whether two names lead to one file: the same inode when both exist, else the same path once
// symbolic links in the folders and "." and ".." are resolved.
bool sameFile(const std::string& a, const std::string& b);

// Writes `bytes` to a new file of its own in path's folder (a unique name, created exclusively,
// so no file is ever written over by it), flushed to the disk, given `mode` and renamed over
// path. On any failure path is left exactly as it was (never removed) and the new file is
// removed; error then names path and the reason. A path that has become anything but a regular
// file or a new name since it was checked is refused the same way.
bool replaceFile(const std::string& path, const std::string& bytes, unsigned mode, std::string& error);

}  // namespace engine
