// The real Sound: the three synthesised sounds mixed into one SDL audio
// device, a few voices at a time, so that overlapping sounds all play.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/services.h"

namespace platform {

class SdlSound : public Sound {
public:
    /// Opens the default output device. Without one (no audio driver, no
    /// sound server) the app stays silent: one line on stderr, no failure.
    SdlSound();
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    /// Starts `name` over whatever plays; unknown names are ignored. When
    /// every voice is busy, the sound nearest its end gives way.
    void play(const std::string& name) override;
    bool hasDevice() const { return device_ != 0; }

private:
    struct Voice {
        const std::vector<std::int16_t>* samples = nullptr;
        std::size_t position = 0;
    };
    static constexpr int voiceCount = 8;

    static void fill(void* self, std::uint8_t* stream, int bytes);
    void mix(std::int16_t* out, std::size_t count);

    std::map<std::string, std::vector<std::int16_t>> sounds_;
    std::array<Voice, voiceCount> voices_{};
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 when silent
    bool audioInitialised_ = false;
};

}  // namespace platform
