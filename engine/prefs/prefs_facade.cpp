/*
 * Forwards each static call to the store held by the running engine's service, looked up afresh
 * every time, so nothing is cached here.
 */
#include "engine/core/core.h"
#include "engine/prefs/prefs.h"

namespace engine {

PrefsStore& Prefs::store() {
    if (!Engine::exists()) throw PrefsError("no engine is running: the preferences store is not available");
    auto& s = Engine::current().service<PrefsService>().store;
    // The service owns the store, so the returned reference dangles once that pointer is reset or
    // replaced.
    if (!s) throw PrefsError("no preferences store is attached to the engine");
    return *s;
}

bool Prefs::hasKey(const std::string& key) { return store().hasKey(key); }
int Prefs::getInt(const std::string& key) { return store().getInt(key); }
float Prefs::getFloat(const std::string& key) { return store().getFloat(key); }
std::string Prefs::getString(const std::string& key) { return store().getString(key); }
void Prefs::setInt(const std::string& key, int v) { store().setInt(key, v); }
void Prefs::setFloat(const std::string& key, float v) { store().setFloat(key, v); }
void Prefs::setString(const std::string& key, const std::string& v) { store().setString(key, v); }
// Prefs calls made inside `writes` look the store up again and join this transaction only while
// the service holds the same store.
void Prefs::transaction(const std::function<void()>& writes) { store().transaction(writes); }

}  // namespace engine
