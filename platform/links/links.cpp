/*
 * Checks the configured links once and later opens them by role. The constructor keeps in links_
 * only the addresses that pass isHttpsLink and logs the others, so open() can hand a stored
 * address to opener_ without testing it again. A role without an entry, an empty opener_ or one
 * that returns false ends in a log line and false.
 */
#include "platform/links/links.h"

#include <cctype>

#include "engine/core/core.h"

namespace platform {

const char* toString(LinkRole role) {
    switch (role) {
        case LinkRole::StorePage: return "storePage";
        case LinkRole::PublisherPage: return "publisherPage";
        case LinkRole::SocialPage: return "socialPage";
        case LinkRole::VideoChannel: return "videoChannel";
    }
    return "?";
}

bool isHttpsLink(const std::string& url) {
    static const std::string scheme = "https://";
    if (url.size() > 2048 || url.compare(0, scheme.size(), scheme) != 0) return false;
    // The host ends at the first '/', '?' or '#', or with the text. A port stays part of it, which
    // is why ':' is allowed below; '@' is not, so an address with a user name before the host is
    // refused.
    size_t hostEnd = url.find_first_of("/?#", scheme.size());
    std::string host = url.substr(scheme.size(), hostEnd == std::string::npos ? std::string::npos : hostEnd - scheme.size());
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':') return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '`')
            return false;
    }
    return true;
}

SandboxLinks::SandboxLinks(const std::map<LinkRole, std::string>& links, Opener opener) : opener_(std::move(opener)) {
    for (auto& [role, url] : links) {
        if (isHttpsLink(url)) links_[role] = url;
        else engine::logLine(std::string("links: the ") + toString(role) + " link is not an https: link and is refused: '" + url + "'");
    }
}

bool SandboxLinks::open(LinkRole role) {
    auto it = links_.find(role);
    if (it == links_.end()) {
        engine::logLine(std::string("links: no usable ") + toString(role) + " link; nothing opened");
        return false;
    }
    if (!opener_ || !opener_(it->second)) {
        engine::logLine("links: the system could not open " + it->second);
        return false;
    }
    return true;
}

}  // namespace platform
