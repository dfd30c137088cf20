/*
 * Checks how rewarded ads settle: a primary ad pays only when its paid event comes before its
 * close, a mediation ad pays on the close alone, and repeated or simultaneous events still grant
 * once. The tests show an ad through the bridges, fire the network's events on the fakes by hand,
 * often from several threads, and then step the host so that callbacks queued for the main thread
 * can run. The counts are read only after those frames.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/main_thread_queue.h"
#include "services/ad_waterfall.h"
#include "services/services_fixture.h"

using namespace fw;
using namespace fw::test;

namespace {

// Counts the callbacks of one ad request and where they ran.
struct Outcome {
    // The callbacks made here hold a pointer to this object, so it must stay in place until the ad
    // has settled.
    int completed = 0, failed = 0;
    bool offMainThread = false;
    AdCallback Completed() {
        return [this] {
            // Only ever switched on, so one run on a wrong thread stays visible after later
            // correct ones.
            offMainThread |= !engine::MainThreadQueue::IsMainThread();
            ++completed;
        };
    }
    AdCallback Failed() {
        return [this] {
            offMainThread |= !engine::MainThreadQueue::IsMainThread();
            ++failed;
        };
    }
};

class Rewarded : public ServicesTest {
protected:
    // Returns the fake behind the ad just shown. The shared pointer keeps it usable after the
    // bridge has let go of it, which the tests with late or repeated events need. It uses EXPECT
    // because ASSERT works only in functions returning void.
    std::shared_ptr<FakeAd> ShowPrimary(int tier, Outcome& o, bool withFailed = true) {
        EXPECT_TRUE(Bridge().ShowRewarded(tier, o.Completed(), withFailed ? o.Failed() : AdCallback{}));
        return fakes.ads->Latest(Unit(AdFormat::Rewarded, tier));
    }
};

}  // namespace

TEST_F(Rewarded, APrimaryAdClosedBeforeItsPaidValueRunsOnFailedAndOneWatchedToTheEndPays) {
    Start();
    struct Case {
        bool paid;
        bool withFailed;
        int completed, failed;
    };
    // Unpaid with a failure callback gives one failure, unpaid without one gives no call at all,
    // and paid gives one completion and no failure.
    for (const Case c : {Case{false, true, 0, 1}, Case{false, false, 0, 0}, Case{true, true, 1, 0}}) {
        Outcome o;
        auto ad = ShowPrimary(AdTier::High, o, c.withFailed);
        if (c.paid) ad->FirePaid();
        ad->FireClosed();
        host.Step(3);
        EXPECT_EQ(o.completed, c.completed) << c.paid << c.withFailed;
        EXPECT_EQ(o.failed, c.failed) << c.paid << c.withFailed;
        // Every tier is loaded again after a close, and the mediation network too.
        EXPECT_TRUE(ad->Destroyed());
        // The next case shows the High tier again, so it depends on this reload.
        EXPECT_TRUE(Bridge().canShowRewardHigh());
    }
}

TEST_F(Rewarded, APaidValueAfterTheCloseComesTooLate) {
    Start();
    Outcome o;
    auto ad = ShowPrimary(AdTier::Medium, o);
    ad->FireClosed();
    host.Step();
    ad->FirePaid();  // the ad is gone: its listener was dropped with it
    host.Step(2);
    EXPECT_EQ(o.completed, 0);
    EXPECT_EQ(o.failed, 1);
}

TEST_F(Rewarded, AClosedMediationAdAlwaysCompletes) {
    Start();
    const int loadsBefore = fakes.mediation->rewardedLoads;
    const std::size_t primaryLoadsBefore = fakes.ads->requests.size();
    Outcome o;
    ASSERT_TRUE(Mediation().ShowRewardMediation(o.Completed(), o.Failed()));
    fakes.mediation->FireRewardedClosed();  // closed at once, never rewarded
    host.Step(2);
    EXPECT_EQ(o.completed, 1);
    EXPECT_EQ(o.failed, 0);
    EXPECT_GT(fakes.mediation->rewardedLoads, loadsBefore);
    // Three new requests, one for each primary tier, although the ad that closed was the mediation
    // network's.
    EXPECT_EQ(fakes.ads->requests.size(), primaryLoadsBefore + 3) << "both networks reload their rewarded ads";
}

TEST_F(Rewarded, AShowThatFailsClosesUnpaid) {
    Start();
    Outcome o;
    auto ad = ShowPrimary(AdTier::High, o);
    // No close event follows, so the failure alone has to end the request and run the failure
    // callback.
    ad->FireShowFailed();
    host.Step(2);
    EXPECT_EQ(o.failed, 1);
    EXPECT_EQ(o.completed, 0);
}

TEST_F(Rewarded, ACompletionDeliveredTwiceOrFromTwoThreadsGrantsOnce) {
    Start();
    // Many rounds give the threads a chance to interleave differently, and round % 3 moves through
    // the tiers: round 5 uses tier 2.
    for (int round = 0; round < 20; ++round) {
        Outcome o;
        auto ad = ShowPrimary(round % 3, o);
        // The network repeats itself, from two threads at the same moment.
        std::atomic<bool> go{false};
        // Both threads spin on go so that they start together. Each fires a paid event before its
        // own first close, so whichever close comes first overall already has a paid event ahead
        // of it, and completion is the one right outcome in every interleaving.
        auto deliver = [&] {
            while (!go) std::this_thread::yield();
            ad->FirePaid();
            ad->FireClosed();
            ad->FirePaid();
            ad->FireClosed();
        };
        std::thread a(deliver), b(deliver);
        go = true;
        // Joined before the frames run, so everything has been delivered by the time the counts
        // are read and no thread outlives the locals it refers to.
        a.join();
        b.join();
        host.Step(3);
        EXPECT_EQ(o.completed, 1) << round;
        EXPECT_EQ(o.failed, 0) << round;
        EXPECT_FALSE(o.offMainThread);

        // The same for the mediation network's close.
        Outcome m;
        ASSERT_TRUE(Mediation().ShowRewardMediation(m.Completed(), m.Failed()));
        // Both earlier threads have ended, so the flag can be lowered and used again for the next
        // pair.
        go = false;
        auto close = [&] {
            while (!go) std::this_thread::yield();
            fakes.mediation->FireRewardedClosed();
            fakes.mediation->FireRewardedClosed();
        };
        std::thread c(close), d(close);
        go = true;
        c.join();
        d.join();
        host.Step(3);
        EXPECT_EQ(m.completed, 1) << round;
        EXPECT_EQ(m.failed, 0) << round;
    }
    // Granting once means once in the analytics too.
    EXPECT_EQ(fakes.analytics->Count("ad_impression"), 20);
}

TEST_F(ServicesTest, CallbacksPostedFromManyThreadsAtOnceRunOnlyOnTheMainThread) {
    fakes.platform->settings.units.banner = {"b0", "b1", "b2"};
    Start();
    LateInTheGame();
    OrvaneBridge::SetTimeShowAds(0.0f);
    // One interstitial and one rewarded ad on screen, three banners earning.
    int closes = 0, rewards = 0;
    std::thread::id ranOn;
    ASSERT_TRUE(Bridge().ShowInterstitial(2, [&] {
        ++closes;
        ranOn = std::this_thread::get_id();
    }));
    ASSERT_TRUE(Bridge().ShowRewarded(1, [&] { ++rewards; }, {}));
    std::vector<std::shared_ptr<FakeAd>> ads = {fakes.ads->Latest(Unit(AdFormat::Interstitial, 2)),
                                                fakes.ads->Latest(Unit(AdFormat::Rewarded, 1)), fakes.ads->Latest("b0"),
                                                fakes.ads->Latest("b1"), fakes.ads->Latest("b2")};
    const std::size_t eventsBefore = fakes.analytics->events.size();

    constexpr int kThreads = 8;
    // A starting gate: each thread counts itself in and spins until all eight are there, so the
    // reports begin together.
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            --waiting;
            while (waiting > 0) std::this_thread::yield();
            for (int i = 0; i < 50; ++i) {
                // Thread t starts at ad t % 5 and moves on by one each time, so any five turns in
                // a row reach all five ads. By i = 5, its first close of the rewarded ad, a thread
                // has already paid that ad, which is why exactly one reward is due.
                ads[(t + i) % ads.size()]->FirePaid(10);
                // Comes at i = 0, 10, 20, 30 and 40, so eight threads close the interstitial 40
                // times and its callback may still run only once.
                if (i % 10 == 0) ads[0]->FireClosed();
                if (i % 10 == 5) ads[1]->FireClosed();
            }
        });
    // The main thread keeps running frames while the reports pour in.
    while (waiting > 0 || engine::MainThreadQueue::PendingCount() > 0) host.Step();
    // The queue can be empty for a moment while threads are still reporting, so the loop above may
    // end early. The join and the frames after it pick up the rest.
    for (auto& t : threads) t.join();
    host.Step(3);

    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // The banners' impressions are all recorded, each on the main thread (the fake is not
    // thread-safe: a write from another thread would be a race the sanitizer build reports).
    EXPECT_GE(fakes.analytics->events.size() - eventsBefore, 3u);
}

TEST_F(ServicesTest, AGameCallbackOffTheMainThreadStopsTheProgram) {
    // This style runs the test again in a fresh child process, which matters because forking a
    // process that already has threads is unreliable.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AdCallback callback = [] {};
    // The thread is started inside the statement so that it lives and dies in the child. The
    // expected message begins with the label given to RunAdCallback.
    EXPECT_DEATH(
        {
            std::thread t([&] { RunAdCallback(callback, "A test callback"); });
            t.join();
        },
        "A test callback ran off the main thread");
}
