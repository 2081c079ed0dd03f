// Locale tables: lookup with the English fallback, and reading the tables from their files.
#include "platform/localisation/localisation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/core/files.h"

namespace platform {

std::string TableLocalisation::text(const std::string& key) const {
    // With "tr" current, a key missing there is looked up in "en" and then returned as it is. An
    // empty text in a table counts as found and stops the search.
    for (const std::string& code : {current_, std::string(kFallback)}) {
        auto table = tables.find(code);
        if (table == tables.end()) continue;
        auto it = table->second.find(key);
        if (it != table->second.end()) return it->second;
    }
    return key;
}

namespace {

constexpr size_t kMaxRememberedBytes = 64;  // a language code and its newline, with room to spare

// The remembered code, read with the save's care: only a small regular file (never through a
// link, never a FIFO or a device, which could block or never end), tightened to 0600 like the
// save. Anything else is ignored with one log line and the start language is used.
std::string rememberedCode(const std::string& path) {
    if (path.empty()) return "";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT) engine::logLine("localisation: " + path + " cannot be read (" + std::strerror(errno) + "); ignored");
        return "";
    }
    struct stat st {};
    std::string code;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > kMaxRememberedBytes) {
        engine::logLine("localisation: " + path + " is not a small regular file; ignored");
    } else {
        if (st.st_mode & 0077) ::fchmod(fd, 0600);
        char buf[kMaxRememberedBytes];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) code.assign(buf, size_t(n));
        code = code.substr(0, code.find('\n'));
    }
    ::close(fd);
    return code;
}

}  // namespace

DesktopLocalisation::DesktopLocalisation(std::map<std::string, LocaleTable> t, std::string startLanguage,
                                         std::string rememberPath)
    : TableLocalisation(std::move(t), std::move(startLanguage)), rememberPath_(std::move(rememberPath)) {
    std::string code = rememberedCode(rememberPath_);
    // Calls the base class directly, because this class's own setLanguage would write the code
    // just read back to the file.
    if (tables.count(code)) TableLocalisation::setLanguage(code);
}

void DesktopLocalisation::setLanguage(const std::string& code) {
    TableLocalisation::setLanguage(code);
    if (rememberPath_.empty()) return;
    // Written whole through a new file and a rename (0600, like the save), so a killed process
    // leaves the old choice or the new one.
    std::string error;
    if (!engine::replaceFile(rememberPath_, code + "\n", 0600, error))
        engine::logLine("localisation: cannot remember the language: " + error);
}

namespace {

LocaleTable readTable(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ConfigError(name + ": cannot be read");
    // The false turns exceptions off: bad JSON comes back as a discarded value, which the next
    // check turns into a ConfigError naming the file.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) throw ConfigError(name + ": is not valid JSON");
    if (!j.is_object()) throw ConfigError(name + ": must hold one JSON object from key to text");
    LocaleTable table;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_string()) throw ConfigError(name + ": the text of \"" + it.key() + "\" is not a string");
        table[it.key()] = it.value().get<std::string>();
    }
    return table;
}

}  // namespace

std::map<std::string, LocaleTable> loadLocaleTables(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    // A folder that cannot be opened ends the loop at once with no files, and so surfaces as the
    // missing English table below.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    std::sort(files.begin(), files.end());  // the same order, and the same first error, every run
    std::map<std::string, LocaleTable> tables;
    // The file name without its extension is the language code: "tr.json" fills tables["tr"].
    for (const fs::path& f : files) tables[f.stem().string()] = readTable(f);
    if (!tables.count(TableLocalisation::kFallback))
        throw ConfigError((fs::path(dir) / "en.json").string() + ": cannot be read (the English table is required)");
    return tables;
}

std::string localisedText(const std::string& key) {
    // Lets components ask for text where no engine runs; they then get the key itself.
    if (!engine::Engine::exists()) return key;
    auto* service = engine::Engine::current().findService<LocalisationService>();
    return service && service->localisation ? service->localisation->text(key) : key;
}

}  // namespace platform
