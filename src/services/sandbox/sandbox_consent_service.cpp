/*
 * Imitates a consent service: it answers from two flags fixed at construction and, where consent
 * is required, puts a form on TestAdScreen. Forms open and close on the main thread, and the
 * answer is then posted to the worker, so callers hear back there in each case.
 */
#include "services/sandbox/sandbox_consent_service.h"

#include "services/sandbox/sandbox_worker.h"
#include "services/sandbox/test_ad_screen.h"

namespace fw {

struct SandboxConsentService::Core {
    bool required = false;
    bool online = true;
    double formSeconds = 3.0;
    int panelId = 0;       // main thread only
    SandboxWorker worker;  // last: it stops before the rest goes
};

SandboxConsentService::SandboxConsentService(const ServicesSettings& settings, bool online)
    : core_(std::make_shared<Core>()) {
    core_->required = settings.consentRequired;
    core_->online = online;
    // The form borrows the interstitial's duration; it has no setting of its own.
    core_->formSeconds = settings.interstitialSeconds;
}

SandboxConsentService::~SandboxConsentService() {
    if (TestAdScreen::instance) TestAdScreen::instance->Dismiss(core_->panelId);
}

void SandboxConsentService::Update(const ConsentRequest&, Done done) {
    std::optional<ConsentError> error;
    if (!core_->online) error = ConsentError{2, "No internet connection"};
    core_->worker.Post(0.0, [done = std::move(done), error] {
        if (done) done(error);
    });
}

// Comes straight from the settings: accepting a form does not change it, so a required form opens
// again at the next request.
bool SandboxConsentService::PrivacyOptionsRequired() const { return core_->required; }

void SandboxConsentService::LoadAndShowConsentFormIfRequired(Done closed) {
    if (!core_->required) {
        core_->worker.Post(0.0, [closed = std::move(closed)] {
            if (closed) closed(std::nullopt);
        });
        return;
    }
    ShowForm("Test consent form", std::move(closed));
}

// Unlike the consent form, which counts as done when not required, asking for this one then is an
// error.
void SandboxConsentService::ShowPrivacyOptionsForm(Done dismissed) {
    if (!core_->required) {
        core_->worker.Post(0.0, [dismissed = std::move(dismissed)] {
            if (dismissed) dismissed(ConsentError{3, "Privacy options are not required here"});
        });
        return;
    }
    ShowForm("Test privacy options", std::move(dismissed));
}

void SandboxConsentService::ShowForm(const char* title, Done done) {
    TestAdContent content;
    content.title = title;
    content.kind = "Privacy consent";
    content.detail = "Sandbox form: nothing is collected or shared";
    content.seconds = core_->formSeconds;
    content.buttonCaption = "Accept";
    std::weak_ptr<Core> weak = core_;
    TestAdEvents events;
    // Takes a copy of done, since the refused path below still needs the original.
    events.onClosed = [weak, done] {
        auto core = weak.lock();
        if (!core) return;
        core->panelId = 0;
        core->worker.Post(0.0, [done] {
            if (done) done(std::nullopt);
        });
    };
    core_->panelId = TestAdScreen::Get().ShowFullScreen(content, std::move(events));
    // An id of 0 means that no panel opened, so onClosed cannot be relied on and the error is sent
    // from here.
    if (core_->panelId == 0)
        core_->worker.Post(0.0, [done = std::move(done)] {
            if (done) done(ConsentError{4, "Another form is on screen"});
        });
}

}  // namespace fw
