// `nearmiss prefs [--prefs PATH] list | get KEY | set KEY int|float|string VALUE | reset --yes`
//
// Reads and edits the save. Exit codes: 0 done, 1 `get` of a missing key, 2 bad usage, a bad
// value or an unusable store (one line on stderr). `list` and `get` never create a save that
// does not exist yet. `list` prints one key a line as key, type and value separated by tabs;
// every control byte inside a key or string is escaped (engine::printable: \\, \t, \n, \r, \xHH)
// so every entry stays on its line and nothing reaches the terminal raw. `get` prints the value
// as it is into a pipe or file, and escaped the same way onto a terminal. Error lines escape
// the keys and paths they quote.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/number_text.h"
#include "engine/core/printable.h"
#include "engine/prefs/prefs.h"

namespace engine {
namespace {

constexpr const char* kUsage =
    "usage: nearmiss prefs [--prefs PATH] list | get KEY | set KEY int|float|string VALUE | reset --yes";

int usageError(const std::string& why) {
    std::cerr << "nearmiss prefs: " << printable(why) << " (" << kUsage << ")\n";
    return 2;
}

const char* typeWord(PrefsStore::Type t) {
    switch (t) {
        case PrefsStore::Type::Int: return "int";
        case PrefsStore::Type::Float: return "float";
        case PrefsStore::Type::String: return "string";
    }
    return "string";
}

std::string escaped(const std::string& s) { return printable(s); }

// Skips one leading '+' (from_chars takes only '-'); false when a second sign follows it, which
// from_chars would otherwise read ("+-5" as -5).
bool skipPlus(const char*& b, const char* e) {
    if (b == e || *b != '+') return true;
    ++b;
    return b == e || *b != '-';
}

std::optional<int> parseInt(const std::string& s) {
    int v = 0;
    const char* b = s.data();
    const char* e = b + s.size();
    if (!skipPlus(b, e)) return std::nullopt;
    auto r = std::from_chars(b, e, v);
    if (b == e || r.ec != std::errc() || r.ptr != e) return std::nullopt;
    return v;
}

std::optional<float> parseFloat(const std::string& s) {
    float v = 0;
    const char* b = s.data();
    const char* e = b + s.size();
    if (!skipPlus(b, e)) return std::nullopt;
    if (!numtext::parse(std::string_view(b, static_cast<size_t>(e - b)), v) || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

struct Command {
    std::string path;
    std::vector<std::string> words;  // command and its arguments
};

// Splits off --prefs PATH (or --prefs=PATH) wherever it stands; false on a bad option.
bool parse(const std::vector<std::string>& args, Command& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--prefs") {
            if (i + 1 >= args.size() || args[i + 1].empty()) { error = "--prefs needs a path"; return false; }
            out.path = args[++i];
        } else if (a.rfind("--prefs=", 0) == 0) {
            out.path = a.substr(8);
            if (out.path.empty()) { error = "--prefs needs a path"; return false; }
        } else if (out.words.empty() && a.size() > 1 && a[0] == '-') {
            // Before the command only options stand; after it "-5" is a value.
            error = "unknown option '" + a + "'";
            return false;
        } else {
            out.words.push_back(a);
        }
    }
    if (out.words.empty()) { error = "no command given"; return false; }
    return true;
}

int list(PrefsStore* store) {
    if (!store) return 0;
    for (const auto& e : store->list()) {
        std::string v = e.type == PrefsStore::Type::String ? escaped(e.value) : e.value;
        std::cout << escaped(e.key) << '\t' << typeWord(e.type) << '\t' << v << '\n';
    }
    return 0;
}

int get(PrefsStore* store, const std::string& key, const std::string& path) {
    if (store) {
        for (const auto& e : store->list())
            if (e.key == key) {
                std::cout << (::isatty(STDOUT_FILENO) ? printable(e.value) : e.value) << '\n';
                return 0;
            }
    }
    std::cerr << "nearmiss prefs: no key '" << printable(key) << "' in '" << printable(path) << "'\n";
    return 1;
}

int set(PrefsStore& store, const std::string& key, const std::string& type, const std::string& value) {
    if (type == "int") {
        auto v = parseInt(value);
        if (!v) return usageError("'" + value + "' is not a 32-bit integer");
        store.setInt(key, *v);
    } else if (type == "float") {
        auto v = parseFloat(value);
        if (!v) return usageError("'" + value + "' is not a finite 32-bit float");
        store.setFloat(key, *v);
    } else if (type == "string") {
        store.setString(key, value);
    } else {
        return usageError("unknown type '" + type + "' (int, float or string)");
    }
    return 0;
}

int run(const Command& c) {
    const std::string& cmd = c.words[0];
    const size_t argc = c.words.size() - 1;
    auto wrong = [&](const char* form) { return usageError("'" + cmd + "' takes " + form); };
    if (cmd == "list" && argc != 0) return wrong("no arguments");
    if (cmd == "get" && argc != 1) return wrong("KEY");
    if (cmd == "set" && argc != 3) return wrong("KEY int|float|string VALUE");
    if (cmd == "reset") {
        if (argc != 1 || c.words[1] != "--yes") {
            std::cerr << "nearmiss prefs: reset deletes all progress in '" << printable(c.path)
                      << "'; add --yes to do it\n";
            return 2;
        }
    } else if (cmd != "list" && cmd != "get" && cmd != "set") {
        return usageError("unknown command '" + cmd + "'");
    }
    if (cmd == "set" && c.words[1].empty()) return usageError("the key must not be empty");

    // Reading commands leave a missing save missing.
    std::unique_ptr<PrefsStore> store;
    if (cmd == "set" || fileExists(c.path)) store = openPrefsFile(c.path);
    if (cmd == "list") return list(store.get());
    if (cmd == "get") return get(store.get(), c.words[1], c.path);
    if (cmd == "set") return set(*store, c.words[1], c.words[2], c.words[3]);
    size_t n = store ? store->list().size() : 0;
    if (store) store->deleteAll();
    std::cout << "removed " << n << (n == 1 ? " key" : " keys") << " from '" << printable(c.path) << "'\n";
    return 0;
}

}  // namespace

int runPrefsTool(const std::vector<std::string>& args) {
    Command c;
    std::string error;
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        std::cout << kUsage << '\n';
        return 0;
    }
    if (!parse(args, c, error)) return usageError(error);
    try {
        if (c.path.empty()) c.path = defaultPrefsPath();
        return run(c);
    } catch (const PrefsError& e) {
        std::cerr << "nearmiss prefs: " << printable(e.what()) << '\n';
        return 2;
    }
}

}  // namespace engine
