// The synthesised sounds: every name the game asks for resolves to a usable clip, nothing clips,
// loops join without a jump, one-shots end in silence, and the engines and horns each sound
// like themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "assets/sounds/sounds.h"
#include "engine/resources/resources.h"

using engine::AudioClipPtr;

namespace {

std::vector<std::string> requiredNames() {
    std::vector<std::string> n;
    for (int i = 0; i < 10; ++i) n.push_back("sfx/horn" + std::to_string(i));
    for (const char* s : {"sfx/playerhorn", "sfx/crash", "sfx/scrape", "sfx/tick", "sfx/gearpop", "sfx/nitro",
                          "sfx/nearmiss", "sfx/countup", "sfx/reward", "sfx/engine", "ui/click", "ui/cash",
                          "ui/error", "ui/casino", "ui/award1", "ui/award2", "music/menu"})
        n.push_back(s);
    for (int i = 1; i <= 18; ++i) n.push_back("aracmotorsesleri/motorseslerihazir" + std::to_string(i));
    return n;
}

// Built once for the whole suite through the engine's resources, as the game loads them.
const std::map<std::string, AudioClipPtr>& clips() {
    static const std::map<std::string, AudioClipPtr> all = [] {
        assets::registerSounds();
        std::map<std::string, AudioClipPtr> m;
        for (auto& info : assets::soundCatalog()) m[info.name] = engine::Resources::loadClip(info.name);
        return m;
    }();
    return all;
}

bool loops(const std::string& name) {
    for (auto& info : assets::soundCatalog())
        if (info.name == name) return info.loops;
    return false;
}

// How far the wrap from the last sample to the first stands out from the clip's own motion:
// the seam's first and second differences over the 99.9th percentile of the same inside.
// A seamless loop scores about 1 or less; a cut mid-cycle scores far higher.
double seamScore(const std::vector<float>& s) {
    const size_t n = s.size();
    std::vector<float> d1, d2;
    for (size_t i = 2; i < n; ++i) {
        d1.push_back(std::fabs(s[i] - s[i - 1]));
        d2.push_back(std::fabs(s[i] - 2 * s[i - 1] + s[i - 2]));
    }
    auto p999 = [](std::vector<float> v) {
        size_t k = v.size() * 999 / 1000;
        std::nth_element(v.begin(), v.begin() + long(k), v.end());
        return std::max(double(v[k]), 1e-6);
    };
    double seam1 = std::fabs(s[0] - s[n - 1]);
    double seam2 = std::max(std::fabs(s[0] - 2 * s[n - 1] + s[n - 2]), std::fabs(s[1] - 2 * s[0] + s[n - 1]));
    return std::max(seam1 / p999(d1), seam2 / p999(d2));
}

// Energy at 40 log-spaced frequencies from 30 Hz to 8 kHz (Goertzel over the first 0.75 s),
// as log levels with the mean removed: the clip's spectral shape, independent of loudness.
std::vector<double> spectralShape(const engine::AudioClip& c) {
    const std::vector<float>& pcm = c.pcm();
    const size_t n = std::min(pcm.size(), size_t(c.sampleRate * 3 / 4));
    std::vector<double> shape;
    for (int k = 0; k < 40; ++k) {
        double f = 30.0 * std::pow(8000.0 / 30.0, k / 39.0);
        double w = 2 * M_PI * f / c.sampleRate, coeff = 2 * std::cos(w), s1 = 0, s2 = 0;
        for (size_t i = 0; i < n; ++i) {
            double hann = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n));
            double s0 = pcm[i] * hann + coeff * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        shape.push_back(10 * std::log10(s1 * s1 + s2 * s2 - coeff * s1 * s2 + 1e-9));
    }
    double mean = 0;
    for (double v : shape) mean += v / double(shape.size());
    for (double& v : shape) v -= mean;
    return shape;
}

double shapeDistanceDb(const std::vector<double>& a, const std::vector<double>& b) {
    double e = 0;
    for (size_t i = 0; i < a.size(); ++i) e += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(e / double(a.size()));
}

TEST(Sounds, EveryNameTheGameUsesIsAPlayableClipWithinLevel) {
    for (const std::string& name : requiredNames()) {
        ASSERT_TRUE(clips().count(name)) << name << " is not in the catalogue";
        AudioClipPtr c = engine::Resources::loadClip(name);
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(c, clips().at(name)) << name << ": loads share one built clip";
        EXPECT_EQ(c->name, name);
        EXPECT_GT(c->length(), 0.03f) << name;
        float peak = 0;
        bool finite = true;
        for (float s : c->pcm()) {
            finite = finite && std::isfinite(s);
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_TRUE(finite) << name;
        EXPECT_LE(peak, 0.9f + 1e-4f) << name;
        EXPECT_GT(peak, 0.1f) << name << " is nearly silent";
    }
    EXPECT_EQ(clips().size(), requiredNames().size()) << "the catalogue holds sounds nobody asked for";
    EXPECT_EQ(assets::buildSound("sfx/none"), nullptr);
}

TEST(Sounds, MusicIsALongLoopAndEnginesAndHornsLoopWhereTheGameLoopsThem) {
    EXPECT_GE(clips().at("music/menu")->length(), 20.0f);
    EXPECT_LE(clips().at("music/menu")->length(), 40.0f);
    for (const char* name : {"music/menu", "sfx/playerhorn", "sfx/nitro", "sfx/countup", "sfx/engine",
                             "aracmotorsesleri/motorseslerihazir1", "aracmotorsesleri/motorseslerihazir18"})
        EXPECT_TRUE(loops(name)) << name;
}

TEST(Sounds, LoopsJoinWithoutAJumpAtTheSeam) {
    for (auto& [name, clip] : clips()) {
        if (!loops(name)) continue;
        EXPECT_LT(seamScore(clip->pcm()), 1.5) << name;
    }
}

TEST(Sounds, SeamCheckCatchesALoopCutMidCycle) {
    // Fixture for the check itself: 440 Hz over 0.1 s ends 44 whole cycles in (seamless);
    // 0.1025 s ends partway through a cycle.
    auto sine = [](double seconds) {
        std::vector<float> v(size_t(seconds * 44100));
        for (size_t i = 0; i < v.size(); ++i) v[i] = 0.5f * float(std::sin(2 * M_PI * 440 * double(i) / 44100));
        return v;
    };
    EXPECT_LT(seamScore(sine(0.1)), 1.5);
    EXPECT_GT(seamScore(sine(0.1025)), 3.0);
}

TEST(Sounds, OneShotsEndInSilence) {
    for (auto& [name, clip] : clips()) {
        if (loops(name)) continue;
        const auto& s = clip->pcm();
        float tail = 0;
        for (size_t i = s.size() - std::min<size_t>(s.size(), 32); i < s.size(); ++i) tail = std::max(tail, std::fabs(s[i]));
        EXPECT_LT(tail, 0.01f) << name << " stops with a click";
    }
}

TEST(Sounds, EachEngineAndEachHornHasItsOwnSound) {
    auto family = [](const std::string& prefix, int first, int last) {
        std::vector<std::pair<std::string, std::vector<double>>> f;
        for (int i = first; i <= last; ++i) {
            std::string n = prefix + std::to_string(i);
            f.push_back({n, spectralShape(*clips().at(n))});
        }
        return f;
    };
    for (auto& fam : {family("aracmotorsesleri/motorseslerihazir", 1, 18), family("sfx/horn", 0, 9)})
        for (size_t a = 0; a < fam.size(); ++a)
            for (size_t b = a + 1; b < fam.size(); ++b)
                EXPECT_GT(shapeDistanceDb(fam[a].second, fam[b].second), 3.0)
                    << fam[a].first << " and " << fam[b].first << " sound alike";
}

// Loaded clips are made on demand: their length is promised before any synthesis and must be
// what the synthesis then gives, or a source would stop early or late.
TEST(Sounds, LoadedClipsWaitForTheirFirstPlayAndPromiseTheBuiltLength) {
    assets::registerSounds();
    for (auto& info : assets::soundCatalog()) {
        engine::Resources::clearCache();
        AudioClipPtr lazy = engine::Resources::loadClip(info.name);
        ASSERT_TRUE(lazy) << info.name;
        EXPECT_FALSE(lazy->synthesised()) << info.name << " was synthesised by loading it";
        EXPECT_EQ(lazy->frameCount(), assets::buildSound(info.name)->samples.size()) << info.name;
        EXPECT_EQ(lazy->pcm().size(), lazy->frameCount()) << info.name;
        EXPECT_TRUE(lazy->synthesised()) << info.name;
    }
    engine::Resources::clearCache();
}

TEST(Sounds, BuildingIsDeterministic) {
    for (const char* name : {"sfx/crash", "sfx/nitro", "aracmotorsesleri/motorseslerihazir11", "ui/cash"}) {
        AudioClipPtr again = assets::buildSound(name);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->samples, clips().at(name)->pcm()) << name;
    }
}

}  // namespace
