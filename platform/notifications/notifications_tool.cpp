// `nearmiss notifications [--prefs PATH] [list]`: the sandbox's notifications of a save.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "engine/prefs/prefs.h"
#include "engine/core/printable.h"
#include "platform/notifications/notifications.h"

namespace platform {

namespace {

constexpr const char* kUsage = "usage: nearmiss notifications [--prefs PATH] [list]";

int usageError(const std::string& why) {
    std::cerr << "nearmiss notifications: " << why << " (" << kUsage << ")\n";
    return 2;
}

// Keeps every notification on its own line and its fields apart.
std::string oneLine(const std::string& s) {
    return engine::printable(s);
}

bool exists(const std::string& path) {
    struct stat st {};
    // Only ENOENT counts as missing. With another error, such as a denied directory, the path goes
    // on to be opened instead of passing for an empty listing.
    return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

std::string formatNotificationLine(const Notification& n) {
    // Only the title and text can hold a tab or line break, so escaping these two keeps each line
    // at five fields and four tabs.
    return std::to_string(n.id) + '\t' + formatLocalTime(n.due) + '\t' + (n.delivered ? "delivered" : "pending") +
           '\t' + oneLine(n.title) + '\t' + oneLine(n.text);
}

int runNotificationsTool(const std::vector<std::string>& args) {
    std::string path;
    bool listed = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h" || a == "help") {
            std::cout << kUsage << '\n';
            return 0;
        }
        if (a == "--prefs") {
            // The next word is taken as the path whatever it is, so "--prefs list" names a file
            // called list.
            if (i + 1 >= args.size() || args[i + 1].empty()) return usageError("--prefs needs a path");
            path = args[++i];
        } else if (a.rfind("--prefs=", 0) == 0 && a.size() > 8) {
            path = a.substr(8);
        } else if (a == "list" && !listed) {
            listed = true;
        } else {
            return usageError("unknown argument '" + a + "'");
        }
    }
    try {
        if (path.empty()) path = engine::defaultPrefsPath();
        if (!exists(path)) return 0;  // nothing scheduled yet; a listing creates no save
        // Opening the store first checks the file is a sound save of ours.
        std::unique_ptr<engine::PrefsStore> store = engine::openPrefsFile(path);
        // With neither an engine nor a start time, the clock is the system's local time.
        SandboxNotifications notes(path, std::make_shared<SandboxClock>(nullptr));
        for (const Notification& n : notes.list()) std::cout << formatNotificationLine(n) << '\n';
        return 0;
    } catch (const engine::PrefsError& e) {
        std::cerr << "nearmiss notifications: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace platform
