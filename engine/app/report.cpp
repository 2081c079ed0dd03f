// The JSON report of a run's end state and its hash.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/core/number_text.h"
#include "engine/app/reported_components.h"
#include "engine/core/files.h"
#include "engine/prefs/prefs.h"

namespace engine {

namespace {
// Writes a component's fields into a JSON object.
class JsonInspector : public Inspector {
public:
    nlohmann::ordered_json obj = nlohmann::ordered_json::object();
    void field(const char* n, bool v) override { obj[n] = v; }
    void field(const char* n, int v) override { obj[n] = v; }
    void field(const char* n, float v) override { obj[n] = num(v); }
    void field(const char* n, const std::string& v) override { obj[n] = v; }
    void field(const char* n, const std::vector<int>& v) override { obj[n] = v; }
    void field(const char* n, const std::vector<float>& v) override {
        auto a = nlohmann::ordered_json::array();
        for (float f : v) a.push_back(num(f));
        obj[n] = a;
    }
    void field(const char* n, const std::vector<bool>& v) override {
        auto a = nlohmann::ordered_json::array();
        for (bool b : v) a.push_back(b);
        obj[n] = a;
    }
    using Inspector::field;

private:
    // Floats as their shortest round-trip decimal (0.1f reads 0.1, not 0.100000001490116);
    // non-finite values as strings, since JSON has none.
    static nlohmann::ordered_json num(float f) {
        if (!std::isfinite(f)) return std::isnan(f) ? "nan" : (f > 0 ? "inf" : "-inf");
        return std::strtod(numtext::shortest(f).c_str(), nullptr);
    }
};

// JSON text of the report. Stored strings are the player's (a hand edit may hold bytes that are
// not UTF-8, which JSON cannot carry): such bytes are written as U+FFFD and a log line says so,
// instead of failing the whole report.
std::string dumpText(const nlohmann::ordered_json& j) {
    try {
        return j.dump(2);
    } catch (const nlohmann::json::type_error&) {
        logLine("report: text that is not valid UTF-8 is written with U+FFFD in place of its bad bytes");
        return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}
}  // namespace

std::string buildReport(Engine& engine) {
    nlohmann::ordered_json j;
    Scene* s = engine.scene();
    j["scene"] = s ? s->buildIndex() : -1;
    j["frame"] = engine.time().frameCount;
    j["time"] = engine.time().time;
    auto prefs = nlohmann::ordered_json::object();
    if (auto* ps = engine.findService<PrefsService>(); ps && ps->store)
        for (const auto& e : ps->store->list()) {
            switch (e.type) {
                case PrefsStore::Type::Int: prefs[e.key] = ps->store->getInt(e.key); break;
                case PrefsStore::Type::Float: prefs[e.key] = ps->store->getFloat(e.key); break;
                case PrefsStore::Type::String: prefs[e.key] = e.value; break;
            }
        }
    j["prefs"] = prefs;
    auto comps = nlohmann::ordered_json::object();
    if (s)
        forEachReportedComponent(*s, [&comps](const Component& c) {
            JsonInspector in;
            c.inspect(in);
            comps[c.typeName()] = in.obj;
        });
    j["components"] = comps;
    if (auto* w = engine.findService<WindowStats>(); w && w->frames > 0)
        j["window"] = {{"frames", w->frames}, {"seconds", w->seconds},
                       {"fps", w->seconds > 0 ? double(w->frames - 1) / w->seconds : 0.0},
                       {"first_frame_seconds", w->firstFrameSeconds},
                       {"width", w->width}, {"height", w->height}};
    return dumpText(j);
}

// Written to a new file beside the target and renamed over it, so a failed or interrupted write
// never leaves a truncated report in place of a good one. Private (0600): a report holds the
// whole save.
bool writeReport(Engine& engine, const std::string& path, std::string& error) {
    return replaceFile(path, buildReport(engine) + "\n", 0600, error);
}

uint64_t stateHash(Engine& engine) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    std::string r = buildReport(engine);
    mix(r.data(), r.size());
    if (Scene* s = engine.scene())
        for (auto& o : s->objects()) {
            mix(o->name().data(), o->name().size());
            Vec3 p = o->transform().position();
            Quat q = o->transform().rotation();
            mix(&p, sizeof p);
            mix(&q, sizeof q);
        }
    return h;
}

}  // namespace engine
