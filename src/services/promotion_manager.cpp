/*
 * Fetches a promotion picture and keeps a button for it in a screen corner. Setup stores the
 * settings and starts a fetch, whose result passes from a worker thread through the main-thread
 * queue into texture. Update then makes the view match canShow, texture, size and corner every
 * frame. request_ numbers the fetches, so only the latest Setup can supply the picture.
 */
#include "services/promotion_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "services/analytics_manager.h"

namespace fw {

using namespace engine;

PromotionManager::PromotionManager(std::shared_ptr<ServicePlatform> platform) : platform_(std::move(platform)) {}

void PromotionManager::Setup(const std::string& clickUrl, const std::string& imageUrl, float sx, float sy,
                             CrossPromotionPosition corner) {
    CrossPromotionUrl = clickUrl;
    ImageUrl = imageUrl;
    sizeX = std::clamp(sx, 0.02f, 1.0f);
    sizeY = std::clamp(sy, 0.02f, 1.0f);
    position = corner;
    texture.reset();
    // Cleared before the routine starts, or a flag left by an earlier picture would end the new
    // wait at once.
    arrived_ = false;
    StartRoutine(LoadImage(imageUrl, ++request_));
}

Routine PromotionManager::LoadImage(std::string url, int request) {
    const Ref<PromotionManager> self(this);
    // Runs on a worker thread, so it only posts; the Ref is resolved on the main thread, where it
    // is null if this component is gone.
    platform_->reachability->FetchImage(url, [self, request](std::optional<WebImage> image) {
        MainThreadQueue::Post([self, request, image] {
            PromotionManager* p = self.Get();
            if (!p || p->request_ != request) return;  // a newer setup asked for another picture
            p->texture = image;
            p->arrived_ = true;
        });
    });
    float waited = 0.0f;
    while (!arrived_ && waited < kFetchTimeout) {
        co_await WaitRealSeconds(0.1f);
        waited += 0.1f;
    }
    // A superseded request stays silent. The timeout ends only the waiting: a later picture is
    // still accepted while its request is the latest.
    if (request_ == request && !texture) Log::Warning("The cross-promotion picture did not arrive: " + url);
}

void PromotionManager::Update() { Refresh(); }

void PromotionManager::OnDestroy() {
    // The view is a separate root kept across scene loads, and its button holds a bare this, so it
    // must go with the component.
    if (GameObject* v = view_.Get()) Destroy(v);
}

bool PromotionManager::Showing() const { return view_ && view_->ActiveSelf(); }

void PromotionManager::Refresh() {
    const bool show = canShow && texture.has_value();
    if (!show) {
        if (GameObject* v = view_.Get()) v->SetActive(false);
        return;
    }
    const float w = sizeX * UIRoot::kLayoutWidth, h = sizeY * UIRoot::kLayoutHeight;
    if (!view_) {
        GameObject* root = GameObject::Create("CrossPromotion");
        DontDestroyOnLoad(root);
        root->AddComponent<UIRoot>()->sortingLayer = UIRoot::kSortingLayer + 50;
        GameObject* button = GameObject::Create("picture", root);
        auto* b = button->AddComponent<Button>(texture->spriteName, w, h);
        b->pivot = {0, 0};
        b->onClick.Add([this] { Click(); });
        GameObject* caption = GameObject::Create("caption", button);
        auto* l = caption->AddComponent<Label>();
        l->text = "Test promotion";
        l->fontSize = 30;
        l->bold = true;
        view_ = Ref<GameObject>(root);
    }
    view_->SetActive(true);
    // The picture sits in its corner, sized from the screen.
    GameObject* button = view_->Children().front().get();
    auto* b = button->GetComponent<Button>();
    // Reapplied each frame because the view is built once, while a later Setup can change picture
    // and size.
    b->spriteName = texture->spriteName;
    b->SetSize(w, h);
    const bool right = position == CrossPromotionPosition::TopRight || position == CrossPromotionPosition::BottomRight;
    const bool bottom =
        position == CrossPromotionPosition::BottomLeft || position == CrossPromotionPosition::BottomRight;
    // With both shares at 0.2, BottomRight gives 0.8 of the layout width and 0.8 of its height.
    button->transform.SetLocalPosition(
        {right ? UIRoot::kLayoutWidth - w : 0.0f, bottom ? UIRoot::kLayoutHeight - h : 0.0f});
    button->Children().front()->transform.SetLocalPosition({w * 0.5f, h * 0.5f});
}

void PromotionManager::Click() {
    platform_->urlOpener->OpenUrl(CrossPromotionUrl);
    if (AnalyticsManager::instance) AnalyticsManager::instance->LogGameEvent("click_cross_promotion");
}

}  // namespace fw
