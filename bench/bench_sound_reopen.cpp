// What closing the sound device after a silence costs the next sound: the
// time from opening the device to SDL's first request for samples, which is
// when a sound starts on its way to the speaker. Run it on the audio setup
// of interest (SDL_AUDIODRIVER picks the driver; the default is SDL's
// choice, usually the sound server).
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
std::atomic<bool> asked{false};

void fill(void*, Uint8* stream, int bytes) {
    SDL_memset(stream, 0, static_cast<std::size_t>(bytes));
    asked = true;
}

}  // namespace

int main() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "bench_sound_reopen: %s\n", SDL_GetError());
        return 1;
    }
    std::printf("audio driver: %s\n", SDL_GetCurrentAudioDriver());
    std::vector<double> opening, firstFill;
    for (int i = 0; i < 20; ++i) {
        SDL_AudioSpec wanted{};
        wanted.freq = 44100;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 512;
        wanted.callback = &fill;
        asked = false;
        auto start = Clock::now();
        SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device == 0) {
            std::fprintf(stderr, "bench_sound_reopen: %s\n", SDL_GetError());
            return 1;
        }
        SDL_PauseAudioDevice(device, 0);
        opening.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        while (!asked) std::this_thread::yield();
        firstFill.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        SDL_CloseAudioDevice(device);
    }
    auto show = [](const char* what, std::vector<double> values) {
        std::sort(values.begin(), values.end());
        std::printf("%-34s median %6.2f ms, longest %6.2f ms\n", what, values[values.size() / 2], values.back());
    };
    show("opening the device", opening);
    show("until its first request for samples", firstFill);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
}
