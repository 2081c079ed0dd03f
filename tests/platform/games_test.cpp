// The desktop games service: sign-in by option or dialog, remembered across launches, the
// player's generated picture, and the leaderboard file with its screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/games/games.h"
#include "platform/platform.h"
#include "platform/foreign_database.h"
#include "platform/stage.h"
#include "platform/storage/sqlite_db.h"

using namespace platform;

namespace {

// A database path of the test's own: the process id keeps parallel runs apart and the test name
// keeps tests apart. It is cleared at the start too, in case a run that was cut short left its
// file behind.
struct TempFile {
    std::string path = (std::filesystem::temp_directory_path() /
                        (std::string("nm-games-") + std::to_string(getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
                           .string();
    TempFile() { clear(); }
    ~TempFile() { clear(); }
    void clear() {
        // SQLite in WAL mode keeps two side files next to the database. An old log left beside a
        // new database would not belong to it, so all three go together. A file that does not
        // exist is simply passed over.
        for (const char* s : {"", "-wal", "-shm"}) std::remove((path + s).c_str());
    }
};

// Signs in and returns the account, or nothing if refused. The callback writes to locals of this
// function, so the answer must come within the one frame run here. That suits the Yes and No
// modes; Ask waits for a tap.
std::optional<PlayerAccount> signIn(Stage& s, GamesService& g, bool interactive) {
    std::optional<PlayerAccount> got;
    bool answered = false;
    auto done = [&](const std::optional<PlayerAccount>& a) {
        got = a;
        answered = true;
    };
    interactive ? g.signInInteractively(done) : g.signInSilently(done);
    EXPECT_FALSE(answered) << "results arrive later";
    s.frames(1);
    EXPECT_TRUE(answered);
    return got;
}

TEST(SandboxGames, SignInFollowsTheOptionAndIsRememberedForTheNextLaunch) {
    struct Case { SandboxGames::Mode mode; bool signsIn; };
    for (Case c : {Case{SandboxGames::Mode::Yes, true}, Case{SandboxGames::Mode::No, false}}) {
        TempFile file;
        {
            // The inner block is the first launch. Its service and stage are gone before the
            // second launch opens the same file.
            Stage s;
            auto g = SandboxGames::create(s.engine, c.mode, file.path, nullptr, "Ayla");
            EXPECT_FALSE(signIn(s, *g, false)) << "a player never seen is not signed in silently";
            auto a = signIn(s, *g, true);
            EXPECT_EQ(a.has_value(), c.signsIn);
            if (a) {
                EXPECT_EQ(a->displayName, "Ayla");
            }
            EXPECT_EQ(g->isSignedIn(), c.signsIn);
            g->submitScore("speed", 250, "");
            // A score sent without a signed-in player is dropped, so the refused case has an empty
            // board.
            EXPECT_EQ(g->leaderboard("speed").size(), c.signsIn ? 1u : 0u);
        }
        Stage s;
        // Mode Yes and another name are used in both cases, so the outcome can come only from what
        // the first launch stored. The account is already there on creation, before any sign-in is
        // asked for.
        auto g = SandboxGames::create(s.engine, SandboxGames::Mode::Yes, file.path, nullptr, "Someone else");
        EXPECT_EQ(g->isSignedIn(), c.signsIn) << "the account of the earlier launch";
        auto again = signIn(s, *g, false);
        EXPECT_EQ(again.has_value(), c.signsIn);
        if (again) {
            EXPECT_EQ(again->displayName, "Ayla") << "the account keeps its name";
        }
    }
}

TEST(SandboxGames, DialogNamesThePlayerAndSignsInOrNot) {
    for (bool yes : {true, false}) {
        Stage s;
        auto g = SandboxGames::create(s.engine, SandboxGames::Mode::Ask, "", nullptr, "Ayla");
        std::optional<PlayerAccount> got;
        bool answered = false;
        g->signInInteractively([&](const std::optional<PlayerAccount>& a) {
            got = a;
            answered = true;
        });
        s.frames(1);
        ASSERT_TRUE(g->windowOpen());
        EXPECT_NE(s.texts("signindialog").find("Play as Ayla"), std::string::npos);
        EXPECT_FALSE(answered);
        // The tap itself delivers the answer and closes the window; no frame runs before the
        // checks.
        s.tap(yes ? "signinyes" : "signinno");
        EXPECT_TRUE(answered);
        EXPECT_EQ(got.has_value(), yes);
        EXPECT_EQ(g->isSignedIn(), yes);
        EXPECT_FALSE(g->windowOpen());
    }
}

TEST(SandboxGames, PlayerHasAGeneratedPictureOfItsOwn) {
    Stage s;
    auto g = SandboxGames::create(s.engine, SandboxGames::Mode::Yes, "", nullptr, "Ayla");
    std::optional<Player> player;
    g->loadCurrentPlayer([&](const std::optional<Player>& p) { player = p; });
    s.frames(1);
    EXPECT_FALSE(player) << "nobody signed in yet";
    signIn(s, *g, true);
    g->loadCurrentPlayer([&](const std::optional<Player>& p) { player = p; });
    s.frames(1);
    ASSERT_TRUE(player && player->hasHiResImage);
    std::optional<Picture> picture;
    g->loadPicture(player->hiResImageUrl, [&](const std::optional<Picture>& p) { picture = p; });
    s.frames(1);
    ASSERT_TRUE(picture);
    // The picture is derived from the player's id alone, so the same id gives the same pixels
    // again.
    EXPECT_EQ(picture->rgba, generatedAvatar(player->id).rgba);
    EXPECT_NE(generatedAvatar("a").rgba, generatedAvatar("b").rgba);
    EXPECT_EQ(generatedAvatar("a", 4).width, 32);
    // picture still holds the avatar loaded above, so the check passes only if the callback really
    // arrives with nothing.
    g->loadPicture("https://example.com/x.png", [&](const std::optional<Picture>& p) { picture = p; });
    s.frames(1);
    EXPECT_FALSE(picture) << "only the service's own addresses load";
}

TEST(SandboxGames, LeaderboardKeepsEachPlayersBestWithItsDateAndShowsIt) {
    Stage s;
    // The test keeps a hold on the clock it gives the service, to move the date between scores.
    auto clock = std::make_shared<FakeClock>(LocalTime{2026, 12, 23, 12, 0, 0});
    auto g = SandboxGames::create(s.engine, SandboxGames::Mode::Yes, "", clock, "Ayla");
    // Starts as the opposite of the expected answer, so a callback that never came would fail. It
    // is reset to false further down for the same reason.
    bool shown = true;
    g->showLeaderboards([&](bool v) { shown = v; });
    s.frames(1);
    EXPECT_FALSE(shown) << "nobody signed in";
    signIn(s, *g, true);
    g->submitScore("speed", 212, "");
    // One day on: 212 was set on the 23rd and 305 comes on the 24th. The entry must take the date
    // of the new best along with its score.
    clock->advance(86400);
    g->submitScore("speed", 180, "");  // slower: the best stays
    g->submitScore("speed", 305, "");
    auto board = g->leaderboard("speed");
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].score, 305);
    EXPECT_EQ(board[0].date, "2026-12-24");
    EXPECT_EQ(board[0].playerName, "Ayla");

    shown = false;
    g->showLeaderboards([&](bool v) { shown = v; });
    ASSERT_TRUE(g->windowOpen());
    std::string texts = s.texts("leaderboardscreen");
    for (const char* want : {"Ayla", "305 km/h", "2026-12-24"}) EXPECT_NE(texts.find(want), std::string::npos) << want;
    // The callback reports true only when the player closes the screen, not when it opens.
    s.tap("leaderboardclose");
    EXPECT_TRUE(shown);
    EXPECT_FALSE(g->windowOpen());
}

TEST(SandboxGames, LeavesAFileWithSomeoneElsesLeaderboardAlone) {
    TempFile file;
    // The table has the name the service uses but other columns, so finding a leaderboard table
    // does not prove the file is the service's own.
    makeForeignDatabase(file.path, "CREATE TABLE leaderboard (who TEXT, points REAL);"
                                   "INSERT INTO leaderboard VALUES ('theirs', 1.5);");
    Stage s;
    auto g = SandboxGames::create(s.engine, SandboxGames::Mode::Yes, file.path, nullptr, "Ayla");
    signIn(s, *g, true);
    g->submitScore("speed", 200, "");
    EXPECT_EQ(g->leaderboard("speed").size(), 1u) << "scores kept in memory";
    std::string journal;
    EXPECT_EQ(foreignRows(file.path, "SELECT who FROM leaderboard", &journal), std::vector<std::string>{"theirs"});
    // "delete" is SQLite's default rollback journal. WAL mode is recorded in the file itself, so
    // switching would change it even if no row were written.
    EXPECT_EQ(journal, "delete") << "not switched to WAL";
    EXPECT_TRUE(foreignRows(file.path, "SELECT name FROM sqlite_schema WHERE name = 'account'", nullptr).empty())
        << "nothing added to their file";
    struct stat st {};
    ASSERT_EQ(::stat(file.path.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions, which must still be those set
    // when the file was made.
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "their file's mode is theirs";
}

}  // namespace
