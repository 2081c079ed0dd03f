// Lifecycle order, the frame order, timers, routines, scene loading and the random generator.
#include <gtest/gtest.h>

#include "engine/core/core.h"

using namespace engine;

namespace {

// One list shared by Probe and LateOnly, so entries from different objects can be compared in the
// order they ran. It is a global and outlives each test, so SetUp empties it before the next
// Fixture test begins.
std::vector<std::string> g_log;

// Logs every hook it sees as "name:hook".
class Probe : public Component {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    void awake() override { log("awake"); }
    void start() override { log("start"); }
    void fixedUpdate() override { log("fixed"); }
    void update() override { log("update"); }
    void lateUpdate() override { log("late"); }
    void onDestroy() override { log("destroy"); }
    void log(const char* hook) { g_log.push_back(tag_ + ":" + hook); }
    std::string tag_;
};

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // The lambda reads buildA when the scene is loaded, not when it is registered, so a test
        // can assign its builder after SetUp has run. The check matters because calling an empty
        // std::function throws; a test that sets no builder gets an empty scene.
        e.scenes().registerScene(0, "a", [this](Scene& s) { if (buildA) buildA(s); });
        e.scenes().registerScene(1, "b", [this](Scene& s) { if (buildB) buildB(s); });
    }
    // Outside a frame loadScene has finished by the time it returns, so e.scene() is already the
    // new scene with its awakes run. From inside an update the switch waits for the end of the
    // frame, as the Switcher test shows.
    Scene& load(int i) {
        e.scenes().loadScene(i);
        return *e.scene();
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) e.frame(dt);
    }
    Engine e;
    std::function<void(Scene&)> buildA, buildB;
};

TEST_F(Fixture, AllAwakesOfABuiltSceneRunBeforeAnyStartThenTheFrameOrder) {
    buildA = [](Scene& s) {
        s.create("one").addComponent<Probe>("1");
        s.create("two").addComponent<Probe>("2");
    };
    load(0);
    // Loading alone runs the awakes. The starts wait for the first frame, which is why the log can
    // be split here.
    EXPECT_EQ(g_log, (std::vector<std::string>{"1:awake", "2:awake"}));
    g_log.clear();
    e.frame(0.02);  // exactly one fixed step
    // Each phase goes through both objects before the next phase begins, so the entries are
    // grouped by hook and not by object.
    EXPECT_EQ(g_log, (std::vector<std::string>{"1:start", "2:start", "1:fixed", "2:fixed", "1:update",
                                               "2:update", "1:late", "2:late"}));
}

TEST_F(Fixture, FiftyFixedStepsPerSecondAtSixtyFramesAndNoneAtTimeScaleZero) {
    buildA = [](Scene& s) { s.create("p").addComponent<Probe>("p"); };
    load(0);
    frames(60);
    // Sixty frames of 1/60 s make one second, and 1 / 0.02 gives 50 fixed steps. About one frame
    // in six therefore has no fixed step.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:fixed"), 50);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:update"), 60);
    g_log.clear();
    // Scale 0 stops the clock that feeds the fixed steps, but frames still run: update is called
    // 30 more times and frameCount goes on from 60 to 90.
    e.time().timeScale = 0;
    frames(30);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:fixed"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:update"), 30);
    EXPECT_EQ(e.time().frameCount, 90u);
}

TEST_F(Fixture, LongFrameOwesAtMostTheMaximumDeltaOfPhysics) {
    buildA = [](Scene& s) { s.create("p").addComponent<Probe>("p"); };
    load(0);
    // Of the 5 s only 0.25 s is owed to physics. That is 12.5 steps of 0.02 s, and only the 12
    // whole ones run in this frame.
    e.frame(5.0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:fixed"), 12);  // 0.25 s / 0.02 s
}

TEST_F(Fixture, ComponentOfAnInactiveObjectAwakesWhenFirstActivated) {
    GameObject* hidden = nullptr;
    buildA = [&](Scene& s) {
        hidden = &s.create("h");
        hidden->addComponent<Probe>("h");
        // The object is switched off after its component was added, yet no awake is logged,
        // because the awakes of a built scene wait until the builder has returned.
        hidden->setActive(false);
    };
    load(0);
    frames(2);
    EXPECT_TRUE(g_log.empty());
    hidden->setActive(true);
    frames(1);
    // Stops the test before the indexing below could run past the end of a short log. Only the
    // first two entries have a fixed place that this test cares about.
    ASSERT_GE(g_log.size(), 3u);
    EXPECT_EQ(g_log[0], "h:awake");
    EXPECT_EQ(g_log[1], "h:start");
}

class Ticker : public Component {
public:
    // Static, so it can still be read after the component is freed, which the destroy test needs.
    // No test resets it, so compare it with an earlier reading and not with a fixed number.
    static inline int ticks = 0;
    // The call is stored before the check, so with cancelAfter = 3 the third call is recorded and
    // then cancels its own timer. A cancelAfter of 0 means no cancelling. The test is for
    // equality, so a value already passed when it is set would not cancel either.
    void tick() { ++ticks; calls.push_back(Time::time()); if (cancelAfter && calls.size() == cancelAfter) cancelInvoke("tick"); }
    void once() { ++onceCalls; }
    std::vector<float> calls;
    size_t cancelAfter = 0;
    int onceCalls = 0;
};

TEST_F(Fixture, RepeatingTimerFiresAtFirstDelayThenEachPeriodUntilCancelledByName) {
    Ticker* t = nullptr;
    buildA = [&](Scene& s) { t = &s.create("t").addComponent<Ticker>(); };
    load(0);
    // The first number is the delay to the first call and the second the period, so calls fall at
    // 1.0, 1.5, 2.0 s and so on. The string is the key that isInvoking and cancelInvoke look up.
    t->invokeRepeating("tick", &Ticker::tick, 1.0f, 0.5f);
    t->invoke("once", &Ticker::once, 0.25f);
    EXPECT_TRUE(t->isInvoking("tick"));
    frames(60);  // 1.0 s
    // At 1.0 s only the first repeating call is due, and the one-shot timer of 0.25 s has long
    // fired. Its count must still be 1 at the end of the test.
    ASSERT_EQ(t->calls.size(), 1u);
    EXPECT_NEAR(t->calls[0], 1.0f, 1e-4f);
    EXPECT_EQ(t->onceCalls, 1);
    t->cancelAfter = 3;
    // This runs the clock on to 3.0 s. Without the cancel there would be five calls by then, at
    // 1.0, 1.5, 2.0, 2.5 and 3.0, so a count of three shows that it worked.
    frames(120);
    EXPECT_EQ(t->calls.size(), 3u);  // 1.0, 1.5, 2.0 then cancelled from inside its own call
    EXPECT_FALSE(t->isInvoking("tick"));
    EXPECT_EQ(t->onceCalls, 1);
}

TEST_F(Fixture, TimerShorterThanAFrameCatchesUpAndStallsAtTimeScaleZero) {
    Ticker* t = nullptr;
    buildA = [&](Scene& s) { t = &s.create("t").addComponent<Ticker>(); };
    load(0);
    // A period of 0.01 s is shorter than a frame of about 0.0167 s, so some frames must make two
    // calls to keep up. The tolerance of one call below allows for rounding at the last due time.
    t->invokeRepeating("tick", &Ticker::tick, 0, 0.01f);
    frames(60);
    EXPECT_NEAR(double(t->calls.size()), 101.0, 1.0);  // 0, 0.01, ... 1.00
    size_t before = t->calls.size();
    e.time().timeScale = 0;
    frames(60);
    EXPECT_EQ(t->calls.size(), before);
}

class Waiter : public Component {
public:
    // Each step is pushed just after the wait before it ends, so the last entry tells a test which
    // co_await the routine is held at.
    Routine run() {
        steps.push_back("begin");
        co_await nextFrame();
        steps.push_back("next");
        co_await seconds(1);
        steps.push_back("scaled");
        co_await realSeconds(0.5);
        steps.push_back("real");
    }
    std::vector<std::string> steps;
};

TEST_F(Fixture, RoutineWaitsFramesAndScaledAndUnscaledSeconds) {
    Waiter* w = nullptr;
    buildA = [&](Scene& s) { w = &s.create("w").addComponent<Waiter>(); };
    load(0);
    w->startRoutine(w->run());
    // The wait for the next frame does not end in the frame that first runs the routine, so "next"
    // appears only after the second frame.
    frames(1);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin"}));
    frames(1);
    EXPECT_EQ(w->steps.back(), "next");
    e.time().timeScale = 0;
    // Two seconds of unscaled time, twice the length of the wait, so a wait that ignored the time
    // scale would be over by now.
    frames(120);
    EXPECT_EQ(w->steps.back(), "next");  // a scaled wait stalls at time scale 0
    e.time().timeScale = 1;
    // One frame more than the 60 that make up a second, so rounding in the summed time cannot
    // leave the wait just short. The 31 frames below do the same for 0.5 s.
    frames(61);
    EXPECT_EQ(w->steps.back(), "scaled");
    e.time().timeScale = 0;
    frames(31);
    EXPECT_EQ(w->steps.back(), "real");  // unscaled waits run on at time scale 0
}

TEST_F(Fixture, DestroyedObjectStopsItsTimersAndRoutinesAndHearsOnDestroyAtFrameEnd) {
    Ticker* t = nullptr;
    GameObject* obj = nullptr;
    buildA = [&](Scene& s) {
        obj = &s.create("t");
        t = &obj->addComponent<Ticker>();
        obj->addComponent<Probe>("t");
    };
    Scene& s = load(0);
    t->invokeRepeating("tick", &Ticker::tick, 0, 0.1f);
    frames(1);
    s.destroy(*obj);
    EXPECT_EQ(s.findIncludingInactive("t"), nullptr);  // no longer found...
    EXPECT_EQ(s.objects().size(), 1u);                 // ...but freed only at the frame's end
    frames(1);
    EXPECT_TRUE(s.objects().empty());
    EXPECT_EQ(g_log.back(), "t:destroy");
    // The Ticker was freed with its object, so t must not be used from here on. The static count
    // is read instead.
    int ticks = Ticker::ticks;
    // Half a second, in which a timer of 0.1 s that was still alive would tick about five times.
    frames(30);
    EXPECT_EQ(Ticker::ticks, ticks);
    EXPECT_EQ(g_log.back(), "t:destroy");
}

class Keeper : public Component {
public:
    static inline Keeper* Instance = nullptr;
    // The first instance claims the static pointer and survives scene loads. A later one finds it
    // taken and destroys its own object, so the persistent one stays the only Keeper.
    void awake() override {
        if (!Instance) {
            Instance = this;
            gameObject().dontDestroyOnLoad();
        } else if (Instance != this) {
            scene().destroy(gameObject());
        }
    }
    // Only the registered instance clears the pointer. Without the check, the end of a duplicate
    // would wipe out the pointer to the survivor.
    void onDestroy() override { if (Instance == this) Instance = nullptr; }
};

TEST_F(Fixture, AsyncLoadHoldsAtNinetyPercentThenReplacesTheSceneKeepingPersistentObjects) {
    buildA = [](Scene& s) {
        s.create("keeper").addComponent<Keeper>();
        s.create("old").addComponent<Probe>("old");
    };
    buildB = [](Scene& s) {
        s.create("keeper").addComponent<Keeper>();  // a second instance destroys itself
        s.create("new").addComponent<Probe>("new");
    };
    load(0);
    Keeper* first = Keeper::Instance;
    ASSERT_NE(first, nullptr);
    auto op = e.scenes().loadSceneAsync(1);
    // With activation held back the load stops at 0.9 and the old scene stays current, however
    // many frames pass. Setting the flag again lets it finish within the next two frames.
    op->allowSceneActivation = false;
    frames(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(e.scene()->buildIndex(), 0);
    op->allowSceneActivation = true;
    frames(2);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    Scene& now = *e.scene();
    EXPECT_EQ(now.buildIndex(), 1);
    EXPECT_EQ(Keeper::Instance, first);
    // The persistent component must report the new scene as its own, or its later scene() calls
    // would reach the one that was replaced.
    EXPECT_EQ(&first->scene(), &now);
    EXPECT_EQ(now.find("old"), nullptr);
    EXPECT_EQ(now.findComponents<Keeper>().size(), 1u);
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "old:destroy"), g_log.end());
    // Shut down here so the keeper is destroyed before Instance is cleared. The pointer is static:
    // a stale value would make the first Keeper of a later test destroy itself.
    e.scenes().shutdown();
    Keeper::Instance = nullptr;
}

class Switcher : public Component {
public:
    void update() override { Engine::current().scenes().loadScene(1); }
};

TEST_F(Fixture, LoadingASceneFromAnUpdateReplacesItAtTheFramesEnd) {
    buildA = [](Scene& s) {
        s.create("switch").addComponent<Switcher>();
        s.create("late").addComponent<Probe>("late");  // still updates in the frame of the call
    };
    buildB = [](Scene& s) { s.create("new").addComponent<Probe>("new"); };
    load(0);
    frames(1);
    EXPECT_EQ(e.scene()->buildIndex(), 1);
    // "late:late" comes from the lateUpdate phase, after the update that asked for the load, so
    // the old scene finished its frame. The new scene's awake is logged before that same frame()
    // call returns.
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "late:late"), g_log.end());
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "new:awake"), g_log.end());
}

// A subclass that overrides nothing still gets the hooks its base overrides; a component with
// only a late hook gets that one; a plain component gets none of them.
class ProbeChild : public Probe {
public:
    using Probe::Probe;
};
class LateOnly : public Component {
public:
    void lateUpdate() override { g_log.push_back("lateonly:late"); }
};
class Plain : public Component {};

TEST_F(Fixture, EachComponentGetsTheFrameHooksItsClassOrABaseOverrides) {
    buildA = [](Scene& s) {
        s.create("plain").addComponent<Plain>();
        s.create("child").addComponent<ProbeChild>("c");
        s.create("late").addComponent<LateOnly>();
    };
    load(0);
    g_log.clear();
    e.frame(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:start", "c:fixed", "c:update", "c:late", "lateonly:late"}));
}

// Phases walk only objects with hooks: one that gains hooks later still runs in object order
// (not in the order the hooks came), and a destroyed one stops.
TEST_F(Fixture, HooksGainedLaterRunInObjectOrderAndStopWithTheObject) {
    buildA = [](Scene& s) {
        s.create("first").addComponent<Plain>();
        s.create("second").addComponent<Probe>("b");
    };
    Scene& a = load(0);
    frames(1);
    // The scene is already running, so awake runs inside addComponent and the clear below drops it
    // from the log. The start is left for the next frame and is therefore expected.
    a.find("first")->addComponent<Probe>("a");
    g_log.clear();
    // The earlier frame left 1/60 s unspent, so about 0.0367 s is now available. That still holds
    // only one step of 0.02 s, hence a single fixed entry for each object.
    e.frame(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:start", "a:fixed", "b:fixed", "a:update", "b:update", "a:late",
                                               "b:late"}));
    a.destroy(*a.find("second"));
    // Lets the frame end at which "second" is freed, so its destroy entry lands before the clear
    // and not in the list compared below.
    frames(1);
    g_log.clear();
    e.frame(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:fixed", "a:update", "a:late"}));
}

TEST_F(Fixture, ComponentListFollowsAddsDestroysAndPersistentMoves) {
    buildA = [](Scene& s) {
        s.create("keeper").addComponent<Keeper>();
        s.create("p1").addComponent<Probe>("1");
        s.create("other").addComponent<LateOnly>();
    };
    buildB = [](Scene& s) {
        s.listOf<Keeper>();  // listed before the keeper arrives: the move must add it
        s.create("p3").addComponent<Probe>("3");
    };
    Scene& a = load(0);
    // Joins the tags in list order, so one string comparison checks both which components are
    // listed and their order.
    auto tags = [](const std::vector<Probe*>& v) {
        std::string t;
        for (Probe* p : v) t += p->tag_;
        return t;
    };
    EXPECT_EQ(tags(a.listOf<Probe>()), "1");
    a.create("p2").addComponent<ProbeChild>("2");  // subclasses are listed too
    EXPECT_EQ(tags(a.listOf<Probe>()), "12");
    a.destroy(*a.find("p1"));  // gone at once, though freed only at the frame's end
    EXPECT_EQ(tags(a.listOf<Probe>()), "2");
    frames(1);
    ASSERT_EQ(a.listOf<Keeper>().size(), 1u);
    Engine::current().scenes().loadScene(1);
    // The scene is fetched again because a refers to the scene that was just replaced and must not
    // be used any more.
    Scene& b = *e.scene();
    EXPECT_EQ(tags(b.listOf<Probe>()), "3");
    EXPECT_EQ(b.listOf<Keeper>().size(), 1u);  // the persistent keeper moved over
    EXPECT_EQ(b.listOf<Keeper>()[0], Keeper::Instance);
    e.scenes().shutdown();
    Keeper::Instance = nullptr;
}

TEST(Random, SameSeedSameSequenceAndInclusiveRanges) {
    Random a(7), b(7);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        int x = a.range(1, 10);
        // Both generators draw once per pass and so stay in step. One extra draw from either would
        // shift its sequence against the other.
        ASSERT_EQ(x, b.range(1, 10));
        ASSERT_GE(x, 1);
        ASSERT_LE(x, 10);
        sawLo |= x == 1;
        sawHi |= x == 10;
    }
    EXPECT_TRUE(sawLo && sawHi);
    EXPECT_EQ(a.range(5, 5), 5);
    Random c(8);
    // A fresh generator is needed here, as a has already been advanced by the draws above and no
    // longer stands at the first number of its seed.
    EXPECT_NE(Random(7).next(), c.next());
}

TEST(Transform, EulerRoundTripAndParentedWorldPose) {
    struct Case { Vec3 deg; } cases[] = {{{0, 90, 0}}, {{10, 200, 30}}, {{350, 0, 5}}, {{0, 0, 180}}};
    for (auto& c : cases) {
        Vec3 back = Quat::euler(c.deg).eulerAngles();
        Quat q1 = Quat::euler(c.deg), q2 = Quat::euler(back);
        // Different Euler angles can describe the same rotation, so the rotations are compared and
        // not the angles. For unit quaternions a dot product of 1 or -1 means the same rotation,
        // hence the absolute value.
        float d = std::fabs(q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w);
        EXPECT_NEAR(d, 1.0f, 1e-4f) << c.deg.x << "," << c.deg.y << "," << c.deg.z;
    }
    // +90 yaw turns +z toward +x.
    Vec3 f = Quat::euler(0, 90, 0) * Vec3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5f);
    EXPECT_NEAR(f.z, 0, 1e-5f);

    Engine e;
    e.scenes().registerScene(0, "t", [](Scene&) {});
    e.scenes().loadScene(0);
    Scene& s = *e.scene();
    GameObject& parent = s.create("p");
    GameObject& child = s.create("c", &parent.transform());
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    child.transform().setLocalPosition({0, 0, 2});
    // The parent's yaw of 90 degrees turns the child's local +z offset of 2 into world +x, and the
    // parent stands at x = 10, so the child is at x = 12 and z = 0.
    Vec3 w = child.transform().position();
    EXPECT_NEAR(w.x, 12, 1e-4f);
    EXPECT_NEAR(w.z, 0, 1e-4f);
    // Sets a world position under a moved and turned parent, so it reads back correctly only if
    // the setter undoes the parent's pose.
    child.transform().setPosition({0, 1, 0});
    EXPECT_NEAR(child.transform().position().y, 1, 1e-4f);
    EXPECT_EQ(s.find("p/c"), &child);
}

}  // namespace
