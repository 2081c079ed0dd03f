// PNG output of frames (screenshots) through stb_image_write.
#include <sys/stat.h>

#include <string>

#include "engine/core/files.h"
#include "engine/render/backend/gl_renderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine::gl {

namespace {
// The process umask, read by setting it and putting it straight back.
unsigned currentUmask() {
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

void toBuffer(void* ctx, void* data, int size) {
    auto* out = static_cast<std::string*>(ctx);
    out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

// Encoded in memory, then written whole through a new file and a rename: a failed write leaves
// whatever was at path as it was.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "screenshot " + path + ": empty frame";
        return false;
    }
    std::string png;
    if (!stbi_write_png_to_func(toBuffer, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "screenshot " + path + ": the picture could not be encoded";
        return false;
    }
    std::string why;
    if (replaceFile(path, png, 0644 & ~currentUmask(), why)) return true;
    error = "screenshot: " + why;
    return false;
}

}  // namespace engine::gl
