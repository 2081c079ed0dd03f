/*
 * Checks output paths, compares file names and replaces a file's contents through a temporary
 * sibling. replaceFile runs outputPathProblem before it touches the disk, fills and flushes the
 * temporary, then looks at the target again just before the rename. The path checks answer with a
 * text that is empty when there is no objection, and that text becomes part of replaceFile's
 * error.
 */
#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // "a.txt" gives ".", "/a.txt" gives "/" (the plain substr would be empty) and "out/a.txt"
    // gives "out".
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string kindOf(mode_t m) {
    if (S_ISDIR(m)) return "a directory";
    if (S_ISLNK(m)) return "a symbolic link";
    if (S_ISFIFO(m)) return "a FIFO";
    if (S_ISSOCK(m)) return "a socket";
    if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
    return "not a regular file";
}

// "" when path is a regular file or cannot be found (its folder is checked on its own); else
// what it is.
std::string notRegular(const std::string& path) {
    struct stat st {};
    // lstat looks at a link itself; stat would report its target and let the link through.
    if (::lstat(path.c_str(), &st) != 0) return {};
    return S_ISREG(st.st_mode) ? std::string() : kindOf(st.st_mode);
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    // write may take only part: if 6 of 10 bytes go out, the next call starts at offset 6 with 4
    // left. Empty input succeeds without a call.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

std::string outputPathProblem(const std::string& path) {
    if (path.empty()) return "no path given";
    if (path.back() == '/') return "names a directory";
    if (std::string kind = notRegular(path); !kind.empty()) return "is " + kind + ", not a regular file";
    const std::string folder = folderOf(path);
    struct stat st {};
    // stat follows links, so a folder reached through a symbolic link is accepted, unlike a link
    // as the last name.
    if (::stat(folder.c_str(), &st) != 0) return "its folder " + folder + " does not exist";
    if (!S_ISDIR(st.st_mode)) return "its folder " + folder + " is not a directory";
    // W_OK also answers "read-only file system".
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "its folder " + folder + " cannot be written (" + std::strerror(errno) + ")";
    return {};
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    // Inode numbers are unique only within one device, so both must match; hard links to one file
    // count as the same.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ea, eb;
    const auto ca = std::filesystem::weakly_canonical(a, ea), cb = std::filesystem::weakly_canonical(b, eb);
    return !ea && !eb && ca == cb;
}

bool replaceFile(const std::string& path, const std::string& bytes, unsigned mode, std::string& error) {
    auto failWith = [&](const std::string& why) {
        error = "cannot write " + path + ": " + why;
        return false;
    };
    if (std::string problem = outputPathProblem(path); !problem.empty()) return failWith(problem);
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Same folder, because rename cannot cross file systems. "out/a.txt" gives
    // "out/.a.txt.XXXXXX", and mkstemp writes the real name over the X's in place.
    std::string temp = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." + name + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());  // O_EXCL: never an existing file
    if (fd < 0) return failWith(std::strerror(errno));
    // The chain stops at the first failure, leaving its errno for the next line to save before
    // close can change it.
    bool ok = ::fchmod(fd, mode_t(mode)) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    // close comes first in the condition so the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    // Checked again at the last moment: a FIFO or link put there since is never replaced.
    std::string kind = ok ? notRegular(path) : std::string();
    if (ok && kind.empty() && ::rename(temp.c_str(), path.c_str()) == 0) return true;
    // Built before unlink, which could overwrite the errno left by a failed rename.
    const std::string why = !kind.empty() ? "is " + kind + ", not a regular file" : std::strerror(ok ? errno : savedErrno);
    ::unlink(temp.c_str());
    return failWith(why);
}

}  // namespace engine
