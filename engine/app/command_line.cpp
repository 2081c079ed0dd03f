// The command line of `nearmiss`: the contract automation and tests rely on.
#include <charconv>
#include <cmath>
#include <regex>

#include "engine/app/app.h"
#include "engine/core/number_text.h"
#include "engine/core/printable.h"

namespace engine {

namespace {
// Turns the argument list into Options, or into one error line that says what is wrong.
// parseCommandLine() walks the arguments once, left to right, and stops at the first bad one; its
// lambdas fetch and check the value after an option, while the static helpers parse numbers, check
// dates and shorten bad text for messages. The rule that joins two options and the defaults of a
// headless run wait until the walk is over, so the order of the options does not matter to them.
constexpr double kMaxSeconds = 1e7;   // about 115 days of game time
// The same span as kMaxSeconds at 60 frames a second: 1e7 * 60 = 600000000, which still fits a
// 32-bit long.
constexpr long kMaxFrames = 600000000;
#ifdef __EMSCRIPTEN__
constexpr bool kHeadlessRuns = false;  // the web build runs only inside its page
#else
constexpr bool kHeadlessRuns = true;
#endif
}  // namespace

// The limits here are plain text, not taken from the checks below, so a change to a range such as
// the scene's 0 to 8 has to be made in both places. The prefs and notifications forms have no
// branch in parseCommandLine(), which answers those bare words with "unknown option".
std::string usageText() {
    return "usage: nearmiss [options]\n"
           "       nearmiss prefs [--prefs PATH] list | get KEY | set KEY int|float|string VALUE | reset --yes\n"
           "       nearmiss notifications [--prefs PATH] [list]\n"
           "options:\n"
           "  --headless            no window, GL or audio device; frames are exactly 1/60 s\n"
           "  --scene INDEX         start scene, 0 to 8 (default 0)\n"
           "  --seconds S           stop after S seconds of game time (headless default 10)\n"
           "  --frames N            stop after N frames\n"
           "  --seed N              seed of the random generator (default: the input file's seed line,\n"
           "                        else 20261223 headless and a fresh one in a window)\n"
           "  --prefs PATH          the save file (default $XDG_DATA_HOME/nearmiss/prefs.db)\n"
           "  --input FILE          timed input: one 'TIME EVENT ARGS' a line\n"
           "  --record FILE         write this session's input as a replayable input file\n"
           "  --report FILE         write a JSON report of the end state\n"
           "  --screenshot FILE     write a PNG of the last frame at exit (windowed)\n"
           "  --clock YYYY-MM-DDTHH:MM:SS   starting time of the device clock\n"
           "  --ads ready|none|skip  --store approve|decline  --signin yes|no\n"
           "  --size WxH            window size (default 1280x720)   --fullscreen\n"
           "  --autopilot           the car drives itself; in a window any touch or key takes over,\n"
           "                        and it restarts after each end of run\n"
           "  --autopilot-loop      the autopilot restarts after each end of run headless too\n"
           "  --summary             print what the run came to (level, car, distance, score, end) at exit\n"
           "  --help                this text\n";
}

// Succeeds only if the number fills the whole text: from_chars stops at the first character it
// cannot use, so "12abc" fails because r.ptr is not at the end. Leading blanks, a plus sign and
// values too large for T fail as well. out may have been written all the same (12 in that
// example), so it counts only after true.
template <class T>
static bool parseNumber(const std::string& s, T& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && !s.empty();
}

// Plain decimal only: no sign-less hex, no leading blanks, no "inf" or "nan".
static bool parseDouble(const std::string& s, double& out) {
    // A NaN would slip through the caller's range tests, since both s < 0 and s > kMaxSeconds are
    // false for it.
    return numtext::parse(s, out) && std::isfinite(out);
}

// The offending text in an error line: at most 80 characters, so a huge bad token still gives
// a readable line, and no line breaks.
static std::string quoted(const std::string& v) {
    // 81 characters become 77 and three dots, 80 in all, while exactly 80 stay whole.
    return "'" + printable(v.size() > 80 ? v.substr(0, 77) + "..." : v) + "'";
}

// A date of the calendar and a time of day: month lengths and leap years included.
static bool validDateTime(const std::smatch& m) {
    // The caller's regex has already made each group two or four digits, so stoi finds a number in
    // range and never a sign.
    int y = std::stoi(m[1]), mo = std::stoi(m[2]), d = std::stoi(m[3]);
    int h = std::stoi(m[4]), mi = std::stoi(m[5]), s = std::stoi(m[6]);
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month has to be checked before it indexes days. The time needs no lower bounds, as the
    // groups cannot be negative; a leap second, 60, is refused.
    if (mo < 1 || mo > 12 || h > 23 || mi > 59 || s > 59 || d < 1) return false;
    // A century is a leap year only when 400 divides it: 2000 and 2024 are, 1900 is not. So
    // 2024-02-29 passes and 2023-02-29 does not.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[mo - 1] + (mo == 2 && leap ? 1 : 0);
}

// On false, error holds the reason and o may be half filled, even with the refused value itself,
// because several branches parse straight into it. Use o only after true. When an option is
// repeated, the last value wins.
bool parseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
    // Moves i, taken by reference, on to the value, so the main loop does not read that again as
    // an option. Whatever comes next is taken, dashes or not: "--input --headless" means a file
    // named --headless.
    auto need = [&](size_t& i, std::string& v) {
        if (i + 1 >= args.size()) {
            error = "option " + quoted(args[i]) + " needs a value";
            return false;
        }
        v = args[++i];
        return true;
    };
    // A path option needs a non-empty path: an empty one would quietly mean the default.
    auto needPath = [&](size_t& i, std::string& v) {
        if (!need(i, v)) return false;
        if (v.empty()) {
            // need() has already moved i to the value, so the option's name is one step back.
            error = "option " + args[i - 1] + " needs a file path, not an empty one";
            return false;
        }
        return true;
    };
    auto oneOf = [&](const std::string& opt, const std::string& v, std::initializer_list<const char*> allowed) {
        // The match is exact and case-sensitive: "Ready" is not "ready".
        for (const char* a : allowed)
            if (v == a) return true;
        error = "option " + opt + " does not take " + quoted(v);
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound to the option's own string, not to the index, so it still names the option after
        // need() has advanced i.
        const std::string& a = args[i];
        std::string v;
        if (a == "--headless") {
            // In a page every frame comes from the browser's animation frames: a loop that ran
            // the frames itself would hold the page until the run ended, drawing nothing.
            if (!kHeadlessRuns) {
                error = "--headless is for the command line: in a web page the game always draws into the page";
                return false;
            }
            o.headless = true;
        }
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--summary") o.summary = true;
        else if (a == "--autopilot-loop") o.autopilot = o.autopilotLoop = true;
        else if (a == "--scene") {
            if (!need(i, v)) return false;
            if (!parseNumber(v, o.scene) || o.scene < 0 || o.scene > 8) {
                error = "--scene takes a build index from 0 to 8, not " + quoted(v);
                return false;
            }
        } else if (a == "--seconds") {
            // Parsed into a local first, so o.seconds is left as it was unless the value passes
            // both checks.
            double s;
            if (!need(i, v)) return false;
            if (!parseDouble(v, s) || s < 0) {
                error = "--seconds takes a number of seconds >= 0, not " + quoted(v);
                return false;
            }
            if (s > kMaxSeconds) {
                error = "--seconds is at most " + std::to_string(long(kMaxSeconds)) + " (115 days), not " + quoted(v);
                return false;
            }
            o.seconds = s;
        } else if (a == "--frames") {
            long n;
            if (!need(i, v)) return false;
            if (!parseNumber(v, n) || n < 0) {
                error = "--frames takes a whole number >= 0, not " + quoted(v);
                return false;
            }
            if (n > kMaxFrames) {
                error = "--frames is at most " + std::to_string(kMaxFrames) + " (115 days at 60 a second), not " + quoted(v);
                return false;
            }
            o.frames = n;
        } else if (a == "--seed") {
            if (!need(i, v)) return false;
            if (!parseNumber(v, o.seed)) {
                error = "--seed takes a whole number >= 0, not " + quoted(v);
                return false;
            }
            // The number alone cannot show whether a seed was asked for, since it could equal the
            // default; this flag can.
            o.seedGiven = true;
        } else if (a == "--size") {
            if (!need(i, v)) return false;
            // Split at the first x: "1280x720" gives 1280 and 720. "1280x" fails on its empty
            // height, and "200x300x4" on the "300x4" that is left for it.
            size_t x = v.find('x');
            if (x == std::string::npos || !parseNumber(v.substr(0, x), o.width) ||
                !parseNumber(v.substr(x + 1), o.height) || o.width < 160 || o.height < 120 ||
                o.width > 16384 || o.height > 16384) {
                error = "--size takes WIDTHxHEIGHT (at least 160x120), not " + quoted(v);
                return false;
            }
        } else if (a == "--prefs") { if (!needPath(i, o.prefs)) return false; }
        else if (a == "--input") { if (!needPath(i, o.input)) return false; }
        else if (a == "--record") { if (!needPath(i, o.record)) return false; }
        else if (a == "--report") { if (!needPath(i, o.report)) return false; }
        else if (a == "--screenshot") { if (!needPath(i, o.screenshot)) return false; }
        else if (a == "--clock") {
            if (!need(i, o.clock)) return false;
            // The match has to cover the whole text, so nothing may follow the seconds. The
            // pattern checks only the shape: 2023-02-30 gets past it and is stopped by
            // validDateTime(). Being static, it is compiled once.
            static const std::regex re(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2}))");
            // Holds iterators into o.clock, so that string must not change while the groups are
            // being read.
            std::smatch m;
            if (!std::regex_match(o.clock, m, re) || !validDateTime(m)) {
                error = "--clock takes YYYY-MM-DDTHH:MM:SS, not " + quoted(o.clock);
                return false;
            }
        } else if (a == "--ads") {
            // oneOf() runs only when need() has delivered a value, and whichever of them fails has
            // already filled error.
            if (!need(i, o.ads) || !oneOf(a, o.ads, {"ready", "none", "skip"})) return false;
        } else if (a == "--store") {
            if (!need(i, o.store) || !oneOf(a, o.store, {"approve", "decline"})) return false;
        } else if (a == "--signin") {
            if (!need(i, o.signin) || !oneOf(a, o.signin, {"yes", "no"})) return false;
        } else {
            error = "unknown option " + quoted(a) + " (see --help)";
            return false;
        }
    }
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs a window: a headless run draws no frame";
        return false;
    }
    if (o.headless) {
        // Fills only what was left out: "--headless --ads none" keeps none and gets approve and
        // no. In a windowed run the missing ones stay empty.
        if (o.ads.empty()) o.ads = "ready";
        if (o.store.empty()) o.store = "approve";
        if (o.signin.empty()) o.signin = "no";
    }
    return true;
}

}  // namespace engine
