/*
 * Packs a ReplayData into a compact byte string, unpacks it again, and moves such strings to and
 * from disk. The layout is a 14-byte header (magic, format, total length), the body, and a 4-byte
 * checksum over all that precedes it. Nothing in the body names its fields, so EncodeReplay and
 * the reading side, DecodeReplay with ReadBody, must go through them in the same order and with
 * the same encodings. Decoding checks the header, length, checksum and version before it reads the
 * match. The two file functions deal in raw bytes and leave the format to the others.
 */
#include "modes/replay_file.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fw {

namespace {

constexpr std::string_view kMagic = "FWREPLAY";
constexpr std::uint16_t kFormat = 1;
// Bytes before the body: magic, format, total length.
constexpr std::size_t kHeader = 8 + 2 + 4;
constexpr std::size_t kCrc = 4;
// Bounds of what a sound file holds; anything beyond is damage.
constexpr std::size_t kMaxText = 4096;
constexpr std::size_t kMaxSettings = 64;
constexpr std::size_t kMaxItems = 16;
constexpr std::size_t kMaxProfile = 256;
constexpr std::size_t kMaxRandomWords = 1024;
constexpr std::size_t kMaxInputs = 4'000'000;
constexpr std::size_t kMaxSignals = 4096;
constexpr std::size_t kMaxMoments = 4096;
constexpr std::uint8_t kMaxFrameSteps = 6;
// An input's head byte: the kind in bits 0-2, the exact-position flag, and ids below
// kSmallIds as id + 1 in the top four bits (0 there: the id follows).
constexpr std::uint8_t kExactFlag = 0x08;
// Ids 0 to 14 are stored as 1 to 15, the largest value four bits hold.
constexpr int kSmallIds = 15;

// One entry for each byte value, with its eight shift-and-xor steps worked out ahead, so Crc32
// needs a single lookup per byte. 0xEDB88320 is the usual CRC-32 polynomial in its bit-reversed
// form.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

// --- writing -----------------------------------------------------------------------------------

class Writer {
public:
    std::string out;
    void U8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
    // Low byte first whatever the machine's own order: 0x0102 in two bytes is 02 01.
    void Fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes AC
    // 02. Values below 128 take one byte.
    void Var(std::uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<std::uint8_t>(v));
    }
    // Folds the sign into the lowest bit, so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3.
    void Signed(std::int64_t v) { Var((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
    void F32(float v) { Fixed(std::bit_cast<std::uint32_t>(v), 4); }
    void Text(std::string_view s) {
        Var(s.size());
        out.append(s);
    }
};

// Pointer positions are whole pixels nearly always: then they go as small differences from the
// pointer's previous position, otherwise as the exact floats.
bool Whole(float v) { return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e9f; }

// Frames and whole-pixel positions go as differences from an earlier input. One lastX and lastY
// serve all pointers together, whatever their id, and ReadInputs has to update its own pair at the
// same points.
void WriteInputs(Writer& w, const std::vector<ReplayInput>& inputs) {
    w.Var(inputs.size());
    std::int32_t frame = 0;
    float lastX = 0.0f, lastY = 0.0f;
    for (const ReplayInput& e : inputs) {
        const bool pointer = e.kind <= ReplayInput::Kind::PointerUp;
        const bool sized = e.kind == ReplayInput::Kind::ViewSize;
        const bool exact = sized || (pointer && !(Whole(e.x) && Whole(e.y)));
        // One byte for the kind, the exact flag and a small id (the mouse, the first fingers).
        const bool smallId = e.id >= 0 && e.id < kSmallIds;
        // With kind 2 and id 0 this is 2 + (1 << 4) = 0x12, or 0x1A with the exact flag. The kind
        // must stay below 8, or it would run into the flag.
        w.U8(static_cast<std::uint8_t>(static_cast<std::uint8_t>(e.kind) | (exact ? kExactFlag : 0) |
                                       (smallId ? (e.id + 1) << 4 : 0)));
        // Inputs must be in frame order: a step back would wrap to a difference near 2^32.
        w.Var(static_cast<std::uint32_t>(e.frame - frame));
        frame = e.frame;
        if (!smallId) w.Signed(e.id);
        if (sized) {
            w.F32(e.x);
            w.F32(e.y);
            // A view size leaves lastX and lastY alone, here and in ReadInputs.
            continue;
        }
        if (!pointer) continue;
        if (exact) {
            w.F32(e.x);
            w.F32(e.y);
        } else {
            // Both sides cut the last position to a whole number in the same way, so a fraction
            // left by an exact input does no harm: after 100.5, a move to 103 is stored as 3 and
            // read back as 100 + 3.
            w.Signed(static_cast<std::int64_t>(e.x) - static_cast<std::int64_t>(lastX));
            w.Signed(static_cast<std::int64_t>(e.y) - static_cast<std::int64_t>(lastY));
        }
        lastX = e.x;
        lastY = e.y;
    }
}

// Frames run in long stretches of the same length: (length, count) pairs.
void WriteFrames(Writer& w, const std::vector<std::uint8_t>& steps) {
    // The total comes first and tells the reader when to stop: steps 1, 1, 1, 2 become 4, then (1,
    // 3) and (2, 1).
    w.Var(steps.size());
    std::size_t i = 0;
    while (i < steps.size()) {
        std::size_t j = i;
        while (j < steps.size() && steps[j] == steps[i]) ++j;
        w.U8(steps[i]);
        w.Var(j - i);
        i = j;
    }
}

// --- reading -----------------------------------------------------------------------------------

class Reader {
public:
    // Views the bytes without owning them, so they must outlive the reader. A failed read clears
    // ok for good and moves to the end, after which further reads of a byte fail too and give 0;
    // callers can therefore read several fields and test ok once.
    explicit Reader(std::string_view bytes) : in_(bytes) {}
    bool ok = true;
    // Also true after a failure, which is why ReadBody tests ok beside it.
    bool AtEnd() const { return pos_ == in_.size(); }

    std::uint8_t U8() {
        if (pos_ >= in_.size()) return Fail();
        return static_cast<std::uint8_t>(in_[pos_++]);
    }
    std::uint64_t Fixed(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(U8()) << (8 * i);
        return v;
    }
    // Takes at most ten bytes, at shifts 0 to 63; a tenth byte that still announces another is
    // refused.
    std::uint64_t Var() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = U8();
            if (!ok) return 0;
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return Fail();
    }
    // A count, refused beyond `max` or beyond what the bytes left could hold.
    std::size_t Count(std::size_t max) {
        const std::uint64_t n = Var();
        // Each counted item takes at least one byte, so a larger count must be damage; refusing it
        // here keeps a bad number from reserving huge memory. The + 1 leaves one spare, and Text
        // checks its exact length itself.
        if (n > max || n > in_.size() - pos_ + 1) return Fail();
        return static_cast<std::size_t>(n);
    }
    // Undoes Writer::Signed: 3 gives 1 ^ -1 = -2.
    std::int64_t Signed() {
        const std::uint64_t v = Var();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    std::int32_t Int32() {
        const std::int64_t v = Signed();
        if (v < INT32_MIN || v > INT32_MAX) return Fail();
        return static_cast<std::int32_t>(v);
    }
    float F32() { return std::bit_cast<float>(static_cast<std::uint32_t>(Fixed(4))); }
    float Finite() {
        const float v = F32();
        if (!std::isfinite(v)) return static_cast<float>(Fail());
        return v;
    }
    std::string Text() {
        const std::size_t n = Count(kMaxText);
        if (!ok || n > in_.size() - pos_) return Fail(), std::string();
        std::string s(in_.substr(pos_, n));
        pos_ += n;
        return s;
    }

private:
    // Marks the read as failed; the zero it returns is never used.
    int Fail() {
        ok = false;
        pos_ = in_.size();
        return 0;
    }
    std::string_view in_;
    std::size_t pos_ = 0;
};

// frames is the number of frames already read, so ReadFrames has to run first; with 600 of them
// the last valid frame is 599.
bool ReadInputs(Reader& r, std::vector<ReplayInput>& inputs, std::size_t frames) {
    const std::size_t n = r.Count(kMaxInputs);
    inputs.clear();
    inputs.reserve(r.ok ? n : 0);
    std::int64_t frame = 0;
    float lastX = 0.0f, lastY = 0.0f;
    for (std::size_t i = 0; i < n && r.ok; ++i) {
        ReplayInput e;
        const std::uint8_t head = r.U8();
        const std::uint8_t kind = head & 0x07;
        const bool exact = (head & kExactFlag) != 0;
        const int code = head >> 4;
        if (kind > static_cast<std::uint8_t>(ReplayInput::Kind::ViewSize)) return false;
        e.kind = static_cast<ReplayInput::Kind>(kind);
        frame += static_cast<std::int64_t>(r.Var());
        if (frame < 0 || static_cast<std::size_t>(frame) >= frames) return false;
        e.frame = static_cast<std::int32_t>(frame);
        // A code of 1 means id 0; a code of 0 means the full id follows.
        e.id = code ? code - 1 : r.Int32();
        if (!code && e.id >= 0 && e.id < kSmallIds) return false;  // a small id has its short form
        const bool pointer = e.kind <= ReplayInput::Kind::PointerUp;
        if (e.kind == ReplayInput::Kind::ViewSize) {
            if (!exact || e.id != 0) return false;
            e.x = r.Finite();
            e.y = r.Finite();
            if (!(e.x >= 1.0f && e.x <= 16384.0f && e.y >= 1.0f && e.y <= 16384.0f)) return false;
        } else if (e.kind == ReplayInput::Kind::WindowAway) {
            if (exact || (e.id != 0 && e.id != 1)) return false;
        } else if (!pointer) {
            if (exact || e.id <= 0 || e.id >= 512) return false;
        } else {
            if (e.id < 0 || e.id > 64) return false;
            if (exact) {
                e.x = r.Finite();
                e.y = r.Finite();
            } else {
                const std::int64_t x = static_cast<std::int64_t>(lastX) + r.Signed();
                const std::int64_t y = static_cast<std::int64_t>(lastY) + r.Signed();
                // Whole numbers up to a million convert to float exactly, since a float holds them
                // up to 2^24 without loss.
                if (x < -1'000'000 || x > 1'000'000 || y < -1'000'000 || y > 1'000'000) return false;
                e.x = static_cast<float>(x);
                e.y = static_cast<float>(y);
            }
            lastX = e.x;
            lastY = e.y;
        }
        inputs.push_back(e);
    }
    return r.ok;
}

bool ReadFrames(Reader& r, std::vector<std::uint8_t>& steps) {
    const std::uint64_t total = r.Var();
    if (!r.ok || total > MaxReplayFrames) return false;
    steps.clear();
    steps.reserve(static_cast<std::size_t>(total));
    while (r.ok && steps.size() < total) {
        const std::uint8_t k = r.U8();
        const std::uint64_t run = r.Var();
        // An empty run adds nothing and WriteFrames makes none; one past the total is damage: with
        // 8 of 10 frames read, a run of 3 is refused.
        if (!r.ok || k > kMaxFrameSteps || run == 0 || run > total - steps.size()) return false;
        steps.insert(steps.end(), static_cast<std::size_t>(run), k);
    }
    return r.ok;
}

// Continues after the game version, which DecodeReplay has taken, and appends to d, so d must come
// in empty. The loops also stop on ok, so a failure does not run through the rest of a count.
bool ReadBody(Reader& r, ReplayData& d) {
    d.scene = r.Text();
    const std::size_t settings = r.Count(kMaxSettings);
    for (std::size_t i = 0; i < settings && r.ok; ++i) {
        std::string name = r.Text();
        const std::int64_t value = r.Signed();
        d.settings.emplace_back(std::move(name), value);
    }
    const std::size_t items = r.Count(kMaxItems);
    for (std::size_t i = 0; i < items && r.ok; ++i) {
        InventoryItem it;
        it.uniqueID = r.Int32();
        const std::int32_t type = r.Int32();
        if (type != static_cast<std::int32_t>(ItemType::Outfit) && type != static_cast<std::int32_t>(ItemType::Bow) &&
            type != static_cast<std::int32_t>(ItemType::Jewel))
            return false;
        it.type = static_cast<ItemType>(type);
        it.itemID = r.Int32();
        it.level = r.Int32();
        d.loadout.push_back(it);
    }
    const std::size_t profile = r.Count(kMaxProfile);
    for (std::size_t i = 0; i < profile && r.ok; ++i) {
        ReplayProfileValue v;
        v.key = r.Text();
        const std::uint8_t kind = r.U8();
        if (kind > static_cast<std::uint8_t>(ReplayProfileValue::Kind::Text) || v.key.empty()) return false;
        v.kind = static_cast<ReplayProfileValue::Kind>(kind);
        if (v.kind == ReplayProfileValue::Kind::Int) v.i = r.Int32();
        if (v.kind == ReplayProfileValue::Kind::Float) v.f = r.F32();
        if (v.kind == ReplayProfileValue::Kind::Text) v.text = r.Text();
        d.profile.push_back(std::move(v));
    }
    d.seed = r.Fixed(8);
    const std::size_t words = r.Count(kMaxRandomWords);
    for (std::size_t i = 0; i < words && r.ok; ++i) d.randomState.push_back(r.Fixed(8));
    d.viewWidth = r.Finite();
    d.viewHeight = r.Finite();
    d.timeScale = r.Finite();
    d.fixedDeltaTime = r.Finite();
    d.stepAccumulator = std::bit_cast<double>(r.Fixed(8));
    d.clockTime = std::bit_cast<double>(r.Fixed(8));
    d.clockRealTime = std::bit_cast<double>(r.Fixed(8));
    d.clockFrames = r.Signed();
    d.clockSteps = r.Signed();
    // A year of play at most, in seconds and in frames.
    constexpr double kYear = 366.0 * 24.0 * 3600.0;
    // Written as not-in-range because these doubles come from raw bits: a NaN fails the
    // comparisons and is refused. kYear is 31,622,400 seconds, and frames and steps are allowed
    // 1000 to each of them.
    if (!(d.clockTime >= 0.0 && d.clockTime <= kYear) || !(d.clockRealTime >= 0.0 && d.clockRealTime <= kYear) ||
        d.clockFrames < 0 || d.clockFrames > static_cast<std::int64_t>(kYear * 1000.0) || d.clockSteps < 0 ||
        d.clockSteps > static_cast<std::int64_t>(kYear * 1000.0))
        return false;
    if (!r.ok || !(d.viewWidth >= 1.0f && d.viewWidth <= 16384.0f) ||
        !(d.viewHeight >= 1.0f && d.viewHeight <= 16384.0f) || !(d.timeScale >= 0.0f && d.timeScale <= 100.0f) ||
        !(d.fixedDeltaTime > 0.0f && d.fixedDeltaTime <= 1.0f) ||
        !(d.stepAccumulator >= 0.0 && d.stepAccumulator <= 1.0))
        return false;
    // Frames come before inputs, signals and moments, whose frame numbers are checked against
    // their count.
    if (!ReadFrames(r, d.frameSteps)) return false;
    if (!ReadInputs(r, d.inputs, d.frameSteps.size())) return false;
    const std::size_t signals = r.Count(kMaxSignals);
    std::int64_t frame = 0;
    for (std::size_t i = 0; i < signals && r.ok; ++i) {
        frame += static_cast<std::int64_t>(r.Var());
        if (static_cast<std::size_t>(frame) >= d.frameSteps.size()) return false;
        const std::int32_t value = r.Int32();
        const std::uint8_t when = r.U8();
        if (when > static_cast<std::uint8_t>(ReplaySignal::When::Inside)) return false;
        d.signals.push_back({static_cast<std::int32_t>(frame), value, static_cast<ReplaySignal::When>(when)});
    }
    const std::size_t moments = r.Count(kMaxMoments);
    for (std::size_t i = 0; i < moments && r.ok; ++i) {
        ReplayMoment m;
        // Moments carry their frame whole, not as a difference, so they need no order.
        m.frame = r.Int32();
        m.x = r.Finite();
        m.y = r.Finite();
        if (m.frame < 0 || static_cast<std::size_t>(m.frame) >= d.frameSteps.size()) return false;
        d.moments.push_back(m);
    }
    d.digest = r.Fixed(8);
    d.recordedAt = r.Signed();
    d.title = r.Text();
    // Bytes left over mean the two sides disagree about the layout, so they are refused like
    // missing ones.
    return r.ok && r.AtEnd() && !d.scene.empty();
}

}  // namespace

// The table is built on the first call and then shared. The text 123456789 gives 0xCBF43926, the
// standard check value for CRC-32.
std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string EncodeReplay(const ReplayData& d) {
    Writer w;
    w.out.append(kMagic);
    w.Fixed(kFormat, 2);
    w.Fixed(0, 4);  // the length, filled in below
    // First in the body, so DecodeReplay can refuse another version before it reads anything that
    // version may store differently.
    w.Text(d.gameVersion);
    w.Text(d.scene);
    w.Var(d.settings.size());
    for (const auto& [name, value] : d.settings) {
        w.Text(name);
        w.Signed(value);
    }
    w.Var(d.loadout.size());
    for (const InventoryItem& it : d.loadout) {
        w.Signed(it.uniqueID);
        w.Signed(static_cast<std::int32_t>(it.type));
        w.Signed(it.itemID);
        w.Signed(it.level);
    }
    w.Var(d.profile.size());
    for (const ReplayProfileValue& v : d.profile) {
        w.Text(v.key);
        w.U8(static_cast<std::uint8_t>(v.kind));
        if (v.kind == ReplayProfileValue::Kind::Int) w.Signed(v.i);
        if (v.kind == ReplayProfileValue::Kind::Float) w.F32(v.f);
        if (v.kind == ReplayProfileValue::Kind::Text) w.Text(v.text);
    }
    w.Fixed(d.seed, 8);
    w.Var(d.randomState.size());
    for (std::uint64_t word : d.randomState) w.Fixed(word, 8);
    w.F32(d.viewWidth);
    w.F32(d.viewHeight);
    w.F32(d.timeScale);
    w.F32(d.fixedDeltaTime);
    w.Fixed(std::bit_cast<std::uint64_t>(d.stepAccumulator), 8);
    w.Fixed(std::bit_cast<std::uint64_t>(d.clockTime), 8);
    w.Fixed(std::bit_cast<std::uint64_t>(d.clockRealTime), 8);
    w.Signed(d.clockFrames);
    w.Signed(d.clockSteps);
    WriteFrames(w, d.frameSteps);
    WriteInputs(w, d.inputs);
    w.Var(d.signals.size());
    std::int32_t frame = 0;
    for (const ReplaySignal& s : d.signals) {
        w.Var(static_cast<std::uint32_t>(s.frame - frame));
        frame = s.frame;
        w.Signed(s.value);
        w.U8(static_cast<std::uint8_t>(s.when));
    }
    w.Var(d.moments.size());
    for (const ReplayMoment& m : d.moments) {
        w.Signed(m.frame);
        w.F32(m.x);
        w.F32(m.y);
    }
    w.Fixed(d.digest, 8);
    w.Signed(d.recordedAt);
    w.Text(d.title);

    // The checksum's four bytes are counted before they exist, and the length is filled in before
    // the sum is taken, since the sum covers the header too. With 1000 bytes so far the total is
    // 1004, stored at offset 10 as EC 03 00 00.
    const std::uint64_t total = w.out.size() + kCrc;
    for (int i = 0; i < 4; ++i) w.out[10 + static_cast<std::size_t>(i)] = static_cast<char>(total >> (8 * i));
    w.Fixed(Crc32(w.out), 4);
    // A member is not moved out on return by itself; without the move the string would be copied.
    return std::move(w.out);
}

// Works from the outside in: magic, header, format, length, checksum, version, match. Later tests
// rely on the earlier ones, and error is set with each refusal. out is written only on success,
// from a local ReplayData.
ReplayRefusal DecodeReplay(std::string_view bytes, ReplayData& out, std::string& error,
                           std::string_view runningVersion) {
    if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) {
        error = "This is not a Fletch War replay.";
        return ReplayRefusal::NotAReplay;
    }
    Reader head(bytes.substr(kMagic.size()));
    const auto format = static_cast<std::uint16_t>(head.Fixed(2));
    const auto total = static_cast<std::size_t>(head.Fixed(4));
    if (!head.ok || bytes.size() < kHeader) {
        error = "The replay is cut short: the file ends inside its header.";
        return ReplayRefusal::CutShort;
    }
    if (format > kFormat) {
        error = "The replay was made by a newer version of Fletch War; update the game to watch it.";
        return ReplayRefusal::NewerFormat;
    }
    // The least is 14 + 4 = 18 bytes; a smaller total would make the subtractions below wrap.
    if (format == 0 || total < kHeader + kCrc) {
        error = "The replay is damaged: its header makes no sense.";
        return ReplayRefusal::Damaged;
    }
    if (bytes.size() < total) {
        error = "The replay is cut short: " + std::to_string(bytes.size()) + " of its " + std::to_string(total) +
                " bytes are there.";
        return ReplayRefusal::CutShort;
    }
    if (bytes.size() > total) {
        error = "The replay is damaged: it has " + std::to_string(bytes.size() - total) + " bytes too many.";
        return ReplayRefusal::Damaged;
    }
    Reader tail(bytes.substr(total - kCrc));
    if (static_cast<std::uint32_t>(tail.Fixed(4)) != Crc32(bytes.substr(0, total - kCrc))) {
        error = "The replay is damaged: its contents do not match their checksum.";
        return ReplayRefusal::Damaged;
    }
    Reader body(bytes.substr(kHeader, total - kHeader - kCrc));
    ReplayData d;
    d.gameVersion = body.Text();
    if (!body.ok) {
        error = "The replay is damaged: its version cannot be read.";
        return ReplayRefusal::Damaged;
    }
    if (d.gameVersion != runningVersion) {
        error = "This replay was recorded with Fletch War " + d.gameVersion + " and this is " +
                std::string(runningVersion) + ": a replay plays only in the version that recorded it.";
        return ReplayRefusal::OtherVersion;
    }
    if (!ReadBody(body, d)) {
        error = "The replay is damaged: its match cannot be read.";
        return ReplayRefusal::Damaged;
    }
    out = std::move(d);
    return ReplayRefusal::None;
}

bool ReadReplayFile(const std::string& path, std::string& bytes, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "Cannot read the replay " + path + ": " + ec.message();
        return false;
    }
    // A replay is a few kilobytes; a file of many megabytes is not one.
    if (size > 64u * 1024u * 1024u) {
        error = "The replay " + path + " is far too large to be one (" + std::to_string(size) + " bytes).";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Cannot open the replay " + path;
        return false;
    }
    bytes.assign(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        error = "Cannot read the replay " + path + " to its end";
        return false;
    }
    return true;
}

// Writes beside the target and renames over it once complete, so a write that fails leaves an
// earlier file at path as it was. Both names are in one folder, which keeps the rename within one
// file system.
bool WriteReplayFile(const std::string& path, std::string_view bytes, std::string& error) {
    namespace fs = std::filesystem;
    const std::string temp = path + ".part";
    {
        // The enclosing block closes the stream before the rename; Windows can refuse to rename a
        // file that is still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "Cannot write the replay " + temp;
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        // Buffered data may fail only when flushed, so the stream is tested after the flush.
        if (!out) {
            error = "Cannot write the replay " + temp + " (is the disk full?)";
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        // The message is built before remove reuses ec and overwrites the reason.
        error = "Cannot put the replay in place at " + path + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace fw
