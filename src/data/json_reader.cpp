#include "data/json_reader.h"

#include <exception>
#include <utility>
#include <vector>

namespace fw {

namespace {

using nlohmann::json;

// Builds the document as the library's own parser would, keeping the path of the value being
// read so that a failure can say where it happened.
class PathTrackingBuilder final : public nlohmann::json_sax<json> {
public:
    json root;
    std::string errorPath;
    std::string errorProblem;

    bool null() override { return Add(json(nullptr)) != nullptr; }
    bool boolean(bool v) override { return Add(json(v)) != nullptr; }
    bool number_integer(number_integer_t v) override { return Add(json(v)) != nullptr; }
    bool number_unsigned(number_unsigned_t v) override { return Add(json(v)) != nullptr; }
    bool number_float(number_float_t v, const string_t&) override { return Add(json(v)) != nullptr; }
    bool string(string_t& v) override { return Add(json(std::move(v))) != nullptr; }
    bool binary(binary_t& v) override { return Add(json::binary(std::move(v))) != nullptr; }

    bool start_object(std::size_t) override { return Open(json::object()); }
    bool key(string_t& k) override {
        key_ = std::move(k);
        haveKey_ = true;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        errorPath = ChildPath();
        errorProblem = ex.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        if (auto close = errorProblem.find("] ");
            errorProblem.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            errorProblem = errorProblem.substr(close + 2);
        // The reader quotes what it last read, which can be a whole unterminated string.
        constexpr std::size_t kLimit = 200;
        if (errorProblem.size() > kLimit) errorProblem = errorProblem.substr(0, kLimit) + "...";
        return false;
    }

private:
    struct Frame {
        json* value;
        std::string path;
    };

    // Where the next value goes: the key just read in an object (the object itself while its
    // next key is awaited), the next index in an array.
    std::string ChildPath() const {
        if (stack_.empty()) return "";
        const Frame& top = stack_.back();
        if (top.value->is_array()) return top.path + "/" + std::to_string(top.value->size());
        return haveKey_ ? top.path + "/" + Segment(key_) : top.path;
    }

    // A key as a path segment on one log line: control bytes escaped, a long key cut.
    static std::string Segment(std::string_view key) {
        constexpr std::size_t kLimit = 64;
        std::string out;
        for (const char c : key.substr(0, kLimit)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) {
                static constexpr char kHex[] = "0123456789ABCDEF";
                out += "\\x";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
            } else {
                out += c;
            }
        }
        if (key.size() > kLimit) out += "...";
        return out;
    }

    json* Add(json&& value) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        json& top = *stack_.back().value;
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        json& slot = top[key_];
        slot = std::move(value);
        haveKey_ = false;
        return &slot;
    }

    bool Open(json&& container) {
        std::string path = ChildPath();
        if (stack_.size() >= JsonReader::MaxDepth) {
            errorPath = std::move(path);
            errorProblem = "nested deeper than " + std::to_string(JsonReader::MaxDepth) + " levels";
            return false;
        }
        json* added = Add(std::move(container));
        stack_.push_back({added, std::move(path)});
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    std::vector<Frame> stack_;
    std::string key_;
    bool haveKey_ = false;  // key_ names the value being read, not the one before it
};

}  // namespace

bool JsonReader::Parse(std::string_view text, json& out, std::string& path, std::string& problem) {
    PathTrackingBuilder builder;
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // The library reports through parse_error; anything else (memory) still gets a place.
        builder.errorProblem = e.what();
    }
    if (!ok) {
        path = builder.errorPath;
        problem = builder.errorProblem.empty() ? "not valid JSON" : builder.errorProblem;
        return false;
    }
    out = std::move(builder.root);
    return true;
}

}  // namespace fw
