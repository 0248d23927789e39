// The app's three sounds, synthesised at start: nothing to ship or load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline constexpr int soundSampleRate = 44100;

/// 16-bit mono PCM at soundSampleRate of "selectionsound" (a soft click),
/// "certo" (a rising two-note chime) or "wrong" (a low falling two-tone
/// buzz); empty for any other name. Every sound starts and ends in silence.
std::vector<std::int16_t> synthesise(const std::string& name);

/// Writes `samples` as a mono 16-bit WAV file; false when it cannot.
bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples);

}  // namespace platform
