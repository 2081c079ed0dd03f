// The preferences store on real SQLite: values and types, durability, file modes, refusal of
// unusable files and the static facade.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <functional>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "support/as_nobody.h"
#include "temp_dir.h"

using namespace engine;

namespace {

// Both kinds of store must behave alike; the file kind also shows it across reopens.
class StoreKinds : public ::testing::TestWithParam<bool> {
protected:
    std::unique_ptr<PrefsStore> open() {
        return GetParam() ? openPrefsFile(dir.file("prefs.db")) : openPrefsMemory();
    }
    TempDir dir;
};

TEST_P(StoreKinds, MissingKeysReadTheirDefaults) {
    auto s = open();
    EXPECT_FALSE(s->hasKey("money"));
    EXPECT_EQ(s->getInt("money"), 0);
    EXPECT_EQ(s->getFloat("mSlider"), 0.0f);
    EXPECT_EQ(s->getString("hangiarabalaracik"), "");
    EXPECT_TRUE(s->list().empty());
}

TEST_P(StoreKinds, ValuesRoundTripExactlyAndAreVisibleAtOnce) {
    auto s = open();
    const std::string odd("a\0b\tc\n\xC3\xA7", 8);  // NUL, tab, newline and UTF-8 survive
    s->setInt("min", INT_MIN);
    s->setInt("max", INT_MAX);
    s->setFloat("third", 1.0f / 3.0f);
    s->setFloat("tiny", std::numeric_limits<float>::denorm_min());
    s->setString("odd", odd);
    s->setString("empty", "");
    EXPECT_EQ(s->getInt("min"), INT_MIN);
    EXPECT_EQ(s->getInt("max"), INT_MAX);
    EXPECT_EQ(s->getFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(s->getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(s->getString("odd"), odd);
    EXPECT_TRUE(s->hasKey("empty"));  // an empty string is still a written key
    s->setInt("max", 7);
    EXPECT_EQ(s->getInt("max"), 7);
}

// The store keeps the type a value was written with; a read of another type gets the missing
// default, and a rewrite with another type replaces the type too.
TEST_P(StoreKinds, ReadsOfAnotherTypeGetTheMissingDefault) {
    auto s = open();
    s->setInt("k", 5);
    EXPECT_TRUE(s->hasKey("k"));
    EXPECT_EQ(s->getFloat("k"), 0.0f);
    EXPECT_EQ(s->getString("k"), "");
    s->setString("k", "12");
    EXPECT_EQ(s->getInt("k"), 0);
    EXPECT_EQ(s->getString("k"), "12");
    s->setFloat("k", 2.5f);
    EXPECT_EQ(s->getInt("k"), 0);
    EXPECT_EQ(s->getFloat("k"), 2.5f);
}

TEST_P(StoreKinds, KeysAreCaseSensitivePlainText) {
    auto s = open();
    const std::string hostile = "x'); DROP TABLE prefs; --";
    s->setInt("mSlider", 1);
    s->setInt("mslider", 2);
    s->setInt(hostile, 3);
    EXPECT_EQ(s->getInt("mSlider"), 1);
    EXPECT_EQ(s->getInt("mslider"), 2);
    EXPECT_EQ(s->getInt(hostile), 3);
    EXPECT_EQ(s->list().size(), 3u);
}

TEST_P(StoreKinds, ListIsSortedWithTypesAndTextValues) {
    auto s = open();
    s->setString("b", "x y");
    s->setFloat("a", 0.1f);
    s->setInt("c", -4);
    auto l = s->list();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].key, "a");
    EXPECT_EQ(l[0].type, PrefsStore::Type::Float);
    EXPECT_EQ(l[0].value, "0.1");  // shortest text that reads back as the same float
    EXPECT_EQ(l[1].key, "b");
    EXPECT_EQ(l[1].type, PrefsStore::Type::String);
    EXPECT_EQ(l[1].value, "x y");
    EXPECT_EQ(l[2].key, "c");
    EXPECT_EQ(l[2].type, PrefsStore::Type::Int);
    EXPECT_EQ(l[2].value, "-4");
}

TEST_P(StoreKinds, DeleteAllEmptiesTheStore) {
    auto s = open();
    s->setInt("money", 10);
    s->setString("hangiarabalaracik", "11");
    s->deleteAll();
    EXPECT_FALSE(s->hasKey("money"));
    EXPECT_TRUE(s->list().empty());
    s->setInt("money", 3);  // still usable afterwards
    EXPECT_EQ(s->getInt("money"), 3);
}

TEST_P(StoreKinds, ATransactionKeepsAllItsWritesOrNone) {
    auto s = open();
    s->setInt("money", 100);
    s->transaction([&] {
        s->setInt("money", s->getInt("money") + 50);  // its own writes are visible inside
        s->setInt("record", 0);
    });
    EXPECT_EQ(s->getInt("money"), 150);
    EXPECT_TRUE(s->hasKey("record"));
    // A failure half-way undoes every write before it, and is passed on.
    EXPECT_THROW(s->transaction([&] {
        s->setInt("money", 999);
        s->setString("other", "x");
        throw std::runtime_error("half-way");
    }),
                 std::runtime_error);
    EXPECT_EQ(s->getInt("money"), 150);
    EXPECT_FALSE(s->hasKey("other"));
    // A failed transaction inside another undoes only its own writes.
    s->transaction([&] {
        s->setInt("outer", 1);
        try {
            s->transaction([&] {
                s->setInt("inner", 1);
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
    });
    EXPECT_TRUE(s->hasKey("outer"));
    EXPECT_FALSE(s->hasKey("inner"));
    s->setInt("after", 1);  // no transaction is left open
    EXPECT_EQ(s->getInt("after"), 1);
}

INSTANTIATE_TEST_SUITE_P(Prefs, StoreKinds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

// ---------------------------------------------------------------- the file store

TEST(PrefsFile, SurvivesAReopen) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    {
        auto s = openPrefsFile(path);
        s->setInt("money", 4200);
        s->setFloat("sSlider", 0.75f);
        s->setString("kayitlidegerler", "121212");
        EXPECT_EQ(s->location(), path);
    }
    auto s = openPrefsFile(path);
    EXPECT_EQ(s->getInt("money"), 4200);
    EXPECT_EQ(s->getFloat("sSlider"), 0.75f);
    EXPECT_EQ(s->getString("kayitlidegerler"), "121212");
}

// A write is committed when the call returns: a second connection sees it at once.
TEST(PrefsFile, AWriteIsCommittedBeforeTheCallReturns) {
    TempDir dir;
    auto writer = openPrefsFile(dir.file("prefs.db"));
    auto reader = openPrefsFile(dir.file("prefs.db"));
    writer->setInt("money", 1);
    EXPECT_EQ(reader->getInt("money"), 1);
    writer->setInt("money", 2);
    EXPECT_EQ(reader->getInt("money"), 2);
}

// The child writes and dies without closing the store (no destructor, no checkpoint); the parent
// finds every write that returned.
TEST(PrefsFile, SurvivesAKilledProcess) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    openPrefsFile(path)->setInt("before", 1);  // the file exists in WAL mode already
    for (bool sigkill : {false, true}) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto* s = openPrefsFile(path).release();  // never closed
            for (int i = 0; i < 50; ++i) s->setInt("n" + std::to_string(i), i);
            s->setString("last", sigkill ? "killed" : "exited");
            if (sigkill) ::kill(::getpid(), SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (sigkill) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        }
        auto s = openPrefsFile(path);
        EXPECT_EQ(s->getString("last"), sigkill ? "killed" : "exited");
        EXPECT_EQ(s->getInt("n49"), 49);
        EXPECT_EQ(s->getInt("before"), 1);
        EXPECT_EQ(s->list().size(), 52u);
    }
}

// A process killed inside a transaction leaves none of its writes; one killed just after it
// leaves all of them.
TEST(PrefsFile, AKillCannotSplitATransaction) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    openPrefsFile(path)->setInt("money", 100);
    for (bool committed : {false, true}) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto* s = openPrefsFile(path).release();  // never closed
            s->transaction([&] {
                s->setInt("money", 200);
                s->setInt("record", 0);
                if (!committed) ::kill(::getpid(), SIGKILL);
            });
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        auto s = openPrefsFile(path);
        EXPECT_EQ(s->getInt("money"), committed ? 200 : 100);
        EXPECT_EQ(s->hasKey("record"), committed);
    }
}

TEST(PrefsFile, CreatesFileAndDirectoriesPrivately) {
    TempDir dir;
    const std::string path = dir.file("a/b/prefs.db");
    ::umask(0);  // the modes must not depend on a permissive umask
    auto s = openPrefsFile(path);
    ::umask(022);
    s->setInt("money", 1);
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(path + "-wal"), 0600u);
    EXPECT_EQ(modeOf(dir.file("a")), 0700u);
    EXPECT_EQ(modeOf(dir.file("a/b")), 0700u);
}

TEST(PrefsFile, CheckpointFoldsTheLogIntoTheFile) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    auto s = openPrefsFile(path);
    for (int i = 0; i < 20; ++i) s->setInt("k" + std::to_string(i), i);
    EXPECT_GT(sizeOf(path + "-wal"), 0);  // automatic checkpoints are off
    s->checkpoint();
    EXPECT_EQ(sizeOf(path + "-wal"), 0);
    EXPECT_EQ(s->getInt("k19"), 19);
    s.reset();
    EXPECT_EQ(openPrefsFile(path)->getInt("k7"), 7);
}

// ---------------------------------------------------------------- unusable stores

void expectRefused(const std::string& path, const char* mentions = nullptr) {
    try {
        openPrefsFile(path);
        ADD_FAILURE() << "opened " << path;
    } catch (const PrefsError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find(path), std::string::npos) << msg;
        EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
        if (mentions) {
            EXPECT_NE(msg.find(mentions), std::string::npos) << msg;
        }
    }
}

TEST(PrefsUnusable, ADirectory) {
    TempDir dir;
    expectRefused(dir.path(), "directory");
}

TEST(PrefsUnusable, AParentThatIsAFile) {
    TempDir dir;
    writeFile(dir.file("plain"), "x");
    expectRefused(dir.file("plain/prefs.db"));
}

// A file that is not a store is refused and left exactly as it was.
TEST(PrefsUnusable, AGarbageFileIsLeftUntouched) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    const std::string garbage = "this is not a database, it is the player's old notes\n" + std::string(5000, 'z');
    writeFile(path, garbage);
    expectRefused(path, "not a database");
    EXPECT_EQ(readFile(path), garbage);
}

TEST(PrefsUnusable, ADamagedStore) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    {
        auto s = openPrefsFile(path);
        for (int i = 0; i < 300; ++i) s->setString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = readFile(path);
    ASSERT_GT(bytes.size(), 8192u);
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = char(0xA5);  // every page after the header's
    writeFile(path, bytes);
    expectRefused(path);
}

TEST(PrefsUnusable, AnotherProgramsDatabase) {
    TempDir dir;
    const std::string path = dir.file("other.db");
    {
        // An ordinary SQLite file without our mark, made through the store's own engine: a store
        // with a foreign table is what another program would leave.
        auto s = openPrefsFile(dir.file("ours.db"));
        s->setInt("x", 1);
    }
    std::string bytes = readFile(dir.file("ours.db"));
    ASSERT_GE(bytes.size(), 72u);
    std::memset(&bytes[68], 0, 4);  // clear the application id in the header
    writeFile(path, bytes);
    expectRefused(path, "another program");
}

// Without write permission on the directory the file cannot be created. Root ignores modes, so
// the attempt runs in a child that has given up root.
TEST(PrefsUnusable, AnUnwritableDirectory) {
    TempDir dir;
    const std::string locked = dir.file("locked");
    ASSERT_EQ(::mkdir(locked.c_str(), 0555), 0);
    ::chmod(dir.path().c_str(), 0755);
    const std::string path = locked + "/prefs.db";
    const std::string msg = asNobody([&] {
        try {
            openPrefsFile(path);
        } catch (const PrefsError& e) {
            return std::string(e.what());
        }
        return std::string("opened");
    });
    ASSERT_NE(msg, "child could not drop root");
    EXPECT_NE(msg.find(path), std::string::npos) << msg;
    EXPECT_NE(msg.find("Permission denied"), std::string::npos) << msg;
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Several processes opening one new save at once (two launches, the prefs tool): every one
// opens it, and exactly one schema results.
TEST(PrefsFile, ConcurrentFirstOpensAllSucceed) {
    constexpr int kRounds = 30, kProcesses = 4;
    int failures = 0;
    std::string firstError;
    for (int round = 0; round < kRounds; ++round) {
        TempDir dir;
        const std::string path = dir.file("prefs.db");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::vector<pid_t> kids;
        for (int k = 0; k < kProcesses; ++k) {
            pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(fds[0]);
                try {
                    openPrefsFile(path)->setInt("p" + std::to_string(k), k);
                } catch (const std::exception& e) {
                    std::string msg = std::string(e.what()) + "\n";
                    (void)!::write(fds[1], msg.data(), msg.size());
                    ::_exit(1);
                }
                ::_exit(0);
            }
            kids.push_back(pid);
        }
        ::close(fds[1]);
        for (pid_t pid : kids) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
        }
        char buf[512];
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n > 0 && firstError.empty()) firstError.assign(buf, size_t(n));
        ::close(fds[0]);
        EXPECT_EQ(openPrefsFile(path)->list().size(), size_t(kProcesses));
    }
    EXPECT_EQ(failures, 0) << firstError;
}

// A first session killed before its first checkpoint leaves an empty main file and the save in
// its log: it opens with every write, it is not refused and not started afresh.
TEST(PrefsFile, AFirstSessionKilledBeforeItsCheckpointOpensFromItsLog) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto* s = openPrefsFile(path).release();  // never closed
        for (int i = 0; i < 20; ++i) s->setInt("n" + std::to_string(i), i);
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_GT(sizeOf(path + "-wal"), 0);
    auto s = openPrefsFile(path);
    EXPECT_EQ(s->list().size(), 20u);
    EXPECT_EQ(s->getInt("n19"), 19);
}

// A save copied or made with wider modes is tightened, with its log files, when it opens.
TEST(PrefsFile, WiderModesAreTightenedAtOpen) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    {
        auto s = openPrefsFile(path);
        s->setInt("money", 5);
        ::chmod(path.c_str(), 0644);
        ::chmod((path + "-wal").c_str(), 0644);
        ::chmod((path + "-shm").c_str(), 0644);
        auto second = openPrefsFile(path);  // the first connection keeps the log files
        EXPECT_EQ(modeOf(path), 0600u);
        EXPECT_EQ(modeOf(path + "-wal"), 0600u);
        EXPECT_EQ(modeOf(path + "-shm"), 0600u);
        EXPECT_EQ(second->getInt("money"), 5);
    }
}

// A file cut down to nothing or to a byte is not a new save: it is refused and kept, and so is
// an empty file whose log holds the data.
TEST(PrefsUnusable, ATruncatedStoreIsNotStartedAfresh) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    openPrefsFile(path)->setInt("money", 100);
    const std::string whole = readFile(path);
    writeFile(path, whole.substr(0, 1));
    expectRefused(path, "not a database");
    EXPECT_EQ(readFile(path), whole.substr(0, 1));

    writeFile(path, "");
    writeFile(path + "-wal", std::string(4096, 'w'));
    expectRefused(path, "-wal");
    EXPECT_EQ(sizeOf(path), 0);

    std::filesystem::remove(path + "-wal");
    EXPECT_EQ(openPrefsFile(path)->list().size(), 0u) << "an empty file alone is a new save";
}

// Another program's database is refused before anything in it changes: its journal mode
// (header bytes 18 and 19) stays as it was.
TEST(PrefsUnusable, AnotherProgramsDatabaseIsNotChangedBeforeTheRefusal) {
    TempDir dir;
    {
        auto s = openPrefsFile(dir.file("ours.db"));
        s->setInt("x", 1);
        s->checkpoint();
    }
    std::string bytes = readFile(dir.file("ours.db"));
    ASSERT_GE(bytes.size(), 72u);
    std::memset(&bytes[68], 0, 4);  // no application id
    bytes[18] = bytes[19] = 1;      // a rollback-journal database
    const std::string path = dir.file("other.db");
    writeFile(path, bytes);
    expectRefused(path, "another program");
    const std::string after = readFile(path);
    EXPECT_EQ(after[18], 1);
    EXPECT_EQ(after[19], 1);
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

// Each kind of foreign file given as the save is refused and left exactly as it was: its mode,
// its bytes and its journal mode. An empty database that carries another program's version mark
// is not a new save either.
TEST(PrefsUnusable, ForeignFilesAreRefusedWithoutBeingTouched) {
    TempDir dir;
    std::string ours;
    {
        auto s = openPrefsFile(dir.file("ours.db"));
        s->setInt("x", 1);
        s->checkpoint();
    }
    ours = readFile(dir.file("ours.db"));
    std::string foreignDb = ours;
    std::memset(&foreignDb[68], 0, 4);  // no application id: a database with a table of its own
    foreignDb[18] = foreignDb[19] = 1;
    std::string versionOnly;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.file("v.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 5", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        versionOnly = readFile(dir.file("v.db"));
    }
    struct Case { const char* kind; std::string bytes; const char* says; } cases[] = {
        {"text file", "just some notes\n", "not a database"},
        {"another program's database", foreignDb, "another program"},
        {"another program's empty database", versionOnly, "another program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string path = dir.file("save.db");
        std::filesystem::remove(path);
        writeFile(path, c.bytes);
        ::chmod(path.c_str(), 0644);
        expectRefused(path, c.says);
        EXPECT_EQ(modeOf(path), 0644u);
        EXPECT_EQ(readFile(path), c.bytes);
        EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    }
}

// ---------------------------------------------------------------- location

class PrefsLocation : public ::testing::Test {
protected:
    void SetUp() override {
        save("XDG_DATA_HOME", xdg_);
        save("HOME", home_);
    }
    void TearDown() override {
        restore("XDG_DATA_HOME", xdg_);
        restore("HOME", home_);
    }

private:
    static void save(const char* name, std::optional<std::string>& slot) {
        if (const char* v = ::getenv(name)) slot = v;
    }
    static void restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) ::setenv(name, slot->c_str(), 1);
        else ::unsetenv(name);
    }
    std::optional<std::string> xdg_, home_;
};

TEST_F(PrefsLocation, FollowsXdgDataHomeAndFallsBackWhenUnsetEmptyOrRelative) {
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "/data/xdg/", 1);
    EXPECT_EQ(defaultPrefsPath(), "/data/xdg/nearmiss/prefs.db");
    for (const char* fallback : {"", "relative/dir"}) {
        ::setenv("XDG_DATA_HOME", fallback, 1);
        EXPECT_EQ(defaultPrefsPath(), "/home/player/.local/share/nearmiss/prefs.db") << fallback;
    }
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(defaultPrefsPath(), "/home/player/.local/share/nearmiss/prefs.db");
}

// ---------------------------------------------------------------- facade

TEST(PrefsFacade, ReachesTheEnginesStoreAndRefusesWithoutOne) {
    Engine e;
    EXPECT_THROW(Prefs::getInt("money"), PrefsError);
    e.service<PrefsService>().store = openPrefsMemory();
    Prefs::setInt("money", 12);
    Prefs::setFloat("mSlider", 0.5f);
    Prefs::setString("eskisistemsaati", "12:00:00");
    EXPECT_TRUE(Prefs::hasKey("money"));
    EXPECT_EQ(Prefs::store().getInt("money"), 12);
    EXPECT_EQ(Prefs::getFloat("mSlider"), 0.5f);
    EXPECT_EQ(Prefs::getString("eskisistemsaati"), "12:00:00");
}

}  // namespace
