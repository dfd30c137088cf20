/*
 * Formats events as JSON lines and appends them to a file from a background thread. The two
 * services turn their records into name and value fields and pass them to a shared writer, which
 * numbers and queues each line under its mutex and wakes the thread. The thread takes the whole
 * queue at once and writes it with the mutex released. Flush and the thread meet through two
 * counters, lines queued and lines handled. Completion callbacks bypass the writer and run on each
 * service's own worker.
 */
#include "services/sandbox/analytics_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"

namespace fw {

namespace {

std::string IsoTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    int millis = static_cast<int>(ms % 1000);
    // Division truncates toward zero, so a time before 1970 leaves a negative remainder. For -1
    // ms, seconds is 0 and millis is -1; the correction gives second -1 and 999, which prints as
    // 1969-12-31T23:59:59.999Z.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    std::tm utc{};
    // gmtime_r fills the local struct, so threads do not share the static buffer that gmtime uses.
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

// The type tag is chosen from the alternative the variant holds, so tag and value cannot disagree.
// The ordered JSON type keeps the members in the order they are assigned here.
nlohmann::ordered_json Field(const AnalyticsField& f) {
    nlohmann::ordered_json j;
    j["name"] = f.name;
    std::visit(
        [&j](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                j["type"] = "string";
            else if constexpr (std::is_same_v<T, std::int64_t>)
                j["type"] = "int";
            else if constexpr (std::is_same_v<T, double>)
                j["type"] = "double";
            else
                j["type"] = "bool";
            j["value"] = v;
        },
        f.value);
    return j;
}

}  // namespace

std::string FormatAnalyticsLine(std::chrono::system_clock::time_point time, std::string_view run, std::uint64_t seq,
                                std::string_view source, std::string_view event,
                                std::span<const AnalyticsField> params) {
    nlohmann::ordered_json line;
    line["ts"] = IsoTime(time);
    line["run"] = run;
    line["seq"] = seq;
    line["source"] = source;
    line["event"] = event;
    line["params"] = nlohmann::ordered_json::array();
    for (const AnalyticsField& f : params) line["params"].push_back(Field(f));
    // Indent -1 keeps the record on one line, and line breaks inside texts are escaped, so one
    // line of the file is one event. The default error handler would throw on bad UTF-8.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {
std::string NewRunId() {
    std::random_device device;
    const std::uint64_t id = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    // Sixteen hexadecimal digits and the terminating zero; the format pads small numbers with
    // leading zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(id));
    return text;
}
}  // namespace

// The thread starts inside the initializer list and uses the mutex, queue and counters at once.
// Members are built in declaration order, so thread_ must stay the last one declared.
AnalyticsFileWriter::AnalyticsFileWriter(std::string path)
    : path_(std::move(path)), run_(NewRunId()), thread_([this] { Run(); }) {}

AnalyticsFileWriter::~AnalyticsFileWriter() {
    {
        // Setting the flag under the mutex keeps it from slipping in between the thread's check of
        // its condition and its sleep, where the wake-up would be lost.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void AnalyticsFileWriter::Append(std::string_view source, std::string_view event,
                                 std::span<const AnalyticsField> params) {
    // The time is taken before the lock, so when two threads race, the line with the higher seq
    // can carry the slightly earlier ts. Only seq gives the order in the file.
    const auto now = std::chrono::system_clock::now();
    {
        std::lock_guard lock(mutex_);
        // Numbering and queueing share one lock, so seq order is queue order. The fields become
        // text here, so `params` need only live until this call returns.
        lines_.push_back(FormatAnalyticsLine(now, run_, ++seq_, source, event, params));
    }
    wake_.notify_all();
}

void AnalyticsFileWriter::Flush() {
    std::unique_lock lock(mutex_);
    // The target is fixed on entry, so lines appended later do not prolong the wait. With seq_ at
    // 7 and written_ at 5, it returns once written_ reaches 7. Dropped lines count too, so a
    // failed file does not block it.
    const std::uint64_t target = seq_;
    drained_.wait(lock, [&] { return written_ >= target; });
}

void AnalyticsFileWriter::Run() {
    std::FILE* file = nullptr;
    bool reported = false;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !lines_.empty(); });
        // Stopping alone does not end the loop: the queue must be empty as well, which is how the
        // last lines get written before the destructor's join returns.
        if (lines_.empty() && stopping_) break;
        std::deque<std::string> batch;
        // The swap empties the shared queue in one step, so Append can go on filling it while this
        // batch is written without the lock.
        batch.swap(lines_);
        lock.unlock();

        // With no path the lines go nowhere (a run without a data folder).
        if (!file && !reported && !path_.empty()) file = std::fopen(path_.c_str(), "a");
        // After a failure `file` stays null and `reported` prevents another open, so later batches
        // pass through only to be counted.
        bool ok = file != nullptr || path_.empty();
        for (const std::string& line : batch) {
            if (!ok || !file) break;
            ok = std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF;
        }
        // fwrite may only fill the buffer, so a full disk can first show up at this flush.
        if (ok && file) ok = std::fflush(file) == 0;
        if (!ok && !reported) {
            // Said once, by the main thread (the log is its); the lines that failed are lost.
            reported = true;
            const std::string message = "Cannot write analytics to " + path_ + ": " + std::strerror(errno);
            engine::MainThreadQueue::Post([message] { engine::Log::Error(message); });
            if (file) std::fclose(file);
            file = nullptr;
        }

        lock.lock();
        // The whole batch counts, written or not, and under the lock, so that a waiting Flush sees
        // the new total.
        written_ += batch.size();
        drained_.notify_all();
    }
    lock.unlock();
    if (file) std::fclose(file);
}

FileAnalytics::FileAnalytics(std::shared_ptr<AnalyticsFileWriter> writer) : writer_(std::move(writer)) {}
FileAnalytics::~FileAnalytics() = default;

void FileAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    worker_.Post(0.0, [done = std::move(done)] {
        if (done) done(DependencyStatus::Available);
    });
}

void FileAnalytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    std::vector<AnalyticsField> fields;
    fields.reserve(parameters.size());
    for (const AnalyticsParameter& p : parameters)
        fields.push_back({p.name, std::visit([](const auto& v) { return AnalyticsValue(v); }, p.value)});
    writer_->Append("analytics", name, fields);
}

FileRevenueAnalytics::FileRevenueAnalytics(std::shared_ptr<AnalyticsFileWriter> writer, bool online)
    : writer_(std::move(writer)), online_(online) {}
FileRevenueAnalytics::~FileRevenueAnalytics() = default;

void FileRevenueAnalytics::PreInitialize(const std::string& appKey) {
    // A span over one local field is enough, because Append formats it before returning.
    const AnalyticsField key{"app_key", appKey};
    writer_->Append("revenue", "pre_initialize", std::span(&key, 1));
}

void FileRevenueAnalytics::Initialize(const std::string& appKey, std::function<void(bool)> onAttribution) {
    const AnalyticsField key{"app_key", appKey};
    writer_->Append("revenue", "initialize", std::span(&key, 1));
    // Decided before posting, so the task carries a plain bool and does not touch this object.
    const bool attributed = online_ && !appKey.empty();
    worker_.Post(0.0, [done = std::move(onAttribution), attributed] {
        if (done) done(attributed);
    });
}

void FileRevenueAnalytics::AdImpression(const AdImpressionRecord& record) { Write("ad_impression", record); }
void FileRevenueAnalytics::AppOpenAdImpression(const AdImpressionRecord& record) {
    Write("app_open_ad_impression", record);
}

void FileRevenueAnalytics::Purchase(const PurchaseRecord& r) {
    // The casts select the integer alternative, so these values are tagged "int".
    const std::vector<AnalyticsField> fields{
        {"product_name", r.productName},
        {"product_id", r.productId},
        {"quantity", static_cast<std::int64_t>(r.quantity)},
        {"currency", r.currency},
        {"order_id", r.orderId},
        {"failure_reason", r.failureReason},
        {"pay_status", static_cast<std::int64_t>(r.payStatus)},
        {"pay_type", r.payType},
        {"pay_amount", r.payAmount},
    };
    writer_->Append("revenue", "purchase", fields);
}

void FileRevenueAnalytics::Write(std::string_view event, const AdImpressionRecord& r) {
    std::vector<AnalyticsField> fields{
        {"ad_platform", r.adPlatform},
        {"mediation_platform", r.mediationPlatform},
        {"application_id", r.applicationId},
    };
    // The ad id is left out when absent, which shifts the later fields, so a reader should find
    // them by name and not by position.
    if (r.adId) fields.push_back({"ad_id", *r.adId});
    fields.push_back({"ad_type", static_cast<std::int64_t>(r.adType)});
    fields.push_back({"ecpm", r.ecpm});
    fields.push_back({"currency_type", r.currencyType});
    fields.push_back({"rendered", r.rendered});
    writer_->Append("revenue", event, fields);
}

}  // namespace fw
