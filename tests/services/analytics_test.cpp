/*
 * Follows analytics events and ad revenue to where they end up. The first tests drive the file
 * writer alone; the ServicesTest cases fire callbacks on fake services and read what those
 * recorded; the SandboxTest cases run the sandbox services, whose answers come from worker
 * threads, so they wait for conditions before checking. Wherever the written file is read back,
 * the writer has to be gone first, because it still holds queued lines until then.
 */
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "services/ad_waterfall.h"
#include "services/analytics_manager.h"
#include "services/sandbox/analytics_file.h"
#include "services/sandbox_fixture.h"
#include "services/services_fixture.h"
#include "support/log_capture.h"

using namespace fw;
using namespace fw::test;
using nlohmann::json;

namespace {

// json::parse throws on a broken line, so lines mixed up by several threads would fail the test
// here. A missing file gives an empty list.
std::vector<json> ReadLines(const std::filesystem::path& path) {
    std::vector<json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// "name:type=value" for each parameter, in order.
std::vector<std::string> Params(const json& line) {
    std::vector<std::string> out;
    // Strings are taken without their JSON quotes and other values as JSON prints them, so the
    // integer -42 becomes "count:int=-42".
    for (const json& p : line["params"])
        out.push_back(p["name"].get<std::string>() + ":" + p["type"].get<std::string>() + "=" +
                      (p["value"].is_string() ? p["value"].get<std::string>() : p["value"].dump()));
    return out;
}

}  // namespace

TEST(AnalyticsFile, LinesAreTimeStampedNumberedTypedAndAllWrittenByTheEnd) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // file.
    const auto path =
        std::filesystem::path(::testing::TempDir()) / ("fw_analytics_lines_" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(path);
    {
        AnalyticsFileWriter writer(path.string());
        // One field for each of the four value types. The text also holds quotes, a line break and
        // the byte 0xFF, which is not valid UTF-8; the line must still parse, with U+FFFD (EF BF
        // BD) in place of that byte.
        const AnalyticsField fields[] = {{"text", std::string("a \"quoted\"\nline \xff")},
                                         {"count", std::int64_t{-42}},
                                         {"share", 0.25},
                                         {"flag", true}};
        writer.Append("analytics", "first", fields);
        // Several threads at once: every line arrives whole.
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&writer] {
                for (int i = 0; i < 100; ++i) writer.Append("analytics", "many", {});
            });
        // The threads use the writer by reference, so they must finish before the block ends and
        // destroys it.
        for (auto& t : threads) t.join();
    }  // destroyed: what was queued is written
    const auto lines = ReadLines(path);
    // One line from the first event and 4 × 100 from the threads.
    ASSERT_EQ(lines.size(), 401u);
    EXPECT_EQ(lines[0]["event"], "first");
    EXPECT_EQ(lines[0]["source"], "analytics");
    // "first" was queued before any thread started, so it must be the first line and carry number
    // 1.
    EXPECT_EQ(lines[0]["seq"], 1);
    EXPECT_EQ(lines[0]["run"].get<std::string>().size(), 16u);
    EXPECT_EQ(lines[0]["run"], lines[400]["run"]);
    EXPECT_EQ(Params(lines[0]), (std::vector<std::string>{"text:string=a \"quoted\"\nline \xef\xbf\xbd",
                                                          "count:int=-42", "share:double=0.25", "flag:bool=true"}));
    const std::string ts = lines[0]["ts"];
    // 24 characters fit the form YYYY-MM-DDTHH:MM:SS.mmmZ.
    EXPECT_EQ(ts.size(), 24u);
    EXPECT_EQ(ts[10], 'T');
    EXPECT_EQ(ts.back(), 'Z');
    std::set<int> seqs;
    // The set drops repeats, so 401 entries mean that no two threads were given the same number.
    for (const json& l : lines) seqs.insert(l["seq"].get<int>());
    EXPECT_EQ(seqs.size(), 401u);
}

TEST(AnalyticsFile, AFileThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
    TestHost host;
    LogCapture log;
    {
        // The folder does not exist, so the file cannot be opened.
        AnalyticsFileWriter writer((std::filesystem::path(::testing::TempDir()) / "no/such/dir/a.jsonl").string());
        writer.Append("analytics", "lost", {});
        // Flushing after each event forces two separate attempts to write, and only the first may
        // be reported.
        writer.Flush();
        writer.Append("analytics", "lost too", {});
        writer.Flush();
    }
    host.Step();
    int reports = 0;
    for (const auto& l : log.lines) reports += l.find("Cannot write analytics to") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(ServicesTest, AdRevenueGoesToBothServicesWithThePartsFields) {
    Start();
    // A primary rewarded ad watched to the end.
    ASSERT_TRUE(Bridge().ShowRewarded(2, {}, {}));
    auto ad = fakes.ads->Latest(Unit(AdFormat::Rewarded, 2));
    ad->FirePaid(30000);
    ad->FireClosed();
    host.Step(2);
    ASSERT_EQ(fakes.analytics->Count("ad_impression"), 1);
    const RecordedEvent& e = fakes.analytics->events.back();
    ASSERT_EQ(e.params.size(), 5u);
    // The parameters are compared by position, so their order is part of what is checked.
    const char* names[] = {"valuemicros", "currency", "precision", "adunitid", "network"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(e.params[i].name, names[i]);
    EXPECT_EQ(std::get<std::int64_t>(e.params[0].value), 30000);
    EXPECT_EQ(std::get<std::string>(e.params[2].value), "PRECISE");
    EXPECT_EQ(std::get<std::string>(e.params[3].value), Unit(AdFormat::Rewarded, 2));
    EXPECT_EQ(std::get<std::string>(e.params[4].value), "FakeAdapter");
    ASSERT_EQ(fakes.revenue->impressions.size(), 1u);
    const AdImpressionRecord& r = fakes.revenue->impressions[0];
    EXPECT_EQ(r.adPlatform, "admob");
    EXPECT_EQ(r.mediationPlatform, "admob");
    EXPECT_EQ(r.adId, Unit(AdFormat::Rewarded, 2));
    EXPECT_EQ(r.adType, 1);
    // 30000 micros are 0.03 of a currency unit for one impression, which makes 30.0 for a
    // thousand.
    EXPECT_DOUBLE_EQ(r.ecpm, 30.0);
    EXPECT_EQ(r.applicationId, ServicesSettings{}.revenueAppKey);

    // Mediation impressions: six parameters, the record's ad id and type from the format.
    LogCapture log;
    struct Case {
        const char* adUnit;
        const char* adId;
        int adType;
    };
    // The format picks both the ad id and the type number. Offerwall stands for a format with no
    // match: no id, and type 0.
    for (const Case c : {Case{"Banner", "GameBanner", 5}, Case{"Interstitial", "GameInter", 3},
                         Case{"RewardedVideo", "GameRewarded", 1}, Case{"Offerwall", nullptr, 0}}) {
        MediationImpression imp{"net", c.adUnit, "unit name", 0.002, std::string("{\"adUnit\":\"") + c.adUnit + "\"}"};
        fakes.mediation->FireImpression(imp);
        host.Step();
        const RecordedEvent& m = fakes.analytics->events.back();
        ASSERT_EQ(m.params.size(), 6u);
        EXPECT_EQ(std::get<std::string>(m.params[0].value), "Iron");
        EXPECT_EQ(std::get<std::string>(m.params[1].value), "net");
        EXPECT_EQ(std::get<std::string>(m.params[2].value), "unit name");
        EXPECT_EQ(std::get<std::string>(m.params[3].value), imp.allData);
        EXPECT_DOUBLE_EQ(std::get<double>(m.params[4].value), 0.002);
        EXPECT_EQ(std::get<std::string>(m.params[5].value), "USD");
        const AdImpressionRecord& rec = fakes.revenue->impressions.back();
        EXPECT_EQ(rec.adPlatform, "is");
        EXPECT_EQ(rec.mediationPlatform, "ironsource");
        // "(none)" stands in for a missing id on both sides, so the null `adId` of the Offerwall
        // case is never compared as a string.
        EXPECT_EQ(rec.adId.value_or("(none)"), c.adId ? c.adId : "(none)") << c.adUnit;
        EXPECT_EQ(rec.adType, c.adType);
        // Here the revenue is in whole units, not micros: 0.002 × 1000 = 2.0.
        EXPECT_DOUBLE_EQ(rec.ecpm, 2.0);
    }
    EXPECT_TRUE(log.Contains("[MediationSample] Received ImpressionDataReadyEvent ToString(): "));
    EXPECT_TRUE(log.Contains("[MediationSample] Received ImpressionDataReadyEvent allData: {\"adUnit\":\"Banner\"}"));
}

TEST_F(ServicesTest, StartUpSendsAppOpenRunsConsentAndStartsRevenueAnalytics) {
    // Set before Start, because the consent check runs as part of starting up.
    fakes.consent->required = true;
    LogCapture log;
    Start();
    host.Step(2);
    EXPECT_EQ(fakes.analytics->events.front().name, "app_open");
    EXPECT_TRUE(log.Contains("GDPR require"));
    EXPECT_TRUE(Bridge().isHaveGDPR);
    EXPECT_TRUE(fakes.revenue->initialized);
    EXPECT_TRUE(log.Contains("Attribution succeed"));
    EXPECT_TRUE(
        log.Contains("[MediationSample] Received SdkInitializationCompletedEvent with Config: fake configuration"));
    // An event sent by name through the bridge and one sent by the manager's own method must both
    // reach the same service.
    Bridge().LogEvent("player_rate_game");
    AnalyticsManager::instance->LogPlayCampaign();
    EXPECT_EQ(fakes.analytics->events.back().name, "play_campaign");
    EXPECT_EQ(fakes.analytics->Count("player_rate_game"), 1);
}

TEST_F(ServicesTest, UnavailableAnalyticsStopsAfterNamingTheStatus) {
    // The status has to be in place before Start, which checks it; the missing "Fetching data..."
    // line then shows that start-up went no further.
    fakes.analytics->status = DependencyStatus::UnavailableMissing;
    LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("UnavailableMissing"));
    EXPECT_FALSE(log.Contains("Fetching data..."));
    EXPECT_EQ(fakes.analytics->Count("app_open"), 0);
}

TEST_F(SandboxTest, TheSandboxWritesAnalyticsJsonLinesInTheDataFolder) {
    LogCapture log;
    Start();
    ASSERT_TRUE(Until([&] { return AllRewardedReady(); }));
    // The revenue service starts once the consent answers have come back, each from a worker
    // thread, so on a busy machine it may start after the ads are ready.
    ASSERT_TRUE(Until([&] { return log.Contains("Attribution succeed"); }));
    // The app-open event waits for the analytics check, which answers from its own worker thread.
    ASSERT_TRUE(Until([&] {
        return AnalyticsManager::instance &&
               AnalyticsManager::instance->dependencyStatus == DependencyStatus::Available;
    }));
    bool paid = false;
    ASSERT_NE(ShowRewardedWaterfall([&] { paid = true; }), AdSource::None);
    host.StepSeconds(1.2f);
    TestAdScreen::instance->CloseFullScreen();
    // The reward arrives through a callback, so the test waits for it before tearing the services
    // down.
    ASSERT_TRUE(Until([&] { return paid; }));
    // The services go; the writer puts down what it still holds.
    engine::World::Clear();
    const auto lines = ReadLines(dir / "analytics.jsonl");
    std::vector<std::string> events;
    // The source goes in front of the name because both services write an event called
    // ad_impression.
    for (const json& l : lines) events.push_back(l["source"].get<std::string>() + "/" + l["event"].get<std::string>());
    // Looks only for presence, not order, as the events come from services that answer on
    // different threads.
    auto has = [&](const std::string& e) { return std::find(events.begin(), events.end(), e) != events.end(); };
    EXPECT_TRUE(has("analytics/app_open"));
    EXPECT_TRUE(has("analytics/ad_reward_admob_show"));
    EXPECT_TRUE(has("analytics/ad_impression"));
    EXPECT_TRUE(has("revenue/ad_impression"));
    EXPECT_TRUE(has("revenue/initialize"));
}

TEST_F(SandboxTest, RateAndShareOpenTheStorePageAndOnlyWebAddressesOpen) {
    LogCapture log;
    Start(/*offline=*/false, /*scripted=*/true);
    host.Step();
    Bridge().RateGame();
    EXPECT_TRUE(log.Contains("Open URL: " + ServicesSettings{}.storePageUrl));
    // The addresses fail in different ways: another scheme, no host, a space, text before the
    // scheme, and a line break.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https://a b", "-x https://e.com",
                            "https://e.com/\nOpen URL: https://forged"}) {
        // Emptied on each pass, so the single line expected below belongs to this address and
        // leaves no room for an "Open URL" line.
        log.lines.clear();
        Bridge().url = bad;
        Bridge().ShareGame();
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind("Error: Not opening '", 0), 0u) << bad;
        EXPECT_TRUE(log.Contains("only http and https addresses are opened")) << bad;
        EXPECT_EQ(log.lines[0].find('\n'), std::string::npos) << "a bad address cannot forge log lines";
    }
}
