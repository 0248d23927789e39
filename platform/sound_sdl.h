// The real Sound: the three synthesised sounds mixed into one SDL audio
// device, a few voices at a time, so that overlapping sounds all play.
//
// The device is open only while sounds play and for a short while after:
// SDL's audio thread keeps waking to feed silence while a device is open,
// even paused, so an idle app would never sleep. The next sound opens it
// again (see bench/bench_sound_reopen for what that costs).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace platform {

class SdlSound : public Sound {
public:
    using Clock = std::chrono::steady_clock;

    /// Nothing is opened yet: warmUp() sets SDL's audio up, the first
    /// sound opens the device. `keepOpen` is how long the device stays open
    /// after the last sound has ended.
    explicit SdlSound(Clock::duration keepOpen = std::chrono::seconds(2));
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    /// Starts `name` over whatever plays; unknown names are ignored. When
    /// every voice is busy, the sound nearest its end gives way. Without an
    /// audio device (no driver, no sound server) the app stays silent: one
    /// line on stderr, no failure.
    void play(const std::string& name) override;

    /// Starts SDL's audio subsystem ahead of the first sound (idle time).
    void warmUp();
    /// Closes the device once it has been silent for `keepOpen`. Returns
    /// how long until it should be asked again, or nothing while closed.
    std::optional<Clock::duration> closeWhenSilent();
    bool deviceOpen() const { return device_ != 0; }

private:
    struct Voice {
        const std::vector<std::int16_t>* samples = nullptr;
        std::size_t position = 0;
    };
    static constexpr int voiceCount = 8;

    bool openDevice();
    /// Says once, on standard error, why the run is silent.
    void soundIsOff();
    static void fill(void* self, std::uint8_t* stream, int bytes);
    void mix(std::int16_t* out, std::size_t count);

    std::map<std::string, std::vector<std::int16_t>> sounds_;
    std::array<Voice, voiceCount> voices_{};
    Clock::duration keepOpen_;
    Clock::time_point silentFrom_{};  // when the last sound started has ended
    std::uint32_t device_ = 0;        // SDL_AudioDeviceID; 0 when closed
    bool audioInitialised_ = false;
    bool unavailable_ = false;        // no driver or no device: silent for the run
};

}  // namespace platform
