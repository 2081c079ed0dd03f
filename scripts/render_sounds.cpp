// Writes every synthesised sound as a 16-bit mono WAV file for listening:
//   scripts/render-sounds [OUT_DIR]      (default /tmp/nearmiss-sounds)
// Loops are written twice over, so the seam can be heard in the middle of the file.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/sounds/sounds.h"

namespace {

// Writes the bytes in memory order, which matches WAV's little-endian fields on a little-endian
// machine.
void put32(std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); }
void put16(std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); }

bool writeWav(const std::filesystem::path& path, const engine::AudioClip& c, int repeats) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    // Two bytes a sample: 44100 samples written twice give 176400.
    const uint32_t bytes = static_cast<uint32_t>(c.samples.size() * 2 * size_t(repeats));
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, uint32_t(c.sampleRate));
    put32(f, uint32_t(c.sampleRate) * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    // Clamping comes before scaling, so a sample of 1.2 becomes 32767 instead of wrapping to a
    // negative value.
    for (int r = 0; r < repeats; ++r)
        for (float s : c.samples) put16(f, uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    // A stream stays failed once a write fails, so one test here stands for a test after each
    // write.
    return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "/tmp/nearmiss-sounds";
    std::error_code ec;
    // An error is not reported here; if the directory is unusable, opening the first file fails.
    std::filesystem::create_directories(out, ec);
    double totalMs = 0;
    for (const auto& info : assets::soundCatalog()) {
        auto t0 = std::chrono::steady_clock::now();
        engine::AudioClipPtr clip = assets::buildSound(info.name);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        totalMs += ms;
        std::string file = info.name;
        // Names hold slashes, so sfx/crash becomes sfx_crash and needs no subdirectory.
        std::replace(file.begin(), file.end(), '/', '_');
        // The null test comes first, as writeWav needs a clip. The first failure ends the run.
        if (!clip || !writeWav(out / (file + ".wav"), *clip, info.loops ? 2 : 1)) {
            std::fprintf(stderr, "could not write %s\n", file.c_str());
            return 1;
        }
        std::printf("%-42s %6.2f s %7.1f ms\n", info.name.c_str(), clip->length(), ms);
    }
    std::printf("built %zu sounds in %.0f ms; files in %s\n", assets::soundCatalog().size(), totalMs, out.c_str());
    return 0;
}
