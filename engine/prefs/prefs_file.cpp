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

void prepareFile(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) makeParents(path.substr(0, slash), path);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) fail(path, std::strerror(errno));
    struct stat st {};
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) fail(path, "not a regular file");
}

std::string defaultPrefsPath() {
    // An empty or relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base = (xdg && xdg[0] == '/') ? std::string(xdg) : homeDirectory() + "/.local/share";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/nearmiss/prefs.db";
}

}  // namespace engine
