#pragma once

// SDL's "disk" audio driver writes what the mixer plays into a file: tests that must hear the
// sound open the mixer on it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <unistd.h>

namespace fw::test {

// Sets environment variables for the test's life and puts the old values back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

inline bool HasAudioDriver(const char* name) {
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        if (std::strcmp(SDL_GetAudioDriver(i), name) == 0) return true;
    return false;
}

// Waits (bounded) until the disk device's file holds a 16-bit sample louder than `floor`.
inline bool DiskFileGetsSound(const std::string& path, int floor) {
    std::size_t offset = 0;
    for (int attempt = 0; attempt < 600; ++attempt) {
        SDL_Delay(10);
        std::error_code ec;
        auto size = static_cast<std::size_t>(std::filesystem::file_size(path, ec));
        if (ec || size <= offset) continue;
        std::ifstream in(path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(offset));
        std::vector<char> bytes(size - offset);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::size_t whole = static_cast<std::size_t>(in.gcount()) & ~std::size_t{1};
        for (std::size_t i = 0; i < whole; i += 2) {
            std::int16_t s;
            std::memcpy(&s, bytes.data() + i, 2);
            if (std::abs(static_cast<int>(s)) > floor) return true;
        }
        offset += whole;
    }
    return false;
}

inline std::string TempAudioFile(const char* tag) {
    return (std::filesystem::temp_directory_path() /
            ("fw_" + std::string(tag) + "_" + std::to_string(getpid()) + ".raw"))
        .string();
}

}  // namespace fw::test
