// A store holding one integer past the int range, as a hand edit with an SQLite tool can leave
// (the game's own writes are ints): getInt wraps it the way the SQLite store does, getInt64
// sees it whole. Everything else, and any later write of that key, goes to the wrapped store.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/prefs/prefs.h"
#include "support/scene_harness.h"

class WideIntStore : public engine::PrefsStore {
public:
    WideIntStore(std::unique_ptr<engine::PrefsStore> inner, std::string key, int64_t value)
        : inner_(std::move(inner)), key_(std::move(key)), value_(value) {}

    // Puts a WideIntStore over the harness's store, holding value under key.
    static void install(SceneHarness& h, const std::string& key, int64_t value) {
        auto& slot = h.engine().service<engine::PrefsService>().store;
        slot = std::make_unique<WideIntStore>(std::move(slot), key, value);
    }

    bool hasKey(const std::string& k) override { return wide(k) || inner_->hasKey(k); }
    int getInt(const std::string& k) override { return wide(k) ? static_cast<int>(value_) : inner_->getInt(k); }
    float getFloat(const std::string& k) override { return wide(k) ? 0 : inner_->getFloat(k); }
    std::string getString(const std::string& k) override { return wide(k) ? "" : inner_->getString(k); }
    std::optional<int64_t> getInt64(const std::string& k) override {
        return wide(k) ? std::optional<int64_t>(value_) : inner_->getInt64(k);
    }
    void setInt(const std::string& k, int v) override { forget(k), inner_->setInt(k, v); }
    void setFloat(const std::string& k, float v) override { forget(k), inner_->setFloat(k, v); }
    void setString(const std::string& k, const std::string& v) override { forget(k), inner_->setString(k, v); }
    // The held value is not rolled back with the inner store: a test store, never used so.
    void transaction(const std::function<void()>& writes) override { inner_->transaction(writes); }
    std::vector<Entry> list() override { return inner_->list(); }
    void deleteAll() override { forget(key_), inner_->deleteAll(); }
    std::string location() const override { return inner_->location(); }
    uint64_t commits() const override { return inner_->commits(); }

private:
    bool wide(const std::string& k) const { return held_ && k == key_; }
    void forget(const std::string& k) { if (k == key_) held_ = false; }
    std::unique_ptr<engine::PrefsStore> inner_;
    std::string key_;
    int64_t value_;
    bool held_ = true;
};
