#pragma once

#include <memory>

#include "services/platform/reachability.h"

namespace fw {

/// Reachability without touching the network: online or offline as the settings and
/// --offline say. Pages and pictures come back on its own thread: a small
/// sandbox page and a test picture when online, nothing when offline.
class SandboxReachability : public Reachability {
public:
    explicit SandboxReachability(bool online);
    ~SandboxReachability() override;

    bool IsReachable() const override;
    void FetchPage(const std::string& url, std::function<void(std::string body)> done) override;
    void FetchImage(const std::string& url, std::function<void(std::optional<WebImage>)> done) override;

    struct Core;

private:
    std::unique_ptr<Core> core_;
};

/// Opens http and https addresses with the system's browser (SDL_OpenURL), or only logs them
/// when `log only` is set (headless runs and tests). Anything else is refused with an error in
/// the log: the address comes from a settings file and must not start other programs.
class SystemUrlOpener : public UrlOpener {
public:
    explicit SystemUrlOpener(bool logOnly) : logOnly_(logOnly) {}
    void OpenUrl(const std::string& url) override;

private:
    bool logOnly_;
};

/// True for an http:// or https:// address with a host and no spaces or control characters.
bool IsWebAddress(const std::string& url);

}  // namespace fw
