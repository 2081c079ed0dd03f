// The page's share sheet in the web build: a share leaves the game for page.js
// (Module.nmShare), which calls nm_share_done with the share's token once the person is back.
// The desktop has no page: its sandbox sheet stays in use.
#include "platform/sharing/sharing.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <map>
#include <utility>

namespace platform {

namespace {
// Shares the page holds, by token, until it says the person is back. Lives as long as the page.
std::map<int, std::function<void()>>& waiting() {
    static std::map<int, std::function<void()>> shares;
    return shares;
}
int gLastToken = 0;
}  // namespace

bool shareThroughPage(ShareTarget target, const Screenshot& picture, const std::string& title,
                      const std::string& text, std::function<void()> back) {
    const int token = ++gLastToken;
    waiting()[token] = std::move(back);  // before the call: the page may answer at once
    const int taken = EM_ASM_INT({
        if (!Module.nmShare) return 0;
        Module.nmShare(UTF8ToString($0), UTF8ToString($1), UTF8ToString($2), UTF8ToString($3), $4);
        return 1;
    }, toString(target), picture.path.c_str(), title.c_str(), text.c_str(), token);
    if (!taken) waiting().erase(token);
    return taken != 0;
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void nm_share_done(int token) {
    auto& shares = platform::waiting();
    auto it = shares.find(token);
    if (it == shares.end()) return;  // answered already, or never asked
    std::function<void()> back = std::move(it->second);
    shares.erase(it);
    if (back) back();
}

#else

namespace platform {
bool shareThroughPage(ShareTarget, const Screenshot&, const std::string&, const std::string&, std::function<void()>) {
    return false;
}
}  // namespace platform

#endif  // __EMSCRIPTEN__
