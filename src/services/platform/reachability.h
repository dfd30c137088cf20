#pragma once

#include <functional>
#include <optional>
#include <string>

namespace fw {

/// A picture fetched from the web, ready to draw.
struct WebImage {
    int width = 0, height = 0;
    /// The name it is drawn under (a SpriteLibrary name).
    std::string spriteName;
};

/// The internet as the game sees it: whether it is reachable, and small fetches.
class Reachability {
public:
    virtual ~Reachability() = default;
    /// Main thread.
    virtual bool IsReachable() const = 0;
    /// Fetches a page; `done` comes on a worker thread with its text ("" when nothing came).
    virtual void FetchPage(const std::string& url, std::function<void(std::string body)> done) = 0;
    /// Fetches a picture; `done` comes on a worker thread (std::nullopt when nothing came).
    virtual void FetchImage(const std::string& url, std::function<void(std::optional<WebImage>)> done) = 0;
};

/// Opens a web address outside the game (the store page, a promotion). Main thread.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void OpenUrl(const std::string& url) = 0;
};

}  // namespace fw
