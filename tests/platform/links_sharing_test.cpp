// Links opened by role (https: links only) and the desktop's screen capture and share sheet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/render/render.h"
#include "platform/links/links.h"
#include "platform/sharing/sharing.h"
#include "platform/stage.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Each row isolates one reason for the answer, so a failure names the rule that broke. The check
// works on the text as given: the leading space and the upper-case scheme are refused, not trimmed
// or lowered first.
TEST(Links, OnlyPlainHttpsLinksPass) {
    // The refused rows fall into four groups: a scheme other than lower-case https, no host after
    // the slashes, a character such as a space, quote, dollar, backtick or newline, and an empty
    // string. A port and a fragment are allowed.
    struct Case { const char* url; bool ok; } cases[] = {
        {"https://play.example.com/store/apps/details?id=com.nearmiss.game", true},
        {"https://video.example.com/@nearmissgame", true},
        {"https://example.com:8443/x#top", true},
        {"http://example.com/", false},
        {"HTTPS://example.com/", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"market://search?q=pub:Near", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com/", false},
        {"https://example.com/\"; rm -rf ~", false},
        {"https://example.com/$(id)`x`", false},
        {"https://example.com/\n", false},
        {" https://example.com/", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isHttpsLink(c.url), c.ok) << c.url;
    // The prefix is 20 characters, so this link is 2120 long. Its characters are all acceptable,
    // which leaves length as the only ground for refusal.
    EXPECT_FALSE(isHttpsLink("https://example.com/" + std::string(2100, 'a')));
}

TEST(Links, OpensTheRoleLinkAndRefusesOneThatIsNotHttps) {
    std::vector<std::string> opened;
    // The opener passed here always reports success, so a false from open() must come from the
    // link check or the missing role, not from the system's side.
    SandboxLinks links({{LinkRole::StorePage, "https://play.example.com/app"},
                        {LinkRole::SocialPage, "fb://page/123"},
                        {LinkRole::VideoChannel, "http://video.example.com/x"}},
                       [&](const std::string& url) {
                           opened.push_back(url);
                           return true;
                       });
    EXPECT_TRUE(links.open(LinkRole::StorePage));
    EXPECT_FALSE(links.open(LinkRole::SocialPage));
    EXPECT_FALSE(links.open(LinkRole::VideoChannel));
    EXPECT_FALSE(links.open(LinkRole::PublisherPage)) << "no link set for the role";
    // Comparing the whole list catches a refused link that returned false but was still handed to
    // the opener.
    EXPECT_EQ(opened, std::vector<std::string>{"https://play.example.com/app"}) << "nothing else reaches the system";
}

// A folder path of the test's own, absent at the start and removed at the end. The folder is not
// created here. Tests declare it first, so it is destroyed after the objects that write into it.
struct TempDir {
    // The process id keeps parallel runs apart and the test name keeps tests apart.
    // current_test_info() is null outside a running test, so a TempDir must be made inside one.
    fs::path path = fs::temp_directory_path() /
                    ("nm-pictures-" + std::to_string(getpid()) + "-" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    TempDir() { fs::remove_all(path); }
    ~TempDir() {
        // The error_code overloads don't throw on a filesystem error; a throw from a destructor
        // would end the program. Errors are ignored because a test may never have created the
        // folder.
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
};

// Four bytes a pixel, with the first at 200 and the fourth at 255: frame(4, 3) is 48 bytes. The
// casts come before the multiplication so that it is not done in int.
std::vector<uint8_t> frame(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = 200, px[i + 3] = 255;
    return px;
}

bool isPng(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    char sig[8] = {};
    f.read(sig, 8);
    // A PNG begins with one non-text byte and then the letters PNG, hence the comparison from the
    // second byte. A missing or short file reads fewer than 8 bytes and gives false. The image
    // itself is not decoded.
    return f.gcount() == 8 && std::string(sig + 1, 3) == "PNG";
}

TEST(Pictures, NewFilesAreNumberedAndNothingIsReplaced) {
    TempDir dir;
    std::string error;
    // Neither deep nor deep/er exists yet, so the first call must create both levels. The second
    // finds 0001 taken and moves on to 0002.
    std::string a = writeNewPng((dir.path / "deep/er").string(), frame(4, 3), 4, 3, error);
    std::string b = writeNewPng((dir.path / "deep/er").string(), frame(4, 3), 4, 3, error);
    ASSERT_FALSE(a.empty()) << error;
    EXPECT_EQ(fs::path(a).filename(), "nearmiss-0001.png");
    EXPECT_EQ(fs::path(b).filename(), "nearmiss-0002.png");
    EXPECT_TRUE(isPng(a));
    EXPECT_TRUE(writeNewPng(dir.path.string(), {}, 0, 0, error).empty()) << "an empty frame writes nothing";
}

TEST(Pictures, AFolderThatCannotBeWrittenGivesAReasonAndNoFile) {
    TempDir dir;
    fs::create_directories(dir.path);
    // A regular file in the middle of the path blocks creation even for root, which permission
    // bits would not stop. The temporary stream closes at the end of the statement, so the file is
    // there for the next call.
    std::ofstream(dir.path / "taken") << "a file where the folder should be";
    std::string error;
    EXPECT_TRUE(writeNewPng((dir.path / "taken/pictures").string(), frame(2, 2), 2, 2, error).empty());
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    // The one entry is the file made above, so the failed write left nothing behind, not even a
    // partial picture.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}), 1);
}

TEST(Pictures, FolderFollowsXdgPicturesDirWhenAbsolute) {
    const char* old = std::getenv("XDG_PICTURES_DIR");
    // The value is copied before setenv, which may invalidate the pointer from getenv. Afterwards
    // the pointer only tells whether the variable was set at all, so an unset one is unset again
    // and not left empty.
    std::string saved = old ? old : "";
    ::setenv("XDG_PICTURES_DIR", "/srv/pics", 1);
    EXPECT_EQ(picturesDirectory(), "/srv/pics/nearmiss");
    ::setenv("XDG_PICTURES_DIR", "relative/pics", 1);
    // A relative value is ignored in favour of the home folder. The test needs HOME to be set,
    // since a std::string cannot be built from null.
    EXPECT_EQ(picturesDirectory(), std::string(std::getenv("HOME")) + "/Pictures/nearmiss");
    if (old) ::setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
    else ::unsetenv("XDG_PICTURES_DIR");
}

TEST(SandboxSharing, CapturesTheShownFrameAndTheSheetSaysWhereItWent) {
    TempDir dir;
    Stage s;
    // This hook supplies the picture in place of a real renderer: it fills the pixels and size and
    // returns true to say a frame exists.
    s.engine.service<engine::FrameReadback>().lastFrame = [](std::vector<uint8_t>& px, int& w, int& h) {
        w = 8, h = 6, px = frame(8, 6);
        return true;
    };
    auto sharing = SandboxSharing::create(s.engine, dir.path.string(), {"com.whatsapp"}, true);
    Screenshot shot;
    sharing->captureScreenshot([&](const Screenshot& p) { shot = p; });
    EXPECT_FALSE(shot.captured()) << "the frame is read once it has been drawn";
    s.frames(1);
    ASSERT_TRUE(shot.captured());
    EXPECT_EQ(shot.width, 8);
    EXPECT_TRUE(isPng(shot.path));

    bool back = false;
    // The sheet appears on a later frame. Its text must hold the file's path and the message, and
    // the callback must wait for the done button.
    sharing->share(ShareTarget::Chooser, shot, "Google Play & App Store", "Download now", [&] { back = true; });
    s.frames(1);
    ASSERT_TRUE(sharing->sheetOpen());
    std::string shown = s.texts("sharesheet");
    EXPECT_NE(shown.find(shot.path), std::string::npos) << shown;
    EXPECT_NE(shown.find("Download now"), std::string::npos) << shown;
    EXPECT_FALSE(back);
    s.tap("sharesheetdone");
    EXPECT_TRUE(back);
    EXPECT_FALSE(sharing->sheetOpen());

    EXPECT_TRUE(sharing->isAppInstalled("com.whatsapp"));
    EXPECT_FALSE(sharing->isAppInstalled("com.facebook.katana"));
}

// A device's own sheet (the browser's) takes the share in place of the sandbox's; the game hears
// back at the start of the frame after the device says so, never inside the device's call. A
// device with no sheet leaves the share to the sandbox.
TEST(SandboxSharing, ADeviceSheetTakesTheShareAndTheGameHearsBackAtAFrameStart) {
    TempDir dir;
    Stage s;
    s.engine.service<engine::FrameReadback>().lastFrame = [](std::vector<uint8_t>& px, int& w, int& h) {
        w = 8, h = 6, px = frame(8, 6);
        return true;
    };
    bool deviceHasSheet = true;
    std::vector<std::string> handed;
    std::function<void()> deviceBack;
    auto device = [&](ShareTarget target, const Screenshot& p, const std::string& title, const std::string& text,
                      std::function<void()> back) {
        // The flag is read at each share, so flipping it later changes the answer of the same
        // sharing object. Returning false leaves the callback with the sandbox, which must still
        // run it.
        if (!deviceHasSheet) return false;
        handed.push_back(std::string(toString(target)) + "|" + p.path + "|" + title + "|" + text);
        deviceBack = std::move(back);
        return true;
    };
    auto sharing = SandboxSharing::create(s.engine, dir.path.string(), {}, true, device);
    Screenshot shot{dir.path.string() + "/nearmiss-0001.png", 8, 6};
    int backs = 0;
    sharing->share(ShareTarget::WhatsApp, shot, "", "Download now", [&] { ++backs; });
    // No frame has run yet, so the device is asked inside share() itself. The empty title shows as
    // two bars in a row in the string below.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], "WhatsApp|" + shot.path + "||Download now");
    s.frames(2);
    EXPECT_FALSE(sharing->sheetOpen()) << "the device's sheet stands in for the sandbox's";
    EXPECT_EQ(backs, 0) << "still on the device's sheet";
    deviceBack();
    EXPECT_EQ(backs, 0) << "heard at the next frame's start, not inside the device's call";
    s.frames(1);
    EXPECT_EQ(backs, 1);

    deviceHasSheet = false;
    sharing->share(ShareTarget::Chooser, shot, "t", "x", [&] { ++backs; });
    s.frames(1);
    EXPECT_TRUE(sharing->sheetOpen());
    s.tap("sharesheetdone");
    EXPECT_EQ(backs, 2);
}

TEST(SandboxSharing, WithoutAFrameTheCaptureComesBackEmpty) {
    TempDir dir;
    Stage s;
    auto sharing = SandboxSharing::create(s.engine, dir.path.string(), {}, false);
    bool called = false;
    // A caller waiting for the answer must get one even when there is no picture. The flag proves
    // the callback ran, as the check inside it would pass unnoticed if it never did.
    sharing->captureScreenshot([&](const Screenshot& p) {
        called = true;
        EXPECT_FALSE(p.captured());
    });
    s.frames(1);
    EXPECT_TRUE(called);
    // TempDir starts with no folder, so its absence here shows that an empty capture does not
    // create one.
    EXPECT_FALSE(fs::exists(dir.path));
}

}  // namespace
