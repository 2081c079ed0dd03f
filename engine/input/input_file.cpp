// The input file format: `TIME EVENT ARGS` a line, `#` comments. Times are seconds of unscaled
// game time; touch positions are in the 1280x720 reference space. Numbers are written in their
// shortest exact form so a recording reads back to the same values.
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/input/input.h"
#include "engine/core/number_text.h"

namespace engine {

namespace {

using Type = InputEvent::Type;

// Succeeds only when the whole token is a number. For whole numbers from_chars stops at the first
// character that does not fit, so "5x" leaves p short of end and fails, as do "1.5" and an
// out-of-range value.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // The finite check also protects the time order in parseInputText: a NaN time would make
        // both of its "less than" tests false and pass them.
        return numtext::parse(s, out) && std::isfinite(out);
    } else {
        const char* end = s.data() + s.size();
        auto [p, ec] = std::from_chars(s.data(), end, out);
        return ec == std::errc() && p == end;
    }
}

template <class T>
std::string number(T v) {
    if constexpr (std::is_floating_point_v<T>) {
        return numtext::shortest(v);
    } else {
        // The longest 64-bit integer takes 20 characters, so 32 are enough and ec needs no check.
        char buf[32];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, p);
    }
}

// A token in an error line: at most 80 characters.
std::string q(const std::string& t) { return "'" + (t.size() > 80 ? t.substr(0, 77) + "..." : t) + "'"; }

// Splits on any run of whitespace. That also drops the '\r' of a CRLF line, which matters because
// parseInputFile reads in binary mode.
std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

// Parses one line's tokens (after the time) into e; returns an error text or "".
std::string parseEvent(const std::vector<std::string>& t, InputEvent& e) {
    const std::string& ev = t[1];
    // Needs at least two tokens, or the unsigned subtraction wraps; parseInputText checks this
    // before the call. "1.5 touch down 0 640 360" has six tokens, so args is 4.
    size_t args = t.size() - 2;
    if (ev == "press" || ev == "release" || ev == "tap") {
        if (args != 1) return q(ev) + " needs one element name";
        e.type = ev == "press" ? Type::Press : ev == "release" ? Type::Release : Type::Tap;
        e.name = t[2];
        return "";
    }
    if (ev == "touch") {
        if (args != 4) return "'touch' needs down|move|up ID X Y";
        const std::string& ph = t[2];
        if (ph == "down") e.type = Type::TouchDown;
        else if (ph == "move") e.type = Type::TouchMove;
        else if (ph == "up") e.type = Type::TouchUp;
        else return "touch phase must be down, move or up, not " + q(ph);
        // parseNumber runs first, so the range tests see a value that was really read.
        if (!parseNumber(t[3], e.id) || e.id < 0 || e.id > 99) return "touch id must be a whole number 0..99, not " + q(t[3]);
        if (!parseNumber(t[4], e.position.x)) return "touch x must be a number, not " + q(t[4]);
        if (!parseNumber(t[5], e.position.y)) return "touch y must be a number, not " + q(t[5]);
        return "";
    }
    if (ev == "tilt") {
        if (args != 1) return "'tilt' needs one number (g)";
        e.type = Type::Tilt;
        if (!parseNumber(t[2], e.value)) return "tilt must be a number in g, not " + q(t[2]);
        return "";
    }
    if (ev == "key") {
        // The count is tested first, since t[2] exists only when there is an argument to read.
        if (args != 2 || (t[2] != "down" && t[2] != "up")) return "'key' needs down|up NAME";
        e.type = t[2] == "down" ? Type::KeyDown : Type::KeyUp;
        e.name = t[3];
        return "";
    }
    if (ev == "frame") {
        if (args != 1) return "'frame' needs one duration in seconds";
        e.type = Type::Frame;
        // Zero is refused and exactly 1 is accepted: 0.016 passes, 0 and 1.5 do not.
        if (!parseNumber(t[2], e.duration) || e.duration <= 0 || e.duration > 1)
            return "frame duration must be a number of seconds in (0, 1], not " + q(t[2]);
        return "";
    }
    if (ev == "seed") {
        if (args != 1) return "'seed' needs one whole number";
        e.type = Type::Seed;
        if (!parseNumber(t[2], e.seed)) return "seed must be a whole number >= 0, not " + q(t[2]);
        return "";
    }
    if (ev == "quit") {
        if (args != 0) return "'quit' takes no arguments";
        e.type = Type::Quit;
        return "";
    }
    return "unknown event " + q(ev) + " (press, release, tap, touch, tilt, key, frame, seed or quit)";
}

}  // namespace

// All or nothing: events collect in a local list and reach out only after the last line has
// passed. The first bad line stops the parse with "source:line: message" in error and leaves out
// as it was.
bool parseInputText(const std::string& text, std::vector<InputEvent>& out, std::string& error,
                    const std::string& sourceName) {
    std::vector<InputEvent> events;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Times may repeat but not go back: 1.0, 1.0, 0.5 fails on the third line. The check covers
    // this text alone, not events already in out.
    double lastTime = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file.
        ++lineNo;
        // Cuts at the first '#' wherever it stands, so an element or key name cannot contain one.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::vector<std::string> t = tokens(line);
        if (t.empty()) continue;
        auto fail = [&](const std::string& msg) {
            error = sourceName + ":" + std::to_string(lineNo) + ": " + msg;
            return false;
        };
        InputEvent e;
        if (!parseNumber(t[0], e.time)) return fail("expected a time in seconds, not " + q(t[0]));
        if (e.time < 0) return fail("time must not be negative");
        if (e.time < lastTime) return fail("time " + q(t[0]) + " is earlier than the line before");
        if (t.size() < 2) return fail("missing event after the time");
        if (std::string msg = parseEvent(t, e); !msg.empty()) return fail(msg);
        lastTime = e.time;
        events.push_back(std::move(e));
    }
    // An empty out takes over the whole vector; otherwise the events are moved in one by one
    // behind those already there.
    if (out.empty()) out = std::move(events);
    else out.insert(out.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
    return true;
}

bool parseInputFile(const std::string& path, std::vector<InputEvent>& out, std::string& error) {
    std::error_code ec;
    // The error_code overload reports failure by returning false instead of throwing. A missing
    // path and a directory both end here.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "input file " + path + " is not a readable file";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read input file " + path;
        return false;
    }
    std::ostringstream text;
    // An empty file inserts no characters and sets only the fail state of text, so text.str() is
    // "" and the parse succeeds with no events.
    text << f.rdbuf();
    return parseInputText(text.str(), out, error, path);
}

// The reverse of parseEvent: each case writes the word and argument order that the parser expects,
// without a line end.
std::string formatInputEvent(const InputEvent& e) {
    std::string s = number(e.time) + " ";
    Vec2 p = e.position;
    // Screen pixels go back to reference space by plain scaling: on a 1920x1080 screen (960, 540)
    // becomes (640, 360). Events from InputSystem::record arrive already converted and skip this.
    if (e.screenPixels) p = {p.x * 1280.0f / Screen::width(), p.y * 720.0f / Screen::height()};
    auto touch = [&](const char* phase) {
        return s + "touch " + phase + " " + std::to_string(e.id) + " " + number(p.x) + " " + number(p.y);
    };
    switch (e.type) {
        case Type::Press: return s + "press " + e.name;
        case Type::Release: return s + "release " + e.name;
        case Type::Tap: return s + "tap " + e.name;
        case Type::TouchDown: return touch("down");
        case Type::TouchMove: return touch("move");
        case Type::TouchUp: return touch("up");
        case Type::Tilt: return s + "tilt " + number(e.value);
        case Type::KeyDown: return s + "key down " + e.name;
        case Type::KeyUp: return s + "key up " + e.name;
        case Type::Quit: return s + "quit";
        case Type::Frame: return s + "frame " + number(e.duration);
        case Type::Seed: return s + "seed " + number(e.seed);
    }
    // Each case above returns, so this line serves only a type value outside those listed.
    return s + "quit";
}

}  // namespace engine
