/*
 * Answers reachability queries from one fixed online flag and posts made-up pages and pictures
 * through a worker, so a fetch needs no connection. The rest guards the way out to the system
 * browser: OpenUrl passes an address on only after IsWebAddress accepts it.
 */
#include "services/sandbox/sandbox_reachability.h"

#include <SDL_error.h>
#include <SDL_misc.h>

#include "engine/core/log.h"
#include "services/sandbox/sandbox_worker.h"

namespace fw {

struct SandboxReachability::Core {
    bool online = true;
    SandboxWorker worker;
};

SandboxReachability::SandboxReachability(bool online) : core_(std::make_unique<Core>()) { core_->online = online; }
SandboxReachability::~SandboxReachability() = default;

bool SandboxReachability::IsReachable() const { return core_->online; }

void SandboxReachability::FetchPage(const std::string& url, std::function<void(std::string)> done) {
    // Offline, the body stays empty but the callback is still posted, so the caller gets a reply
    // either way.
    std::string body;
    if (core_->online) body = "<html><body>Fletch War sandbox page for " + url + "</body></html>";
    core_->worker.Post(0.0, [done = std::move(done), body] {
        if (done) done(body);
    });
}

void SandboxReachability::FetchImage(const std::string&, std::function<void(std::optional<WebImage>)> done) {
    std::optional<WebImage> image;
    if (core_->online) image = WebImage{600, 300, "ui_panel"};
    core_->worker.Post(0.0, [done = std::move(done), image] {
        if (done) done(image);
    });
}

bool IsWebAddress(const std::string& url) {
    std::size_t hostStart = 0;
    if (url.rfind("https://", 0) == 0)
        hostStart = 8;
    else if (url.rfind("http://", 0) == 0)
        hostStart = 7;
    else
        return false;
    if (url.size() > 2048 || url.size() == hostStart) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    const char first = url[hostStart];
    return first != '/' && first != '?' && first != '#';
}

void SystemUrlOpener::OpenUrl(const std::string& url) {
    // Tested before logOnly_, so runs that only log report a refused address too.
    if (!IsWebAddress(url)) {
        // Shown without its control characters, so it cannot forge lines of the log.
        std::string shown = url.substr(0, 200);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        engine::Log::Error("Not opening '" + shown + "': only http and https addresses are opened");
        return;
    }
    if (logOnly_) {
        engine::Log::Info("Open URL: " + url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) engine::Log::Error("Cannot open " + url + ": " + SDL_GetError());
}

}  // namespace fw
