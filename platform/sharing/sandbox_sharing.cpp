// The desktop's screen capture (PNG files in the pictures folder) and its share sheet.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/render.h"
#include "platform/overlay/overlay.h"
#include "platform/sharing/sharing.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace platform {

const char* toString(ShareTarget target) {
    switch (target) {
        case ShareTarget::Facebook: return "Facebook";
        case ShareTarget::WhatsApp: return "WhatsApp";
        case ShareTarget::Chooser: return "share chooser";
    }
    // Reached only by a value cast from outside the enumerators; without it such a value would run
    // off the end of the function.
    return "?";
}

std::string picturesDirectory() {
    const char* xdg = std::getenv("XDG_PICTURES_DIR");
    // A relative value is ignored and the home folder is tried, so the result does not depend on
    // the working directory.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/nearmiss";
    const char* home = std::getenv("HOME");
    std::string base = home && *home ? home : "";
    // The user database is asked only when HOME is unset or empty. Its answer sits in storage that
    // a later call may overwrite, so the folder is copied out at once.
    if (base.empty())
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) base = pw->pw_dir;
    return base.empty() ? "" : base + "/Pictures/nearmiss";
}

namespace {
// mkdir -p; pictures are the person's own files, so folders get the usual 0755.
bool makeDirectories(const std::string& dir, std::string& error) {
    // Each pass makes one longer prefix: "/home/ann/Pictures" gives "/home", "/home/ann", then the
    // whole path when i reaches dir.size(). Starting at 1 keeps the leading slash from yielding an
    // empty name.
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i != dir.size() && dir[i] != '/') continue;
        std::string part = dir.substr(0, i);
        if (::mkdir(part.c_str(), 0755) == 0 || errno == EEXIST) continue;
        error = "cannot create " + part + ": " + std::strerror(errno);
        return false;
    }
    // mkdir reports EEXIST for a plain file as well as for a folder, so the last part is checked
    // here. stat follows links, so a link to a folder is accepted.
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = dir + " is not a folder";
        return false;
    }
    return true;
}

// The encoder hands over its output through this callback. It appends, so the bytes come out in
// order however many pieces they arrive in.
void toBuffer(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    auto* p = static_cast<uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

// write may take only part of the data, so the loop resumes at the first unwritten byte. A signal
// before any byte is written just repeats the call; a result of 0 counts as failure, or the loop
// could spin forever.
bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}
}  // namespace

std::string writeNewPng(const std::string& dir, const std::vector<uint8_t>& rgba, int w, int h, std::string& error) {
    if (dir.empty()) {
        error = "no pictures folder (no home directory)";
        return "";
    }
    // The sides are widened to size_t before multiplying, so a large frame cannot overflow int.
    // 1280 x 720 needs 3,686,400 bytes. The encoder reads that many without knowing the vector's
    // length, so a short buffer has to be refused here.
    if (w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h) * 4) {
        error = "empty frame";
        return "";
    }
    if (!makeDirectories(dir, error)) return "";
    // The picture is encoded in memory before any file is made, so a failed encode leaves no empty
    // file behind.
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(toBuffer, &png, w, h, 4, rgba.data(), w * 4)) {
        error = "cannot encode the picture";
        return "";
    }
    // The search starts from 1 each time and takes the lowest free number: with 0001 and 0003
    // present, the new picture is 0002.
    for (int n = 1; n <= 9999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/nearmiss-%04d.png", n);
        std::string path = dir + name;
        // O_EXCL tests for the name and creates it in one step, so two running games cannot both
        // take the same number. A separate existence check would leave a gap between the two.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            return "";
        }
        bool ok = writeAll(fd, png);
        // close stands first so that it runs even after a failed write. It can itself report a
        // late write error, which also makes the picture a failure.
        ok = ::close(fd) == 0 && ok;
        if (!ok) {
            // The message is built before unlink, which could change errno. The partial file is
            // then removed, which frees its number again.
            error = "cannot write " + path + ": " + std::strerror(errno);
            ::unlink(path.c_str());
            return "";
        }
        return path;
    }
    error = dir + " already holds 9999 pictures";
    return "";
}

// Defined here so that the header needs no overlay include. The Sheet exists from construction on,
// but the window inside it is null until the first share that opens one.
struct SandboxSharing::Sheet {
    std::unique_ptr<OverlayWindow> window;
};

std::shared_ptr<SandboxSharing> SandboxSharing::create(engine::Engine& engine, std::string picturesDir,
                                                       std::set<std::string> installedApps, bool sheet,
                                                       DeviceShareSheet device) {
    // The constructor is private, so make_shared cannot reach it. A shared_ptr must own the object
    // before weak_from_this works in share.
    std::shared_ptr<SandboxSharing> s(new SandboxSharing(engine, std::move(picturesDir), std::move(installedApps), sheet,
                                                         std::move(device)));
    // The hook stays in the engine's list for good, so it holds a weak pointer: a strong one would
    // keep the service alive, and a bare one would dangle. Once the service is gone the hook does
    // nothing.
    std::weak_ptr<SandboxSharing> weak = s;
    engine.inputHooks.push_back([weak] {
        if (auto self = weak.lock()) self->pump();
    });
    return s;
}

SandboxSharing::SandboxSharing(engine::Engine& engine, std::string dir, std::set<std::string> apps, bool sheet,
                               DeviceShareSheet device)
    : engine_(engine), dir_(std::move(dir)), apps_(std::move(apps)), sheet_(sheet), device_(std::move(device)),
      window_(std::make_unique<Sheet>()) {}

// Defaulted here and not in the header, because unique_ptr can delete a Sheet only where its type
// is complete.
SandboxSharing::~SandboxSharing() = default;

// Runs at the start of a frame, after the window drew the previous one.
void SandboxSharing::pump() {
    // The queue is emptied before its callbacks run, because they may add to it, as when a
    // capture's callback calls share. Such additions wait for the next pump and cannot invalidate
    // this loop.
    auto due = std::move(queue_);
    queue_.clear();
    for (auto& fn : due) fn();
}

void SandboxSharing::captureScreenshot(std::function<void(const Screenshot&)> done) {
    // The window keeps the frame it draws next, read at the start of the frame after it.
    if (auto* readback = engine_.findService<engine::FrameReadback>(); readback && readback->request) readback->request();
    // The read waits for the next pump, by which time the requested frame has been drawn. Plain
    // this is enough, since the closure lives in this object's own queue and the hook holds a
    // shared pointer while pump runs.
    queue_.push_back([this, done = std::move(done)] {
        Screenshot shot;
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        auto* readback = engine_.findService<engine::FrameReadback>();
        std::string error;
        if (!readback || !readback->lastFrame || !readback->lastFrame(px, w, h)) {
            engine::logLine("share: no frame to capture (no window)");
        } else if (std::string path = writeNewPng(dir_, px, w, h, error); path.empty()) {
            engine::logLine("share: the picture is not saved: " + error);
        } else {
            shot = {path, w, h};
            engine::logLine("share: picture saved to " + path);
        }
        // Runs on failure too, with an empty Screenshot, so the caller is never left waiting;
        // captured() tells the two apart.
        if (done) done(shot);
    });
}

void SandboxSharing::share(ShareTarget target, const Screenshot& picture, const std::string& title,
                           const std::string& text, std::function<void()> done) {
    std::string where = picture.captured() ? picture.path : "no picture";
    engine::logLine(std::string("share: to ") + toString(target) + ": '" + title + "' '" + text + "' with " + where);
    if (device_) {
        // The device's sheet calls back between frames; the callback waits for the next pump,
        // so `done` runs at the start of a frame as on the desktop. A sharing service gone by
        // then drops it.
        std::weak_ptr<SandboxSharing> weak = weak_from_this();
        // done is copied, not moved: if the device declines the share, the code below still needs
        // it.
        auto back = [weak, done] {
            if (auto self = weak.lock(); self && done) self->queue_.push_back(done);
        };
        if (device_(target, picture, title, text, back)) return;
    }
    // The sheet stands in a window only: headless, nobody could close it.
    auto* readback = engine_.findService<engine::FrameReadback>();
    // done is queued and not called directly, so it never runs inside share itself and the caller
    // sees the same order as with a sheet.
    if (!sheet_ || !readback || !readback->lastFrame) {
        if (done) queue_.push_back(std::move(done));
        return;
    }
    window_->window = std::make_unique<OverlayWindow>(engine_, "sharesheet", 760, 380);
    OverlayWindow& w = *window_->window;
    // With no open window there is no Done button to press, so the callback is queued at once.
    if (!w.isOpen()) {
        if (done) queue_.push_back(std::move(done));
        return;
    }
    w.title(target == ShareTarget::Chooser ? std::string("Share with...") : std::string("Share to ") + toString(target));
    if (!title.empty()) w.line(title);
    if (!text.empty()) w.line(text);
    w.line(picture.captured() ? "Picture: " + picture.path : std::string("No picture could be captured."), true, 18);
    w.line("Sandbox share sheet: nothing leaves this computer.", true, 18);
    // The window is closed but its object is kept, to be replaced by the next sheet. The callback
    // goes through the queue and so runs at a later pump, not inside the button's handler.
    w.button("sharesheetdone", "Done", true, [this, done] {
        window_->window->close();
        if (done) queue_.push_back(done);
    });
}

bool SandboxSharing::isAppInstalled(const std::string& packageId) {
    return apps_.count(packageId) > 0;
}

// Both tests are needed: the pointer is null before the first sheet and stays set after Done has
// closed one.
bool SandboxSharing::sheetOpen() const { return window_->window && window_->window->isOpen(); }

}  // namespace platform
