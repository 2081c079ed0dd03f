// The output options (--report, --record, --screenshot) are checked before the store opens and
// before the first frame: a path that names the save or a file it owns, the input, another
// output, or anything but a regular file or a new name in a writable folder is refused with one
// line and exit code 2, and nothing is written. Outputs are written whole through a new file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/temp_dir.h"
#include "platform/storage/paths.h"
#include "support/as_nobody.h"

using namespace engine;

namespace {

int g_frames = 0;
class FrameCounter : public Component {
public:
    const char* typeName() const override { return "FrameCounter"; }
    void update() override { ++g_frames; }
};

GameSetup countingGame() {
    GameSetup g;
    g.registerScenes = [](SceneManager& m) {
        m.registerScene(0, "count", [](Scene& s) { s.create("c").addComponent<FrameCounter>(); });
    };
    g.filesOfSave = platform::storage::filesOwnedBySave;
    return g;
}

struct Outputs : ::testing::Test {
    TempDir dir;
    std::string save = dir.file("p.db"), input = dir.file("in.txt");
    void SetUp() override {
        ::chmod(dir.path().c_str(), 0755);
        std::ofstream(input) << "0 quit\n";
        Options first;
        first.headless = true;
        first.frames = 1;
        first.prefs = save;
        ASSERT_EQ(runGame(first, countingGame(), nullptr), 0);
        for (const std::string& f : platform::storage::filesOwnedBySave(save)) writeFile(f, "theirs");
    }
    // Runs one frame with `option` set to path; returns the exit code and the line printed.
    std::pair<int, std::string> run(const std::string& option, const std::string& path, const std::string& also = "") {
        Options o;
        o.headless = option != "--screenshot";
        o.frames = 1;
        o.prefs = save;
        o.input = input;
        (option == "--report" ? o.report : option == "--record" ? o.record : o.screenshot) = path;
        if (!also.empty()) o.report = also;
        g_frames = 0;
        ::testing::internal::CaptureStderr();
        const int code = runGame(o, countingGame(), nullptr);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_frames, 0) << "refused before the first frame: " << path;
        return {code, err};
    }
};

// Every output option against every kind of path it must refuse.
TEST_F(Outputs, RefusedPathsAndKindsOfFile) {
    const std::string save0 = readFile(save);
    ::mkdir(dir.file("folder").c_str(), 0755);
    ::mkfifo(dir.file("fifo").c_str(), 0600);
    writeFile(dir.file("plain"), "plain");
    ::symlink(dir.file("plain").c_str(), dir.file("link-to-plain").c_str());
    ::symlink(save.c_str(), dir.file("link-to-save").c_str());
    ::symlink(dir.file("nowhere").c_str(), dir.file("dangling").c_str());
    ::link(save.c_str(), dir.file("hard-link-to-save").c_str());
    ::symlink(dir.path().c_str(), dir.file("same-folder").c_str());
    struct Case { std::string path; const char* says; } cases[] = {
        {save, "a file of the save"},
        {save + "-wal", "a file of the save"},
        {save + "-shm", "a file of the save"},
        {save + "-journal", "a file of the save"},
        {dir.file("p.store.db"), "a file of the save"},
        {dir.file("p.store.db-wal"), "a file of the save"},
        {dir.file("p.games.db"), "a file of the save"},
        {dir.file("p.games.db-journal"), "a file of the save"},
        {dir.file("p.rivals.db"), "a file of the save"},
        {dir.file("p.db.language"), "a file of the save"},
        {dir.file("link-to-save"), "a file of the save"},
        {dir.file("hard-link-to-save"), "a file of the save"},
        {dir.file("same-folder/p.db"), "a file of the save"},
        {dir.file("./p.games.db"), "a file of the save"},
        {input, "the input file"},
        {dir.file("folder"), "a directory"},
        {dir.file("folder/"), "directory"},
        {dir.file("fifo"), "a FIFO"},
        {"/dev/null", "a device"},
        {dir.file("link-to-plain"), "a symbolic link"},
        {dir.file("dangling"), "a symbolic link"},
        {dir.file("missing/out"), "does not exist"},
        {dir.file("plain/out"), "is not a directory"},
    };
    for (const char* option : {"--report", "--record", "--screenshot"})
        for (const Case& c : cases) {
            auto [code, err] = run(option, c.path);
            EXPECT_EQ(code, 2) << option << " " << c.path;
            EXPECT_NE(err.find(c.says), std::string::npos) << option << " " << c.path << ": " << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
    auto [code, err] = run("--record", dir.file("same.txt"), dir.file("same.txt"));
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("name the same file"), std::string::npos) << err;
    EXPECT_EQ(readFile(save), save0);
    for (const std::string& f : platform::storage::filesOwnedBySave(save)) EXPECT_EQ(readFile(f), "theirs") << f;
    EXPECT_EQ(readFile(dir.file("plain")), "plain");
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));
    EXPECT_EQ(std::filesystem::status(dir.file("fifo")).type(), std::filesystem::file_type::fifo);
}

TEST_F(Outputs, AFolderThatCannotBeWrittenIsRefused) {
    const std::string locked = dir.file("locked");
    ASSERT_EQ(::mkdir(locked.c_str(), 0555), 0);
    const std::string why = asNobody([&] { return outputPathProblem(locked + "/report.json"); });
    EXPECT_NE(why.find("cannot be written"), std::string::npos) << why;
    EXPECT_EQ(outputPathProblem(dir.file("new.json")), "");
    EXPECT_EQ(outputPathProblem(input), "") << "an existing regular file is replaced";
}

// Report and recording are private (0600) and replace a file already there; the writer's own
// new file cannot be one of the save's, even with the save named like the report plus ".tmp".
TEST_F(Outputs, ReportAndRecordingAreWrittenPrivatelyBesideAnyFileOfThatName) {
    const std::string report = dir.file("r.json"), record = dir.file("rec.txt");
    writeFile(report, "old");
    ::chmod(report.c_str(), 0644);
    const std::string tmpSave = report + ".tmp";
    std::filesystem::copy_file(save, tmpSave);
    Options o;
    o.headless = true;
    o.frames = 3;
    o.prefs = tmpSave;
    o.report = report;
    o.record = record;
    ASSERT_EQ(runGame(o, countingGame(), nullptr), 0);
    EXPECT_EQ(readFile(report).substr(0, 1), "{");
    EXPECT_NE(readFile(record).find("seed"), std::string::npos);
    EXPECT_EQ(modeOf(report), 0600u);
    EXPECT_EQ(modeOf(record), 0600u);
    EXPECT_NO_THROW(openPrefsFile(tmpSave)) << "the save named like the report's old temporary file is whole";
    size_t entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.path().filename().string()[0] == '.';
    EXPECT_EQ(entries, 0u) << "no temporary file is left behind";
}

// A write that fails leaves the file at its path as it was: it is never removed.
TEST_F(Outputs, AFailedWriteKeepsTheFileAtItsPath) {
    const std::string locked = dir.file("locked"), kept = locked + "/shot.png";
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    writeFile(kept, "the old picture");
    ::chmod(locked.c_str(), 0555);
    const std::string why = asNobody([&] {
        std::string error;
        return replaceFile(kept, "new", 0644, error) ? std::string("written") : error;
    });
    EXPECT_NE(why.find(kept), std::string::npos) << why;
    EXPECT_EQ(readFile(kept), "the old picture");
    std::string error;
    EXPECT_FALSE(replaceFile("/dev/full", "x", 0644, error));
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

}  // namespace
