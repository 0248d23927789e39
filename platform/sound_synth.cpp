#include "platform/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace platform {

namespace {

/// A tone as a sum of harmonics, shaped by an attack and an exponential
/// decay, with a short linear release at its end.
struct Note {
    double startSeconds;
    double lengthSeconds;
    double frequency;
    std::vector<double> harmonics;  // amplitude of the 1st, 2nd, 3rd... partial
    double attackSeconds;
    double decayPerSecond;
    double releaseSeconds;
};

std::vector<double> render(const std::vector<Note>& notes) {
    double end = 0;
    for (const Note& note : notes) end = std::max(end, note.startSeconds + note.lengthSeconds);
    std::vector<double> mix(static_cast<std::size_t>(std::ceil(end * soundSampleRate)), 0.0);
    for (const Note& note : notes) {
        auto first = static_cast<std::size_t>(note.startSeconds * soundSampleRate);
        auto count = static_cast<std::size_t>(note.lengthSeconds * soundSampleRate);
        for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
            double t = static_cast<double>(i) / soundSampleRate;
            double envelope = std::min(1.0, t / note.attackSeconds) *
                              std::exp(-note.decayPerSecond * t) *
                              std::min(1.0, (note.lengthSeconds - t) / note.releaseSeconds);
            double wave = 0;
            for (std::size_t h = 0; h < note.harmonics.size(); ++h) {
                wave += note.harmonics[h] *
                        std::sin(2 * std::numbers::pi * note.frequency * double(h + 1) * t);
            }
            mix[first + i] += envelope * wave;
        }
    }
    return mix;
}

/// Scales the mix so that its peak sits at `peak` of full scale.
std::vector<std::int16_t> toPcm(const std::vector<double>& mix, double peak) {
    double loudest = 0;
    for (double sample : mix) loudest = std::max(loudest, std::abs(sample));
    double gain = loudest > 0 ? peak * 32767.0 / loudest : 0;
    std::vector<std::int16_t> pcm(mix.size());
    std::transform(mix.begin(), mix.end(), pcm.begin(), [gain](double sample) {
        return static_cast<std::int16_t>(std::lround(sample * gain));
    });
    return pcm;
}

/// Scales the mix so that its loudness (RMS) is `rms` of full scale, for
/// sounds heard as a pair (right and wrong sound as loud as each other).
std::vector<std::int16_t> toPcmAtRms(const std::vector<double>& mix, double rms) {
    double sum = 0, loudest = 0;
    for (double sample : mix) {
        sum += sample * sample;
        loudest = std::max(loudest, std::abs(sample));
    }
    const double actual = mix.empty() ? 0 : std::sqrt(sum / double(mix.size()));
    // As loud as asked, unless that would clip: then its peak at 0.9.
    return toPcm(mix, actual > 0 ? std::min(0.9, rms * loudest / actual) : 0);
}

/// The loudness of the right and wrong sounds, of full scale.
constexpr double verdictRms = 0.16;

std::vector<std::int16_t> click() {
    // A brief, quickly damped knock: soft rather than a sharp tick.
    return toPcm(render({{0.0, 0.040, 1400, {1.0, 0.25, 0.1}, 0.002, 90, 0.010}}), 0.35);
}

std::vector<std::int16_t> chime() {
    // E6 then A6, a rising fourth, bell-like with a light second partial.
    const std::vector<double> bell{1.0, 0.35, 0.12};
    return toPcmAtRms(render({{0.000, 0.200, 1318.5, bell, 0.004, 9, 0.030},
                         {0.110, 0.240, 1760.0, bell, 0.004, 7, 0.060}}),
                      verdictRms);
}

std::vector<std::int16_t> buzz() {
    // Two low tones falling a minor third, with odd partials for a mellow
    // buzz; long attack and release keep it gentle.
    const std::vector<double> reed{1.0, 0.0, 0.3, 0.0, 0.12};
    return toPcmAtRms(render({{0.000, 0.190, 233.1, reed, 0.015, 2, 0.040},
                              {0.200, 0.200, 196.0, reed, 0.015, 3, 0.070}}),
                      verdictRms);
}

void putLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<std::int16_t> synthesise(const std::string& name) {
    if (name == "selectionsound") return click();
    if (name == "certo") return chime();
    if (name == "wrong") return buzz();
    return {};
}

bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    putLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);                   // size of the format chunk
    putLittleEndian(out, 1, 2);                    // PCM
    putLittleEndian(out, 1, 2);                    // mono
    putLittleEndian(out, soundSampleRate, 4);
    putLittleEndian(out, soundSampleRate * 2, 4);  // bytes per second
    putLittleEndian(out, 2, 2);                    // bytes per frame
    putLittleEndian(out, 16, 2);                   // bits per sample
    out.write("data", 4);
    putLittleEndian(out, dataBytes, 4);
    for (std::int16_t sample : samples) putLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    return static_cast<bool>(out.flush());
}

}  // namespace platform
