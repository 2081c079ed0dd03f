// Local notifications: the fake and the sandbox keep the same list; the sandbox keeps it in the
// save's file, shows a due one as a toast in the window and lists it from the command line.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

#include "engine/prefs/prefs.h"
#include "engine/prefs/temp_dir.h"
#include "engine/ui/ui.h"
#include "platform/notifications/notifications.h"
#include "support/scene_harness.h"

using namespace platform;

namespace {

const LocalTime kNoon{2026, 12, 23, 12, 0, 0};

using Factory = std::function<std::shared_ptr<Notifications>(std::shared_ptr<Clock>)>;

class BothNotifications : public ::testing::TestWithParam<const char*> {
protected:
    std::shared_ptr<Notifications> make(std::shared_ptr<Clock> clock) {
        if (std::string(GetParam()) == "fake") return std::make_shared<FakeNotifications>(clock);
        return std::make_shared<SandboxNotifications>(":memory:", clock);
    }
};

TEST_P(BothNotifications, ScheduleReplacesBySameIdAndCancelRemoves) {
    auto clock = std::make_shared<FakeClock>(kNoon);
    auto n = make(clock);
    n->schedule(1, "*** FREE CAR ***", "1/10 for car 18", 21600);
    n->schedule(2, "other", "later", 86400);
    clock->advance(60);
    n->schedule(1, "*** FREE CAR ***", "2/10 for car 18", 21600);  // replaces, due from the new now
    n->schedule(3, "now", "", -5);                                        // a negative delay is now
    std::vector<Notification> want = {
        {3, "now", "", {2026, 12, 23, 12, 1, 0}, false},
        {1, "*** FREE CAR ***", "2/10 for car 18", {2026, 12, 23, 18, 1, 0}, false},
        {2, "other", "later", {2026, 12, 24, 12, 0, 0}, false},
    };
    EXPECT_EQ(n->list(), want);
    n->cancel(3);
    n->cancel(42);  // none with that id: nothing happens
    want.erase(want.begin());
    EXPECT_EQ(n->list(), want);
    n->cancelAll();
    EXPECT_TRUE(n->list().empty());
}

INSTANTIATE_TEST_SUITE_P(Notifications, BothNotifications, ::testing::Values("fake", "sandbox"));

TEST(SandboxNotifications, KeepsItsTableInTheSaveFileBesideThePrefs) {
    TempDir dir;
    std::string path = dir.file("prefs.db");
    auto clock = std::make_shared<FakeClock>(kNoon);
    {
        auto store = engine::openPrefsFile(path);
        store->setInt("money", 5);
        SandboxNotifications n(path, clock);
        n.schedule(1, "*** FREE CAR ***", "quote ' and \"; DROP TABLE prefs; --", 21600);
        store->setInt("money", 6);  // both connections write the same file
    }
    auto store = engine::openPrefsFile(path);  // still a sound save of ours
    EXPECT_EQ(store->getInt("money"), 6);
    ASSERT_EQ(store->list().size(), 1u);  // the notifications are no keys of the prefs
    SandboxNotifications again(path, clock);
    ASSERT_EQ(again.list().size(), 1u);
    EXPECT_EQ(again.list()[0].text, "quote ' and \"; DROP TABLE prefs; --");
}

// Rows made by hand in the save's table: one whose id an int cannot hold is none of the game's
// and never shown (read cut down to an int it would mark the game's own reminder delivered in
// its place), and one due at the smallest stored time is delivered as a date of the calendar.
TEST(SandboxNotifications, HandMadeRowsPastTheIntRangeOrTheCalendar) {
    TempDir dir;
    std::string path = dir.file("prefs.db");
    auto clock = std::make_shared<FakeClock>(kNoon);
    auto store = engine::openPrefsFile(path);
    SandboxNotifications n(path, clock);
    n.schedule(1, "ours", "the game's reminder", 3600);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT INTO notifications VALUES(2147483649, 'wide', 'hand-made', 0, 0);"
                               "INSERT INTO notifications VALUES(5, 'old', 'hand-made', -9223372036854775808, 0);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    std::optional<Notification> first = n.deliverDue();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, 5);
    EXPECT_EQ(first->due, (LocalTime{0, 1, 1, 0, 0, 0}));
    EXPECT_FALSE(n.deliverDue()) << "the wide row is never due, the game's is an hour away";
    std::vector<Notification> all = n.list();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].id, 1);
    EXPECT_FALSE(all[1].delivered);
}

// The sandbox on a harness: the harness's fake clock decides what is due, the engine's frames
// show the toast.
struct ToastFixture : ::testing::Test {
    SceneHarness h;
    std::shared_ptr<SandboxNotifications> n;
    void SetUp() override {
        h.clock().time = kNoon;
        n = std::make_shared<SandboxNotifications>(":memory:", std::shared_ptr<Clock>(&h.clock(), [](Clock*) {}), &h.engine());
        h.load(0);
    }
    engine::GameObject* toast() { return h.scene().find(SandboxNotifications::kToastName); }
};

TEST_F(ToastFixture, ADueNotificationShowsOnceAsAToastThenGoes) {
    n->schedule(1, "*** FREE CAR ***", "Car 18 is ready.", 600);
    h.seconds(2);
    EXPECT_EQ(toast(), nullptr);
    h.clock().advance(599);
    h.seconds(1.5);
    EXPECT_EQ(toast(), nullptr);  // one second early
    h.clock().advance(1);
    h.seconds(1.1);
    ASSERT_NE(toast(), nullptr);
    auto* title = h.scene().find("notificationtoasttitle")->getComponent<engine::Text>();
    auto* text = h.scene().find("notificationtoasttext")->getComponent<engine::Text>();
    EXPECT_EQ(title->text, "*** FREE CAR ***");
    EXPECT_EQ(text->text, "Car 18 is ready.");
    EXPECT_FALSE(engine::uiSystem(h.scene()).isPointOverElement({640, 60}));  // takes no touches
    ASSERT_EQ(n->list().size(), 1u);
    EXPECT_TRUE(n->list()[0].delivered);
    h.seconds(SandboxNotifications::kToastSeconds + 0.1);
    EXPECT_EQ(toast(), nullptr);
    h.seconds(3);
    EXPECT_EQ(toast(), nullptr);  // delivered once only
}

TEST_F(ToastFixture, AToastGoesWithItsSceneAndTheNextDueOneShowsInTheNewScene) {
    n->schedule(1, "first", "a", 0);
    n->schedule(2, "second", "b", 0);
    h.seconds(1.1);
    ASSERT_NE(toast(), nullptr);
    h.load(0);  // the scene changes under the toast
    h.seconds(1.1);
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(h.scene().find("notificationtoasttitle")->getComponent<engine::Text>()->text, "second");
}

// `nearmiss notifications` in-process, stdout and stderr captured.
struct ToolRun {
    int code;
    std::string out, err;
};
ToolRun tool(std::vector<std::string> args) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int code = runNotificationsTool(args);
    std::string out = ::testing::internal::GetCapturedStdout();
    return {code, out, ::testing::internal::GetCapturedStderr()};
}

TEST(NotificationsTool, ListsTheSavesNotificationsOneALine) {
    TempDir dir;
    std::string path = dir.file("prefs.db");
    EXPECT_EQ(tool({"--prefs", path, "list"}).out, "");
    EXPECT_FALSE(std::filesystem::exists(path));  // a listing creates no save
    {
        auto store = engine::openPrefsFile(path);
        SandboxNotifications n(path, std::make_shared<FakeClock>(kNoon));
        n.schedule(1, "*** FREE CAR ***", "1/10 for\tcar 18", 21600);
        n.schedule(7, "x", "line\nbreak", 0);
        n.deliverDue();
    }
    ToolRun r = tool({"--prefs", path});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "7\t2026-12-23T12:00:00\tdelivered\tx\tline\\nbreak\n"
              "1\t2026-12-23T18:00:00\tpending\t*** FREE CAR ***\t1/10 for\\tcar 18\n");
    for (auto bad : {std::vector<std::string>{"--prefs"}, {"lits"}, {"list", "list"}}) {
        ToolRun b = tool(bad);
        EXPECT_EQ(b.code, 2);
        EXPECT_NE(b.err.find("usage: nearmiss notifications"), std::string::npos);
    }
    writeFile(dir.file("other.db"), "not a database at all, just text");
    ToolRun other = tool({"--prefs", dir.file("other.db")});
    EXPECT_EQ(other.code, 2);
    EXPECT_NE(other.err.find("other.db"), std::string::npos);
}

}  // namespace
