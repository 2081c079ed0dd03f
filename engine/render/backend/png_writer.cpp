// PNG output of frames (screenshots) through stb_image_write.
#include <cstdio>

#include "engine/render/backend/gl_renderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine::gl {

namespace {
// Carries the open file through the encoder's callback; a short write sets the flag for good,
// since toFile has no return value to report it.
struct Sink {
    std::FILE* file;
    bool failed;
};
void toFile(void* ctx, void* data, int size) {
    auto* s = static_cast<Sink*>(ctx);
    if (std::fwrite(data, 1, static_cast<size_t>(size), s->file) != static_cast<size_t>(size)) s->failed = true;
}
}  // namespace

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height, std::string& error) {
    // Four bytes a pixel: 2 x 2 needs 16. The cast comes first so the product is not computed in
    // int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "screenshot " + path + ": empty frame";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "screenshot " + path + ": cannot open for writing";
        return false;
    }
    Sink sink{f, false};
    int ok = stbi_write_png_to_func(toFile, &sink, width, height, 4, rgba.data(), width * 4);
    bool written = ok && !sink.failed;
    // Closing flushes buffered bytes, so a write error may surface only here; it runs even after a
    // failure, before the partial file is removed.
    if (std::fclose(f) != 0) written = false;
    if (!written) {
        error = "screenshot " + path + ": write failed";
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine::gl
