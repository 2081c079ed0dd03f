// Local notifications: reminders the device shows at a given time, whether or not the game is
// open. The game schedules one with an identifier, a title, a text and a delay, and cancels them.
//
// Desktop sandbox: the notifications live in their own table `notifications` inside the save's
// SQLite file (a private in-memory database when the save is in memory), so they outlive the
// process like a phone's do; one that comes due shows as a toast in the window for a few
// seconds and is then marked delivered. `nearmiss notifications list` prints them.
// Test fake: keeps the calls in memory for the test to read.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace engine {
class Engine;
class GameObject;
class Scene;
}  // namespace engine

namespace platform {

// One scheduled notification. `due` is the device's local time it is shown at.
struct Notification {
    int id = 0;
    std::string title;
    std::string text;
    LocalTime due;
    bool delivered = false;  // shown already (sandbox); pending otherwise
    bool operator==(const Notification&) const = default;
};

class Notifications {
public:
    virtual ~Notifications() = default;
    // Schedules a notification delaySeconds (>= 0) from the device clock's now. A pending or
    // delivered notification with the same id is replaced, as a phone does.
    virtual void schedule(int id, const std::string& title, const std::string& text, int64_t delaySeconds) = 0;
    // Removes the notification with this id, pending or delivered; nothing when there is none.
    virtual void cancel(int id) = 0;
    // Removes every notification of the game, pending or delivered.
    virtual void cancelAll() = 0;
    // Every notification, ordered by due time then id.
    virtual std::vector<Notification> list() = 0;
};

// The test fake: the calls act on an in-memory list; nothing is ever delivered by itself.
class FakeNotifications : public Notifications {
public:
    explicit FakeNotifications(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}
    void schedule(int id, const std::string& title, const std::string& text, int64_t delaySeconds) override;
    void cancel(int id) override;
    void cancelAll() override;
    std::vector<Notification> list() override;
    int cancelAllCalls = 0;  // how often the game cleared its notifications

private:
    std::shared_ptr<Clock> clock_;
    std::vector<Notification> items_;
};

// The desktop sandbox (see the top of this file). Storage failures are logged in one line and
// otherwise silent: a reminder is never worth stopping the game for.
class SandboxNotifications : public Notifications {
public:
    // savePath: the save's file, or ":memory:" / "" for a private in-memory table. The clock
    // decides what is due. Without an engine nothing is ever shown (the command-line tool).
    SandboxNotifications(std::string savePath, std::shared_ptr<Clock> clock, engine::Engine* engine = nullptr);
    ~SandboxNotifications() override;
    SandboxNotifications(const SandboxNotifications&) = delete;
    void schedule(int id, const std::string& title, const std::string& text, int64_t delaySeconds) override;
    void cancel(int id) override;
    void cancelAll() override;
    std::vector<Notification> list() override;

    // Shows the earliest notification due by now that is not delivered yet and marks it
    // delivered; returns it. Called by the engine hook about once a second.
    std::optional<Notification> deliverDue();
    static constexpr double kToastSeconds = 4.0;  // unscaled seconds a toast stays up
    static constexpr const char* kToastName = "notificationtoast";

private:
    struct Db;
    void attach(engine::Engine& engine);
    void showToast(const Notification& n);
    void frame();
    std::unique_ptr<Db> db_;
    std::shared_ptr<Clock> clock_;
    engine::Engine* engine_ = nullptr;
    std::shared_ptr<bool> alive_;  // hooks outlive this object inside the engine
    engine::Scene* toastScene_ = nullptr;
    engine::GameObject* toast_ = nullptr;
    double toastUntil_ = 0;
    double nextCheck_ = 0;
};

// Engine service holding the notifications in use (Engine::service<NotificationsService>()).
struct NotificationsService {
    std::shared_ptr<Notifications> notifications;
};

// `nearmiss notifications [--prefs PATH] [list]`: prints the save's notifications, one a line:
// id, due time (YYYY-MM-DDTHH:MM:SS), "pending" or "delivered", title and text, separated by
// tabs (a tab, newline or backslash inside a text written as \t, \n, \\). Exit 0, or 2 with one
// line on stderr for bad usage or an unusable save. A missing save lists nothing and stays missing.
int runNotificationsTool(const std::vector<std::string>& args);
// One line of that listing.
std::string formatNotificationLine(const Notification& n);

}  // namespace platform
