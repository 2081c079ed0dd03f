// Links opened by role: the game's store page, the publisher's page in the store, the social
// page and the video channel. Only https: links from the deployment settings are ever opened;
// the game names a role, never an address, so nothing from outside picks what is opened.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class LinkRole { StorePage, PublisherPage, SocialPage, VideoChannel };
const char* toString(LinkRole role);

// True for an absolute https: link with a host and nothing a browser or a handler could take
// for something else: no whitespace, control characters, quotes, backslashes or angle brackets,
// at most 2048 characters.
bool isHttpsLink(const std::string& url);

class Links {
public:
    virtual ~Links() = default;
    // Opens the link of the role in the browser (or the app that handles it). False, with a log
    // line, when the role has no usable link or the system could not open it.
    virtual bool open(LinkRole role) = 0;
};

// The desktop: links checked once at start (a bad one is refused with a log line and stays
// refused), opened through `opener` (SDL's URL call in a window; a log line headless).
class SandboxLinks : public Links {
public:
    using Opener = std::function<bool(const std::string& url)>;
    SandboxLinks(const std::map<LinkRole, std::string>& links, Opener opener);
    bool open(LinkRole role) override;

private:
    std::map<LinkRole, std::string> links_;
    Opener opener_;
};

// Opens a link through SDL (SDL_OpenURL; no shell). Provided by the backends library.
bool openUrlThroughSdl(const std::string& url);

// The test fake: remembers the roles opened.
class FakeLinks : public Links {
public:
    bool open(LinkRole role) override {
        opened.push_back(role);
        return true;
    }
    std::vector<LinkRole> opened;
};

// Engine service holding the links in use (Engine::service<LinksService>()).
struct LinksService {
    std::shared_ptr<Links> links;
};

}  // namespace platform
