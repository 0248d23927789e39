/*
 * Synthesises the sounds once, then lets SDL's audio thread mix them while the caller's thread
 * starts them. play() opens the device on demand and fills a voice; SDL calls fill(), and mix()
 * adds the voices up. Both threads touch the voices, so play() changes them under the device lock.
 * The device closes again through closeWhenSilent(), which has to be asked repeatedly.
 */
#include "platform/sound_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/alsa_messages.h"
#include "platform/sound_synth.h"

namespace platform {

namespace {

constexpr int bufferSamples = 512;  // about 12 ms: a click follows the tap closely

}  // namespace

SdlSound::SdlSound(Clock::duration keepOpen) : keepOpen_(keepOpen) {
    for (const char* name : {"selectionsound", "certo", "wrong"}) sounds_[name] = synthesise(name);
}

// Closing the device first ends the callbacks, which reach sounds_ and voices_ through a raw
// pointer to this object.
SdlSound::~SdlSound() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::warmUp() {
    if (audioInitialised_ || unavailable_) return;
    silenceAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        soundIsOff();
        return;
    }
    audioInitialised_ = true;
}

void SdlSound::soundIsOff() {
    std::fprintf(stderr, "multiplos: sound is off: %s\n", SDL_GetError());
    // Later calls see this and give up at once, so a failure is neither retried nor reported
    // again.
    unavailable_ = true;
}

bool SdlSound::openDevice() {
    if (device_ != 0) return true;
    warmUp();
    if (unavailable_) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = soundSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = bufferSamples;
    wanted.callback = &SdlSound::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device really takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        soundIsOff();
        return false;
    }
    // SDL opens a device paused; fill() is not called until this.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlSound::play(const std::string& name) {
    auto found = sounds_.find(name);
    if (found == sounds_.end() || found->second.empty() || !openDevice()) return;
    const std::vector<std::int16_t>& samples = found->second;

    SDL_LockAudioDevice(device_);
    auto remaining = [](const Voice& voice) {
        return voice.samples ? voice.samples->size() - voice.position : 0;
    };
    // A free voice has 0 samples left, so it wins over a playing one, which has at least 1.
    Voice& voice = *std::min_element(voices_.begin(), voices_.end(),
                                     [&](const Voice& a, const Voice& b) {
                                         return remaining(a) < remaining(b);
                                     });
    voice = {&samples, 0};
    SDL_UnlockAudioDevice(device_);

    // The device's buffer plays out after the last sample is mixed.
    auto length = std::chrono::duration<double>(double(samples.size() + bufferSamples) / soundSampleRate);
    // The later end counts: a click (about 0.05 s) started during a chime (about 0.36 s) must not
    // bring the closing forward.
    silentFrom_ = std::max(silentFrom_, Clock::now() + std::chrono::duration_cast<Clock::duration>(length));
}

std::optional<SdlSound::Clock::duration> SdlSound::closeWhenSilent() {
    if (device_ == 0) return std::nullopt;
    auto closeAt = silentFrom_ + keepOpen_;
    auto now = Clock::now();
    if (now < closeAt) return closeAt - now;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    // No callback runs after the close, so no lock is needed. Emptying the voices keeps an
    // unfinished sound from resuming when the device opens again.
    voices_ = {};
    return std::nullopt;
}

void SdlSound::fill(void* self, std::uint8_t* stream, int bytes) {
    static_cast<SdlSound*>(self)->mix(reinterpret_cast<std::int16_t*>(stream),
                                      static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

// Runs on SDL's audio thread with the device locked.
void SdlSound::mix(std::int16_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        int sum = 0;
        for (Voice& voice : voices_) {
            if (!voice.samples) continue;
            sum += (*voice.samples)[voice.position++];
            if (voice.position >= voice.samples->size()) voice = {};
        }
        // Overlapping voices can exceed 16 bits: 20000 + 20000 is held at 32767 instead of
        // wrapping to a negative value.
        out[i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    }
}

}  // namespace platform
