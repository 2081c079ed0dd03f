// `nearmiss prefs ...` run in-process on a real file store.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "engine/app/app.h"
#include "engine/prefs/prefs.h"
#include "temp_dir.h"

using namespace engine;

namespace {

// Runs the prefs command line inside the test process, then compares its exit code, stdout and
// stderr with what is expected. Most tests also open the same file through openPrefsFile, either
// to seed it beforehand or to see what was really saved. Each test has its own temporary
// directory, and the save in it does not exist until a command or a direct open creates it. The
// exit codes checked are 0 for success, 1 for a get of a missing key and 2 for a refusal.
struct ToolResult {
    int code;
    std::string out, err;
};

class PrefsTool : public ::testing::Test {
protected:
    // Runs the tool on this test's save (--prefs first, as a player would type it).
    ToolResult run(std::vector<std::string> args, bool withPath = true) {
        // args is a by-value copy, so the caller's list stays as written: {"list"} runs as
        // --prefs, the path, list.
        if (withPath) args.insert(args.begin(), {"--prefs", path});
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        int code = runPrefsTool(args);
        // Both captures must end before the next run, since GoogleTest allows one capturer per
        // stream at a time.
        std::string out = ::testing::internal::GetCapturedStdout();
        std::string err = ::testing::internal::GetCapturedStderr();
        return {code, out, err};
    }
    // Must stay declared before path, whose initializer calls it; members are initialized in
    // declaration order.
    TempDir dir;
    std::string path = dir.file("prefs.db");
};

TEST_F(PrefsTool, SetGetAndListAllThreeTypes) {
    EXPECT_EQ(run({"set", "money", "int", "-250"}).code, 0);
    EXPECT_EQ(run({"set", "mSlider", "float", "0.25"}).code, 0);
    EXPECT_EQ(run({"set", "hangiarabalaracik", "string", "110000000000000000"}).code, 0);
    EXPECT_EQ(run({"set", "note", "string", "tab\there\nnew line"}).code, 0);

    auto got = run({"get", "money"});
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(got.out, "-250\n");
    EXPECT_EQ(run({"get", "mSlider"}).out, "0.25\n");

    auto l = run({"list"});
    EXPECT_EQ(l.code, 0);
    // Rows are in byte order of the key, so mSlider precedes money ('S' is below 'o'). Escaping
    // the tab and newline in the value keeps one row per line and tabs as separators only.
    EXPECT_EQ(l.out,
              "hangiarabalaracik\tstring\t110000000000000000\n"
              "mSlider\tfloat\t0.25\n"
              "money\tint\t-250\n"
              "note\tstring\ttab\\there\\nnew line\n");
    EXPECT_EQ(l.err, "");

    // What the tool wrote is what the game reads, with the game's types.
    auto s = openPrefsFile(path);
    EXPECT_EQ(s->getInt("money"), -250);
    // 0.25 is exact in binary, so plain equality holds.
    EXPECT_EQ(s->getFloat("mSlider"), 0.25f);
    EXPECT_EQ(s->getString("note"), "tab\there\nnew line");
}

// A hand-edited key or value with terminal escapes never reaches the terminal raw: list and the
// error lines escape them; get into a pipe gives the value as it is.
TEST_F(PrefsTool, ControlBytesAreEscapedInWhatItPrints) {
    const std::string esc = "\x1b[2J\x1b]0;pwned\x07";
    EXPECT_EQ(run({"set", "k" + esc, "string", "v" + esc}).code, 0);
    auto l = run({"list"});
    EXPECT_EQ(l.out, "k\\x1B[2J\\x1B]0;pwned\\x07\tstring\tv\\x1B[2J\\x1B]0;pwned\\x07\n");
    // Captured stdout is redirected away from any terminal, which is why get prints the raw bytes
    // here.
    EXPECT_EQ(run({"get", "k" + esc}).out, "v" + esc + "\n") << "a pipe gets the value itself";
    auto missing = run({"get", "x" + esc});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err.find('\x1b'), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("x\\x1B[2J"), std::string::npos) << missing.err;
}

TEST_F(PrefsTool, ResetNeedsYesAndThenEmptiesTheSave) {
    // The temporary store is destroyed at the end of this statement, so it is closed before the
    // tool opens the file.
    openPrefsFile(path)->setInt("money", 5000);
    auto refused = run({"reset"});
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("--yes"), std::string::npos) << refused.err;
    EXPECT_EQ(openPrefsFile(path)->getInt("money"), 5000);

    auto done = run({"reset", "--yes"});
    EXPECT_EQ(done.code, 0);
    EXPECT_FALSE(openPrefsFile(path)->hasKey("money"));
}

TEST_F(PrefsTool, ReadingNeverCreatesAMissingSave) {
    auto l = run({"list"});
    EXPECT_EQ(l.code, 0);
    EXPECT_EQ(l.out, "");
    auto g = run({"get", "money"});
    EXPECT_EQ(g.code, 1);
    EXPECT_NE(g.err.find("money"), std::string::npos);
    // Checked after both commands, so neither list nor get may create the file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PrefsTool, UsesTheDefaultLocationWithoutPrefsOption) {
    // Stays empty when the variable was unset, which differs from set but empty. The string is a
    // copy because setenv may invalidate the pointer from getenv.
    std::optional<std::string> old;
    if (const char* v = ::getenv("XDG_DATA_HOME")) old = v;
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    auto r = run({"set", "money", "int", "7"}, false);
    // Restored before the checks, so later tests see the original environment whatever the
    // outcome.
    if (old) ::setenv("XDG_DATA_HOME", old->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(openPrefsFile(dir.file("nearmiss/prefs.db"))->getInt("money"), 7);
}

// Every refusal: exit code 2, one line on stderr, nothing on stdout, the save unchanged.
TEST_F(PrefsTool, BadUsageAndBadValuesAreRefused) {
    openPrefsFile(path)->setInt("money", 1);
    // The numeric limits are probed from just outside: 2147483648 is INT_MAX + 1, and 1e39 exceeds
    // the largest float, about 3.4e38.
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{}, "no command"},
        {{"frobnicate"}, "frobnicate"},
        {{"list", "extra"}, "list"},
        {{"get"}, "KEY"},
        {{"set", "money", "int"}, "VALUE"},
        {{"set", "money", "double", "1"}, "double"},
        {{"set", "money", "int", "12x"}, "12x"},
        {{"set", "money", "int", "2147483648"}, "2147483648"},
        {{"set", "money", "int", ""}, "integer"},
        {{"set", "money", "int", "+-5"}, "+-5"},  // one sign at most
        {{"set", "mSlider", "float", "+-0.5"}, "+-0.5"},
        {{"set", "mSlider", "float", "nan"}, "nan"},
        {{"set", "mSlider", "float", "1e39"}, "1e39"},
        {{"set", "", "int", "1"}, "empty"},
        {{"--verbose", "list"}, "--verbose"},
        {{"reset", "--no"}, "--yes"},
    };
    for (const auto& c : cases) {
        auto r = run(c.args);
        std::string shown;
        // Brackets make an empty argument visible in a failure message: [set][][int][1].
        for (const auto& a : c.args) shown += "[" + a + "]";
        EXPECT_EQ(r.code, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << shown << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << ": " << r.err;
    }
    // Here --prefs comes last with no value after it, so run must not add its own path.
    auto missingPath = run({"list", "--prefs"}, false);
    EXPECT_EQ(missingPath.code, 2);
    auto s = openPrefsFile(path);
    // A refused set of mSlider that still wrote would make this 2.
    EXPECT_EQ(s->list().size(), 1u);
    EXPECT_EQ(s->getInt("money"), 1);
}

TEST_F(PrefsTool, AnUnusableStoreIsRefusedNamingTheFile) {
    writeFile(path, "definitely not a database");
    // The first element names its type so the loop's initializer list can be deduced. The pair
    // covers a command that reads and one that writes.
    for (std::vector<std::string> args : {std::vector<std::string>{"list"}, {"set", "money", "int", "1"}}) {
        auto r = run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    }
    EXPECT_EQ(readFile(path), "definitely not a database");
}

}  // namespace
