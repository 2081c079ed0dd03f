#include "engine/prefs/prefs_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/prefs/prefs.h"

namespace engine {
namespace {

[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw PrefsError("cannot open preferences store '" + path + "': " + why);
}

// mkdir -p with mode 0700 for every directory it has to create.
void makeParents(const std::string& path, const std::string& file) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/') continue;
        std::string dir = path.substr(0, i);
        if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) continue;
        fail(file, "cannot create directory '" + dir + "': " + std::strerror(errno));
    }
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    throw PrefsError("cannot find a place for the preferences store: no home directory (use --prefs PATH)");
}

}  // namespace

namespace {

// Size of a file beside the save, 0 when it does not exist.
off_t sizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

// A SQLite file starts with this header; anything else is not a store, whatever its size.
bool hasDatabaseHeader(int fd) {
    static const char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char got[16];
    return ::pread(fd, got, sizeof got, 0) == ssize_t(sizeof got) && std::memcmp(got, kHeader, sizeof got) == 0;
}

}  // namespace

// The save and its log files are private: an older or copied save with wider modes is
// tightened once it is known to be ours (SQLite gives new -wal and -shm files the main file's
// mode); another program's file is never touched.
void tightenModes(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string side = path + suffix;
        struct stat st {};
        if (::lstat(side.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0077)) ::chmod(side.c_str(), 0600);
    }
}

namespace {

// Another process creating this save writes its log and the file's header a moment apart: an
// empty file beside a log that holds data is given up to a second to gain its header.
bool headerFollowsLog(const std::string& path) {
    for (int wait = 0; sizeOf(path + "-wal") > 0; ++wait) {
        if (sizeOf(path) > 0) return true;
        if (wait == 100) return false;
        ::usleep(10000);
    }
    return true;
}

}  // namespace

void prepareFile(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) makeParents(path.substr(0, slash), path);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) fail(path, std::strerror(errno));
    struct stat st {};
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!regular) {
        ::close(fd);
        fail(path, "not a regular file");
    }
    // A file cut short (a full disk, a bad copy) must not pass for a new save: a non-empty file
    // without the header is damaged, and an empty one whose log holds data is the rest of a
    // save, not a new one. Both are refused and left as they are.
    const bool header = st.st_size == 0 || hasDatabaseHeader(fd);
    ::close(fd);
    if (!header)
        throw PrefsError("damaged preferences store '" + path + "': not a database (" +
                         std::to_string(st.st_size) + " bytes); it is kept as it is");
    if (st.st_size == 0 && !headerFollowsLog(path))
        throw PrefsError("damaged preferences store '" + path + "': the file is empty but its -wal log holds data; both are kept");
}

std::string defaultPrefsPath() {
    // An empty or relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base = (xdg && xdg[0] == '/') ? std::string(xdg) : homeDirectory() + "/.local/share";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/nearmiss/prefs.db";
}

}  // namespace engine
