#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "services/platform/analytics_service.h"
#include "services/platform/revenue_analytics_service.h"
#include "services/sandbox/sandbox_worker.h"

namespace fw {

/// A value written into a line of analytics.jsonl.
using AnalyticsValue = std::variant<std::string, std::int64_t, double, bool>;
struct AnalyticsField {
    std::string name;
    AnalyticsValue value;
};

/// One line of analytics.jsonl (without the line break):
/// {"ts":"2025-01-31T18:04:05.123Z","run":"9f2c41d07a3be815","seq":7,"source":"analytics",
///  "event":"ad_impression","params":[{"name":"valuemicros","type":"int","value":30000}, ...]}
/// `ts` is UTC with milliseconds; `run` names one run of the game; `seq` counts its lines from 1;
/// `type` is one of "string", "int", "double", "bool". Texts are escaped as JSON (bad UTF-8
/// becomes U+FFFD).
std::string FormatAnalyticsLine(std::chrono::system_clock::time_point time, std::string_view run, std::uint64_t seq,
                                std::string_view source, std::string_view event,
                                std::span<const AnalyticsField> params);

/// Appends lines to a file from a thread of its own, so that writing never holds up a frame.
/// Lines are written in the order they were appended and flushed after each batch; what is
/// queued when the writer is destroyed is written before it goes. A file that cannot be opened
/// or written is reported once in the log (through the main-thread queue) and its lines are
/// dropped: the game goes on. An empty path drops every line.
class AnalyticsFileWriter {
public:
    explicit AnalyticsFileWriter(std::string path);
    ~AnalyticsFileWriter();
    AnalyticsFileWriter(const AnalyticsFileWriter&) = delete;
    AnalyticsFileWriter& operator=(const AnalyticsFileWriter&) = delete;

    /// Stamps and queues one line. Thread-safe; never waits for the disk.
    void Append(std::string_view source, std::string_view event, std::span<const AnalyticsField> params);
    /// Waits until every line appended so far is in the file.
    void Flush();
    const std::string& Path() const { return path_; }
    /// The `run` of this writer's lines: 16 random hexadecimal digits.
    const std::string& Run() const { return run_; }

private:
    void Run();

    const std::string path_;
    const std::string run_;
    std::mutex mutex_;
    std::condition_variable wake_, drained_;
    std::deque<std::string> lines_;
    std::uint64_t seq_ = 0;
    std::uint64_t written_ = 0;  // lines handled (written or dropped)
    bool stopping_ = false;
    std::thread thread_;
};

/// The analytics service of the desktop build: events as "analytics" lines of analytics.jsonl.
class FileAnalytics : public AnalyticsService {
public:
    explicit FileAnalytics(std::shared_ptr<AnalyticsFileWriter> writer);
    ~FileAnalytics() override;
    /// Answers Available at once, on a thread of its own.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;

private:
    std::shared_ptr<AnalyticsFileWriter> writer_;
    SandboxWorker worker_;  // last: it stops before the rest goes
};

/// The revenue analytics service of the desktop build: records as "revenue" lines of
/// analytics.jsonl ("ad_impression", "app_open_ad_impression", "purchase"). Attribution succeeds when
/// online and fails when offline, answered on a thread of its own.
class FileRevenueAnalytics : public RevenueAnalyticsService {
public:
    FileRevenueAnalytics(std::shared_ptr<AnalyticsFileWriter> writer, bool online);
    ~FileRevenueAnalytics() override;
    void PreInitialize(const std::string& appKey) override;
    void Initialize(const std::string& appKey, std::function<void(bool)> onAttribution) override;
    void AdImpression(const AdImpressionRecord& record) override;
    void AppOpenAdImpression(const AdImpressionRecord& record) override;
    /// A "purchase" line with product_name, product_id, quantity, currency, order_id,
    /// failure_reason, pay_status, pay_type and pay_amount.
    void Purchase(const PurchaseRecord& record) override;

private:
    void Write(std::string_view event, const AdImpressionRecord& record);
    std::shared_ptr<AnalyticsFileWriter> writer_;
    bool online_;
    SandboxWorker worker_;  // last: it stops before the rest goes
};

}  // namespace fw
