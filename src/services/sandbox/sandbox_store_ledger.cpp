/*
 * Turns the list of orders into JSON and back, and keeps it in a file. Load reads the text and
 * hands it to Parse, which accepts the whole document or nothing; Save writes what ToJson produces
 * to a temporary file and renames it over the old one. Failures come back as false or nullopt with
 * a message in the error argument, and exceptions thrown for bad fields stay inside Parse.
 */
#include "services/sandbox/sandbox_store_ledger.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "data/json_reader.h"

namespace fw {

using nlohmann::json;

namespace {

// These words must match the ones Parse compares against, or a saved ledger could not be loaded
// again. Finished leaves the switch for the last return, so every path returns a string.
const char* StateName(StoreLedger::State s) {
    switch (s) {
        case StoreLedger::State::Pending:
            return "pending";
        case StoreLedger::State::Confirmed:
            return "confirmed";
        case StoreLedger::State::Finished:
            break;
    }
    return "finished";
}

// Thrown for the first field that breaks a rule and caught at the end of Parse, which joins it
// into a message such as "/orders/0/state: expected ...".
struct Bad {
    std::string path, problem;
};

// The type must match exactly. That suits texts and arrays, but the JSON library stores integers
// under two types, signed and unsigned, so quantity is checked separately in Parse.
const json& Key(const json& node, const std::string& path, const char* key, json::value_t type, const char* kind) {
    const auto it = node.find(key);
    if (it == node.end() || it->type() != type) throw Bad{path + "/" + key, std::string("expected ") + kind};
    return *it;
}

// Writes all of `text` to `fd`; false on failure.
bool WriteAll(int fd, const std::string& text) {
    // One write may take only part of the text, so the loop goes on from the bytes done so far. An
    // interrupted call is retried; a result of 0 counts as failure, since retrying it could loop
    // forever.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<StoreLedger> StoreLedger::Parse(std::string_view text, std::string& error) {
    // Refused before parsing, so an oversized text never reaches the JSON reader.
    if (text.size() > MaxBytes) {
        error = "/: longer than " + std::to_string(MaxBytes) + " bytes";
        return std::nullopt;
    }
    json root;
    std::string where, problem;
    if (!JsonReader::Parse(text, root, where, problem)) {
        error = (where.empty() ? std::string("/") : where) + ": " + problem;
        return std::nullopt;
    }
    try {
        if (!root.is_object()) throw Bad{"", "expected an object"};
        const json& orders = Key(root, "", "orders", json::value_t::array, "an array");
        // Filled locally and returned only when every order passes: one bad entry refuses the
        // whole ledger rather than silently losing an order.
        StoreLedger ledger;
        for (std::size_t i = 0; i < orders.size(); ++i) {
            const std::string path = "/orders/" + std::to_string(i);
            const json& o = orders[i];
            if (!o.is_object()) throw Bad{path, "expected an object"};
            Entry e;
            e.transactionId = Key(o, path, "transactionId", json::value_t::string, "a text").get<std::string>();
            if (!Receipt::IsValidId(e.transactionId)) throw Bad{path + "/transactionId", "expected a transaction id"};
            const std::string state = Key(o, path, "state", json::value_t::string, "a text").get<std::string>();
            if (state == "pending")
                e.state = State::Pending;
            else if (state == "confirmed")
                e.state = State::Confirmed;
            else if (state == "finished")
                e.state = State::Finished;
            else
                throw Bad{path + "/state", "expected \"pending\", \"confirmed\" or \"finished\""};
            const json& products = Key(o, path, "products", json::value_t::array, "an array");
            if (products.empty() || products.size() > 16) throw Bad{path + "/products", "expected 1 to 16 products"};
            for (std::size_t k = 0; k < products.size(); ++k) {
                const std::string ppath = path + "/products/" + std::to_string(k);
                const json& p = products[k];
                if (!p.is_object()) throw Bad{ppath, "expected an object"};
                const std::string id = Key(p, ppath, "productId", json::value_t::string, "a text").get<std::string>();
                const auto q = p.find("quantity");
                if (!Receipt::IsValidId(id)) throw Bad{ppath + "/productId", "expected a product id"};
                // A number with a fraction part, such as 2.0, is not an integer and is refused. An
                // unsigned value too big for int64 turns negative in the conversion and fails the
                // lower bound. The limit of 100 also makes the cast to int32 below lossless.
                if (q == p.end() || !q->is_number_integer() || q->get<std::int64_t>() < 1 ||
                    q->get<std::int64_t>() > 100)
                    throw Bad{ppath + "/quantity", "expected a whole number from 1 to 100"};
                e.products.push_back({id, static_cast<std::int32_t>(q->get<std::int64_t>())});
            }
            // Only checked to be a text; its content and signature are not examined here.
            e.receipt = Key(o, path, "receipt", json::value_t::string, "a text").get<std::string>();
            ledger.orders.push_back(std::move(e));
        }
        return ledger;
    } catch (const Bad& bad) {
        error = (bad.path.empty() ? "/" : bad.path) + ": " + bad.problem;
        return std::nullopt;
    }
}

std::string StoreLedger::ToJson() const {
    // The open orders always; of the finished ones only the latest.
    std::size_t finished = 0;
    for (const Entry& e : orders) finished += e.state == State::Finished ? 1 : 0;
    // The comparison keeps the unsigned subtraction from wrapping. With three finished orders over
    // the limit, skip is 3 and the first three finished ones in list order are left out, while
    // pending and confirmed ones between them are still written. The orders in memory stay as they
    // are.
    std::size_t skip = finished > MaxFinishedKept ? finished - MaxFinishedKept : 0;
    json list = json::array();
    for (const Entry& e : orders) {
        if (e.state == State::Finished && skip > 0) {
            --skip;
            continue;
        }
        json products = json::array();
        for (const ReceiptPurchase& p : e.products)
            products.push_back({{"productId", p.productId}, {"quantity", p.quantity}});
        list.push_back({{"transactionId", e.transactionId},
                        {"state", StateName(e.state)},
                        {"products", products},
                        {"receipt", e.receipt}});
    }
    return json{{"orders", list}}.dump(2) + "\n";
}

bool StoreLedger::Load(const std::string& path, StoreLedger& out, std::string& error) {
    std::error_code ec;
    // No file yet is a normal start, not an error: the caller gets an empty ledger and true.
    if (!std::filesystem::exists(path, ec)) {
        out = StoreLedger{};
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Parsed into a separate value, so on failure out keeps what it held before.
    auto parsed = Parse(text.str(), error);
    if (!parsed) {
        error = path + ": " + error;
        return false;
    }
    out = std::move(*parsed);
    return true;
}

bool StoreLedger::Save(const std::string& path, std::string& error) const {
    // Kept beside the target so that the rename stays within one file system and replaces the old
    // file in one step. The name is fixed, so only one Save for a path may run at a time.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot write " + temp + ": " + std::strerror(errno);
        return false;
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the final
    // name on an incomplete file.
    const bool ok = WriteAll(fd, ToJson()) && ::fsync(fd) == 0;
    // Saved at once because close may overwrite errno before the message is built.
    const int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        error = "cannot write " + temp + ": " + std::strerror(savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    // Until this succeeds the previous ledger is untouched, so each failure above leaves the old
    // record in place.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot move " + temp + " to " + path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is made durable by syncing the folder.
    const std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent folder, so "." is opened instead. Failing to open the folder
    // does not fail the save, as the new file is already in place.
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Returns the first match, or nullptr when there is none. The pointer leads into orders itself, so
// changes made through it alter the ledger; don't keep it across adding or removing entries.
StoreLedger::Entry* StoreLedger::Find(std::string_view transactionId) {
    for (Entry& e : orders)
        if (e.transactionId == transactionId) return &e;
    return nullptr;
}

}  // namespace fw
