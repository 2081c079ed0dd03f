// scripts/check-layers on small fixture trees: each case writes a few sources into a fresh folder
// and runs the checker on it, expecting its exit code and the lines it prints.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The -1 stands for a run that gave no exit code: the pipe didn't open, or the shell ended without
// a normal exit. The cases expect 0 or 1, so either one fails the test.
struct Result {
    int exitCode = -1;
    std::string output;
};

// Runs the checker (from the source tree, where the suites run) on root.
Result check(const fs::path& root) {
    // The script path is relative, so the working directory must be the top of the source tree.
    // The quotes keep a temp path with spaces in one piece, and 2>&1 adds stderr to the one stream
    // popen reads.
    const std::string cmd = "scripts/check-layers '" + root.string() + "' 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // A printed line longer than 511 characters arrives in pieces, which the appending joins
    // again. Reading goes on to the end of the output before pclose, so the script isn't cut off
    // while still writing.
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.output += buf;
    const int status = pclose(p);
    // pclose returns a wait status, not the exit code itself, and WEXITSTATUS means something only
    // after a normal exit. A script the shell can't find gives 127, which matches no case.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Source text of exactly n lines, each closed by a newline: lines(2) is "int v0;\nint v1;\n". The
// cases use 600, which passes, and 601, which must be reported, to pin both sides of the limit.
std::string lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "int v" + std::to_string(i) + ";\n";
    return s;
}

using Files = std::vector<std::pair<std::string, std::string>>;  // path, content

// One fixture tree with paths relative to its root, and what the checker must answer for it;
// `what` labels the failure messages.
struct Case {
    const char* what;
    Files files;
    int exitCode;
    std::vector<std::string> printed;  // each must appear in the output
};

}  // namespace

TEST(CheckLayers, FailsOnEveryForbiddenArrowCircleAndLongFileAndNamesIt) {
    const std::string ok = "#include \"engine/core/c.h\"\n";
    const Case cases[] = {
        {"a clean tree, includes downwards, angle includes of any name",
         {{"engine/core/c.h", "#include <game/x.h>\n"},
          {"platform/p/p.h", ok},
          {"game/run/r.h", ok + "#include \"platform/p/p.h\"\n"},
          {"game/menu/m.cpp", "#include \"game/run/r.h\"\n#include \"m_local.h\"\n"},
          {"game/menu/m_local.h", ""},
          {"scenes/s.cpp", "#include \"game/menu/m_local.h\"\n#include \"engine/app/app.h\"\n"},
          {"engine/app/app.h", lines(600)}},
         0,
         {}},
        {"engine reaching platform",
         {{"engine/core/c.h", ""}, {"engine/ui/u.cpp", "\n  #  include \"platform/p.h\"\n"}, {"platform/p.h", ""}},
         1,
         {"engine/ui/u.cpp:2: #include \"platform/p.h\": engine/ may not include platform/"}},
        {"platform reaching game, game reaching scenes and the app",
         {{"platform/p.cpp", "#include \"game/g/g.h\"\n"},
          {"game/g/g.h", "#include \"scenes/s.h\"\n#include \"engine/app/app.h\"\n"},
          {"scenes/s.h", ""},
          {"engine/app/app.h", ""}},
         1,
         {"platform/p.cpp:1: #include \"game/g/g.h\": platform/ may not include game/",
          "game/g/g.h:1: #include \"scenes/s.h\": game/ may not include scenes/",
          "game/g/g.h:2: #include \"engine/app/app.h\": game/ may not include engine/app/"}},
        {"a path beside the file that lands in a forbidden folder",
         {{"platform/ads/a.cpp", "#include \"../../game/g/g.h\"\n"}, {"game/g/g.h", ""}},
         1,
         {"platform/ads/a.cpp:1: #include \"../../game/g/g.h\": platform/ may not include game/"}},
        {"services reaching the run without a circle",
         {{"game/services/s.cpp", "#include \"game/run/r.h\"\n"}, {"game/run/r.h", ""}},
         1,
         {"game/services/s.cpp:1: #include \"game/run/r.h\": game/services/ may not include game/run/"}},
        {"three game folders in a circle",
         {{"game/a/a.h", "#include \"game/b/b.h\"\n"},
          {"game/b/b.h", "#include \"game/c/c.h\"\n"},
          {"game/c/c.cpp", "#include \"game/a/a.h\"\n"}},
         1,
         {"game/ folders include each other in a circle: game/a -> game/b -> game/c -> game/a",
          "game/c -> game/a by game/c/c.cpp:1: #include \"game/a/a.h\""}},
        {"a file over 600 lines",
         {{"scenes/long.cpp", lines(601)}},
         1,
         {"scenes/long.cpp: 601 lines, over the 600-line limit"}},
    };
    const fs::path base = fs::temp_directory_path() / ("nearmiss-check-layers-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        // Files of the previous case would otherwise be checked as part of this one.
        fs::remove_all(base);
        for (const auto& [path, content] : c.files) {
            fs::create_directories((base / path).parent_path());
            // The stream is a temporary, closed at the end of this statement, so the content is on
            // disk before the checker starts.
            std::ofstream(base / path) << content;
        }
        const Result r = check(base);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.output;
        // A case that lists no lines demands silence, so a stray warning on stderr fails it too.
        if (c.printed.empty()) {
            EXPECT_EQ(r.output, "") << c.what;
        }
        for (const std::string& line : c.printed)
            EXPECT_NE(r.output.find(line), std::string::npos) << c.what << ": missing\n  " << line << "\nin\n" << r.output;
    }
    fs::remove_all(base);
}
