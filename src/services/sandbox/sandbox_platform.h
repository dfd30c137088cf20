#pragma once

#include <memory>
#include <string>

#include "services/service_platform.h"

namespace fw {

/// How the sandbox services run.
struct SandboxOptions {
    /// The data folder: analytics.jsonl and remote_config.json live there ("" writes no file).
    std::string dataDir;
    /// --offline: the internet is unreachable whatever the settings say.
    bool offline = false;
    /// --headless or --autoplay: test ads finish by themselves, and addresses are logged
    /// instead of opened.
    bool scripted = false;
};

/// Every service of the platform as its sandbox: test ads in the game window, analytics lines
/// in analytics.jsonl, remote configuration from remote_config.json, reachability from the
/// settings, and the sandbox purchase store (its key pair and record in the data folder; an
/// empty purchases.publicKey is set to its public half and services.json written again).
/// Main thread.
std::shared_ptr<ServicePlatform> MakeSandboxPlatform(const ServicesSettings& settings, const SandboxOptions& options);

}  // namespace fw
