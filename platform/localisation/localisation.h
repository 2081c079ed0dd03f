// The localisation service: the text of a key in the current language, and switching the
// language by its code ("en", "tr", ...). English is the fallback: a key the current table
// lacks, or a language without a table, reads the English text; a key no table has reads as the
// key itself, so a missing text shows up on screen instead of an empty label.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/config/config.h"

namespace platform {

// One language's texts by key (UTF-8).
using LocaleTable = std::map<std::string, std::string>;

class Localisation {
public:
    virtual ~Localisation() = default;
    // Text of key in the current language (fallbacks above). The string is a copy.
    virtual std::string text(const std::string& key) const = 0;
    // Makes code the current language; an unknown code keeps the code but reads English.
    virtual void setLanguage(const std::string& code) = 0;
    virtual const std::string& language() const = 0;
};

// Tables in memory, by language code. The desktop service and the test fake both use it.
class TableLocalisation : public Localisation {
public:
    static constexpr const char* kFallback = "en";
    explicit TableLocalisation(std::map<std::string, LocaleTable> tables = {}, std::string current = kFallback)
        : tables(std::move(tables)), current_(std::move(current)) {}
    std::string text(const std::string& key) const override;
    void setLanguage(const std::string& code) override { current_ = code; }
    const std::string& language() const override { return current_; }
    std::map<std::string, LocaleTable> tables;

private:
    std::string current_;
};

// The desktop service: the tables, and the language last switched to remembered in a small
// file beside the save (rememberPath; empty = remember nothing), so a chosen language comes back
// at the next launch as a phone's does. A remembered code without a table is ignored; a file
// that cannot be written costs one log line and nothing else.
class DesktopLocalisation : public TableLocalisation {
public:
    // Starts in the remembered language, else in startLanguage.
    DesktopLocalisation(std::map<std::string, LocaleTable> tables, std::string startLanguage, std::string rememberPath);
    void setLanguage(const std::string& code) override;

private:
    std::string rememberPath_;
};

// Reads every "<code>.json" of dir: each a JSON object from key to string. The English table
// must be there. Throws ConfigError naming the file for a missing English table, a file that is
// not JSON, or a value that is not a string.
std::map<std::string, LocaleTable> loadLocaleTables(const std::string& dir);

// The test fake: tables set by the test (empty by default, so every key reads as itself), and
// the keys asked for, so a test can see that a label was localised.
class FakeLocalisation : public TableLocalisation {
public:
    using TableLocalisation::TableLocalisation;
    std::string text(const std::string& key) const override {
        asked.insert(key);
        return TableLocalisation::text(key);
    }
    mutable std::set<std::string> asked;
};

// Engine service holding the localisation in use (Engine::service<LocalisationService>()).
struct LocalisationService {
    std::shared_ptr<Localisation> localisation;
};

// Text of key from the current engine's localisation service; the key itself when the engine
// has none. For components, which have no other way to the service.
std::string localisedText(const std::string& key);

}  // namespace platform
