// Renders every world's two music tracks, and the two played together at the background's
// volumes, to 16-bit mono WAV files, and checks what an ear would catch: the loop seam must not
// click (the step from the last sample to the first is no bigger than the waveform's own steps
// around it) and the peaks stay at or below 1.
//
//   fw_render_world_music OUT_DIR
//
// Prints one line per file; exits 1 when a check fails, 2 on a usage or write error.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"
#include "modes/animated_background_controller.h"
#include "modes/world_music.h"

namespace {

using fw::engine::AudioClip;

void Put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
}
void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const auto rate = static_cast<std::uint32_t>(fw::engine::Mixer::kFrequency);
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (float v : samples) Put16(out, static_cast<std::uint16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    return static_cast<bool>(out);
}

struct Report {
    float peak = 0.0f;
    float rms = 0.0f;
    float seam = 0.0f;   // |first - last|
    float nearby = 0.0f;  // largest step between neighbours within 256 samples of the seam
};

Report Measure(const std::vector<float>& s) {
    Report r;
    double sum = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        r.peak = std::max(r.peak, std::fabs(s[i]));
        sum += static_cast<double>(s[i]) * s[i];
        const bool nearSeam = i < 256 || i + 256 >= s.size();
        if (i > 0 && nearSeam) r.nearby = std::max(r.nearby, std::fabs(s[i] - s[i - 1]));
    }
    if (!s.empty()) {
        r.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
        r.seam = std::fabs(s.front() - s.back());
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    int index = 0;
    for (const fw::WorldSong& song : fw::WorldSongs()) {
        std::vector<std::vector<float>> tracks;
        for (bool sub : {false, true}) {
            const auto t0 = std::chrono::steady_clock::now();
            AudioClip clip = fw::engine::Synth::Music(fw::SongTrackDef(song, sub), std::string(song.name));
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            tracks.push_back(clip.Samples());
            std::printf("%d %-8s %-4s %5.1f s  made in %4.0f ms\n", index, std::string(song.name).c_str(),
                        sub ? "sub" : "main", clip.Length(), ms);
        }
        // What the background plays: both tracks at once, at their volumes.
        std::vector<float> mix(std::max(tracks[0].size(), tracks[1].size()), 0.0f);
        for (std::size_t i = 0; i < mix.size(); ++i)
            mix[i] = fw::AnimatedBackgroundController::kMainVolume * tracks[0][i % tracks[0].size()] +
                     fw::AnimatedBackgroundController::kSubVolume * tracks[1][i % tracks[1].size()];
        tracks.push_back(std::move(mix));
        const char* parts[] = {"main", "sub", "mix"};
        for (int k = 0; k < 3; ++k) {
            const Report r = Measure(tracks[static_cast<std::size_t>(k)]);
            // A seam that joins smoothly steps no further than the waveform around it does.
            const bool click = r.seam > 2.0f * r.nearby + 1e-4f;
            const bool loud = r.peak > 1.0f;
            ok = ok && !click && !loud && tracks[static_cast<std::size_t>(k)].size() == tracks[0].size();
            const auto path =
                dir / ("world" + std::to_string(index) + "_" + std::string(song.name) + "_" + parts[k] + ".wav");
            if (!WriteWav(path, tracks[static_cast<std::size_t>(k)])) {
                std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
                return 2;
            }
            std::printf("   %-4s peak %.3f  rms %.3f  seam step %.4f (steps near it up to %.4f)%s%s  %s\n", parts[k],
                        r.peak, r.rms, r.seam, r.nearby, click ? "  CLICK" : "", loud ? "  TOO LOUD" : "",
                        path.filename().string().c_str());
        }
        ++index;
    }
    return ok ? 0 : 1;
}
