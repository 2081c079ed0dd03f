// A fresh directory under /tmp for one test, removed with everything in it afterwards.
#pragma once
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

// Gives a test a scratch directory that lasts as long as its TempDir object, with small helpers to
// write, read and inspect files by path.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the X's in place, so this has to be a writable array.
        char tmpl[] = "/tmp/nearmiss-prefs-XXXXXX";
        path_ = ::mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overloads keep a filesystem error from being thrown out of the
        // destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline unsigned modeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

inline long sizeOf(const std::string& path) {
    struct stat st {};
    // A failed stat gives -1, which keeps it distinct from an empty file's 0.
    return ::stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}
