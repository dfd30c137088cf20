/*
 * Runs the consent step as a chain of callbacks: refresh the consent information, show the form if
 * it is required, then start revenue analytics one frame later. The platform's answers are posted
 * to the main thread queue and reach the component through a Ref, which is checked before use. A
 * failed update skips the form and joins the same last routine that a closed form starts.
 */
#include "services/gdpr_script.h"

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "services/analytics_manager.h"
#include "services/orvane_bridge.h"

namespace fw {

using engine::Log;
using engine::MainThreadQueue;
using engine::Ref;

GDPRScript::GDPRScript(std::shared_ptr<ServicePlatform> platform) : platform_(std::move(platform)) {}

void GDPRScript::ReadRequirement() {
    const bool required = platform_->consent->PrivacyOptionsRequired();
    // The value is dropped when no bridge exists; consent itself does not depend on one.
    if (OrvaneBridge::instance) OrvaneBridge::instance->isHaveGDPR = required;
}

void GDPRScript::CallGDPR() {
    ConsentRequest request{.testDeviceHashedIds = platform_->settings.consentTestDeviceIds};
    const Ref<GDPRScript> self(this);
    platform_->consent->Update(request, [self](std::optional<ConsentError> error) {
        // The Ref is resolved when the queue runs this, not when the platform answers, because the
        // component may be gone by then.
        MainThreadQueue::Post([self, error] {
            if (GDPRScript* g = self.Get()) g->OnConsentInfo(error);
        });
    });
    // Does not wait for the posted answer, so the bridge already holds the currently known
    // requirement in the meantime.
    ReadRequirement();
    Log::Info(platform_->consent->PrivacyOptionsRequired() ? "GDPR require" : "Not GDPR require");
}

void GDPRScript::OnConsentInfo(std::optional<ConsentError> error) {
    // The answer may change the requirement read before it came.
    ReadRequirement();
    if (error) {
        Log::Error("Consent information update failed: " + error->message);
        StartRoutine(InitAdsNextFrame());
        return;
    }
    const Ref<GDPRScript> self(this);
    platform_->consent->LoadAndShowConsentFormIfRequired([self](std::optional<ConsentError> formError) {
        MainThreadQueue::Post([self, formError] {
            if (GDPRScript* g = self.Get()) g->OnFormClosed(formError);
        });
    });
}

void GDPRScript::OnFormClosed(std::optional<ConsentError> error) {
    if (error) Log::Error("Consent form error: " + error->message);
    StartRoutine(InitAdsNextFrame());
}

engine::Routine GDPRScript::InitAdsNextFrame() {
    co_await engine::WaitFrames(1);
    InitADS();
}

void GDPRScript::InitADS() {
    if (AnalyticsManager* analytics = AnalyticsManager::instance) analytics->StartRevenueAnalytics();
}

void GDPRScript::LoadAndShowCmpFlow() {
    platform_->consent->ShowPrivacyOptionsForm([](std::optional<ConsentError> error) {
        if (!error) return;
        // Only the message is captured, so the logging works without this component.
        MainThreadQueue::Post(
            [message = error->message] { Log::Info("Error showing privacy options form with error: " + message); });
    });
}

}  // namespace fw
