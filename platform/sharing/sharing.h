// Screen capture and sharing: the frame on screen as a PNG picture, shared to the Facebook app,
// to WhatsApp or through the system's share chooser, and whether an app is installed.
// Callbacks arrive later, at the start of a frame on the main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

enum class ShareTarget { Facebook, WhatsApp, Chooser };
const char* toString(ShareTarget target);

// A captured picture: the PNG file and its size in pixels; no path when nothing was captured.
struct Screenshot {
    std::string path;
    int width = 0, height = 0;
    bool captured() const { return !path.empty(); }
};

class Sharing {
public:
    virtual ~Sharing() = default;
    // Captures the frame shown at the end of this frame. `done` gets the picture, or an empty
    // one (with a log line saying why) when there is no frame or it cannot be written.
    virtual void captureScreenshot(std::function<void(const Screenshot&)> done) = 0;
    // Hands the picture with a title and a text to the target; `done` (may be empty) runs when
    // the person is back in the game.
    virtual void share(ShareTarget target, const Screenshot& picture, const std::string& title,
                       const std::string& text, std::function<void()> done) = 0;
    // Whether the app with this package id is installed.
    virtual bool isAppInstalled(const std::string& packageId) = 0;
};

// Where pictures go: $XDG_PICTURES_DIR/nearmiss when that is an absolute path, else
// ~/Pictures/nearmiss. "" without a home directory.
std::string picturesDirectory();

// Writes w x h RGBA8 pixels (top row first) as a new PNG in `dir` (created when missing), named
// nearmiss-0001.png, nearmiss-0002.png, ...; an existing file is never replaced. Returns the
// path, or "" with the reason.
std::string writeNewPng(const std::string& dir, const std::vector<uint8_t>& rgba, int w, int h, std::string& error);

// A share sheet the device draws itself (the browser's, in the page): takes the share and
// returns true, then runs `back` once, between frames, when the person is back in the game;
// returns false where there is none.
using DeviceShareSheet = std::function<bool(ShareTarget target, const Screenshot& picture, const std::string& title,
                                            const std::string& text, std::function<void()> back)>;

// The page's share sheet in the web build (the Web Share API, else a download of the picture
// with the text shown); none on the desktop, where it returns false.
bool shareThroughPage(ShareTarget target, const Screenshot& picture, const std::string& title,
                      const std::string& text, std::function<void()> back);

// The desktop: the frame read back from the window (none headless), a share sheet over the
// game that says what went where (in a window, when `sheet` is on; else a log line alone), and
// apps "installed" as the deployment settings list them. A device sheet, when given and there,
// takes the share in place of the sandbox's own.
class SandboxSharing : public Sharing, public std::enable_shared_from_this<SandboxSharing> {
public:
    static std::shared_ptr<SandboxSharing> create(engine::Engine& engine, std::string picturesDir,
                                                  std::set<std::string> installedApps, bool sheet,
                                                  DeviceShareSheet device = {});
    ~SandboxSharing() override;
    void captureScreenshot(std::function<void(const Screenshot&)> done) override;
    void share(ShareTarget target, const Screenshot& picture, const std::string& title, const std::string& text,
               std::function<void()> done) override;
    bool isAppInstalled(const std::string& packageId) override;
    bool sheetOpen() const;

private:
    SandboxSharing(engine::Engine& engine, std::string dir, std::set<std::string> apps, bool sheet,
                   DeviceShareSheet device);
    void pump();
    engine::Engine& engine_;
    std::string dir_;
    std::set<std::string> apps_;
    bool sheet_;
    DeviceShareSheet device_;
    std::vector<std::function<void()>> queue_;
    struct Sheet;
    std::unique_ptr<Sheet> window_;
};

// The test fake: captures finish when the test says; shares are recorded.
class FakeSharing : public Sharing {
public:
    struct Shared {
        ShareTarget target;
        std::string path, title, text;
    };
    void captureScreenshot(std::function<void(const Screenshot&)> done) override { captures.push_back(std::move(done)); }
    void share(ShareTarget target, const Screenshot& p, const std::string& title, const std::string& text,
               std::function<void()> done) override {
        shared.push_back({target, p.path, title, text});
        if (done) returns.push_back(std::move(done));
    }
    bool isAppInstalled(const std::string& packageId) override { return installed.count(packageId) > 0; }
    // Test side: ends every open capture with this picture.
    void finishCaptures(const Screenshot& picture) {
        auto open = std::move(captures);
        captures.clear();
        for (auto& c : open) c(picture);
    }
    std::vector<std::function<void(const Screenshot&)>> captures;
    std::vector<Shared> shared;
    std::vector<std::function<void()>> returns;
    std::set<std::string> installed;
};

// Engine service holding the sharing service in use (Engine::service<SharingService>()).
struct SharingService {
    std::shared_ptr<Sharing> sharing;
};

}  // namespace platform
