// Wobble soundgen — synthesises the game's sound effects and music loop as WAV files.
//
//   soundgen <output folder>
//
// Everything is made from oscillators, noise and envelopes, with a fixed noise seed, so every
// build writes the same bytes. Files: 16-bit PCM, mono, 44.1 kHz.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds seven sounds from formulas and writes each as a WAV file into the folder given on the
// command line. Each sound function allocates a silent buffer of doubles, and the Add functions
// mix layers into it by addition, so layers may overlap and sum to more than 1. WriteWav then
// squeezes the samples into 16 bits. Times are in seconds, pitch in hertz and wave phase in whole
// cycles; this rate turns seconds into samples throughout.
constexpr int SAMPLE_RATE = 44100;
constexpr double TAU = 6.283185307179586;

using Samples = std::vector<double>;

/// A small deterministic noise source (xorshift), in [-1, 1].
class Noise {
public:
    // A state of 0 would stay 0 under shifts and xors, and Next would return -1 for ever, so seed
    // 0 becomes 1.
    explicit Noise(std::uint32_t seed) : _state(seed ? seed : 1u) {}
    double Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<double>(_state) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t _state;
};

// Rounds, as a product just under a whole number would otherwise lose a sample. Seconds must not
// be negative: the cast would make a huge count.
std::size_t SampleCount(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * SAMPLE_RATE));
}

double Seconds(std::size_t index) {
    return static_cast<double>(index) / SAMPLE_RATE;
}

/// Attack-then-exponential-decay envelope; `decay` is the time to fall to 1/e.
double Pluck(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    // With an attack of 0.004 s, t = 0.002 gives 0.5. An attack of 0 never gets into this branch,
    // so nothing is divided by it.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Falls from 1 at phase 0 through 0 at 0.25 to -1 at 0.5 and climbs back. It starts at its peak,
// so it relies on the envelope's attack to begin from silence.
double Triangle(double phase) {
    const double x = phase - std::floor(phase);
    return 4.0 * std::abs(x - 0.5) - 1.0;
}

double SoftSquare(double phase) {
    return std::tanh(3.0 * std::sin(TAU * phase));
}

/// Adds a tone whose frequency glides from `from` to `to` Hz over its length.
void AddGlide(Samples& out, double start, double length, double from, double to, double gain,
              double attack, double decay, const std::function<double(double)>& wave) {
    double phase = 0.0;
    const std::size_t first = SampleCount(start);
    const std::size_t count = SampleCount(length);
    // A layer that runs past the end of the buffer is cut off there; the buffer never grows.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = Seconds(i);
        const double u = t / length;
        // Equal times give equal musical steps: from 520 to 1040 Hz the middle is about 735 Hz,
        // not 780. Both ends must be above 0.
        const double freq = from * std::pow(to / from, u);
        // The phase is summed sample by sample because multiplying a changing frequency by the
        // time would bend the pitch.
        phase += freq / SAMPLE_RATE;
        out[first + i] += gain * Pluck(t, attack, decay) * wave(phase);
    }
}

void AddTone(Samples& out, double start, double length, double freq, double gain, double attack,
             double decay, const std::function<double(double)>& wave) {
    AddGlide(out, start, length, freq, freq, gain, attack, decay, wave);
}

/// Noise through a one-pole low-pass whose cutoff glides from `fromHz` to `toHz`.
void AddNoise(Samples& out, Noise& noise, double start, double length, double fromHz, double toHz,
              double gain, double attack, double decay) {
    double state = 0.0;
    const std::size_t first = SampleCount(start);
    const std::size_t count = SampleCount(length);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = Seconds(i);
        const double cutoff = fromHz * std::pow(toHz / fromHz, t / length);
        // Share of the gap to the new noise value closed per sample: a 2500 Hz cutoff gives about
        // 0.30. It stays below 1, so the filtered value cannot leave [-1, 1].
        const double k = 1.0 - std::exp(-TAU * cutoff / SAMPLE_RATE);
        state += k * (noise.Next() - state);
        out[first + i] += gain * Pluck(t, attack, decay) * state;
    }
}

double Sine(double phase) {
    return std::sin(TAU * phase);
}

Samples Collect() {
    Samples s(SampleCount(0.3));
    AddGlide(s, 0.0, 0.12, 520.0, 1040.0, 0.5, 0.004, 0.06, Sine);
    AddGlide(s, 0.08, 0.2, 780.0, 1560.0, 0.4, 0.004, 0.07, Triangle);
    return s;
}

Samples Press() {
    Samples s(SampleCount(0.45));
    Noise noise(0x5eed01);
    AddGlide(s, 0.0, 0.45, 110.0, 38.0, 0.9, 0.003, 0.12, Sine);
    AddNoise(s, noise, 0.0, 0.2, 2500.0, 300.0, 0.8, 0.002, 0.04);
    return s;
}

Samples Explosion() {
    Samples s(SampleCount(1.4));
    Noise noise(0x5eed02);
    AddNoise(s, noise, 0.0, 1.4, 6000.0, 120.0, 1.6, 0.005, 0.35);
    AddGlide(s, 0.0, 1.2, 70.0, 30.0, 0.7, 0.01, 0.3, Sine);
    return s;
}

Samples Hammer() {
    Samples s(SampleCount(0.7));
    Noise noise(0x5eed03);
    const double base = 320.0;
    const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    const double gains[] = {0.45, 0.3, 0.2, 0.12};
    // Higher partials die faster: the first decays in 0.18 s, the last in 0.18 / 2.8 = 0.064 s.
    for (int i = 0; i < 4; ++i)
        AddTone(s, 0.0, 0.7, base * ratios[i], gains[i], 0.001, 0.18 / (1.0 + i * 0.6), Sine);
    AddNoise(s, noise, 0.0, 0.05, 8000.0, 2000.0, 0.6, 0.0005, 0.01);
    return s;
}

Samples Success() {
    Samples s(SampleCount(1.1));
    const double notes[] = {523.25, 659.25, 783.99, 1046.50};
    for (int i = 0; i < 4; ++i) {
        const double start = 0.11 * i;
        // The last note rings longest and still fits the buffer: 0.33 + 0.75 = 1.08 s of 1.1 s.
        const double length = i == 3 ? 0.75 : 0.3;
        AddTone(s, start, length, notes[i], 0.35, 0.005, i == 3 ? 0.3 : 0.1, Triangle);
        AddTone(s, start, length, notes[i] * 2.0, 0.08, 0.005, 0.08, Sine);
    }
    return s;
}

Samples Diamond() {
    Samples s(SampleCount(0.5));
    AddTone(s, 0.0, 0.5, 1318.51, 0.35, 0.002, 0.12, Sine);
    AddTone(s, 0.0, 0.5, 1318.51 * 2.01, 0.1, 0.002, 0.06, Sine);
    AddTone(s, 0.07, 0.43, 1975.53, 0.35, 0.002, 0.14, Sine);
    AddTone(s, 0.07, 0.43, 1975.53 * 3.0, 0.05, 0.002, 0.05, Sine);
    return s;
}

/// Four bars at 120 beats a minute (8 s): kick, off-beat hats, a bass line and a plucked
/// chord per bar over A minor, F, C, G. Every note ends inside the loop, so it repeats without
/// a seam.
Samples MusicLoop() {
    constexpr double BEAT = 0.5;
    Samples s(SampleCount(16 * BEAT));
    Noise noise(0x5eed04);
    const double roots[] = {110.00, 87.31, 130.81, 98.00};
    const double chords[4][3] = {{440.00, 523.25, 659.25},
                                 {349.23, 440.00, 523.25},
                                 {392.00, 523.25, 659.25},
                                 {392.00, 493.88, 587.33}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            const double t = (bar * 4 + beat) * BEAT;
            AddGlide(s, t, 0.25, 150.0, 45.0, 0.5, 0.002, 0.07, Sine);                    // kick
            AddNoise(s, noise, t + BEAT * 0.5, 0.08, 9000.0, 6000.0, 0.12, 0.001, 0.02);  // hat
            // The third beat of a bar plays a fifth above the root: 110 Hz becomes 165 Hz.
            const double bass = roots[bar] * (beat == 2 ? 1.5 : 1.0);
            AddTone(s, t, BEAT * 0.9, bass, 0.22, 0.005, 0.25, SoftSquare);
        }
        for (int note = 0; note < 3; ++note) {
            for (int hit = 0; hit < 2; ++hit) {
                // The chord is struck on the first and third beats, its notes 20 ms apart like a
                // strum. The latest note starts at 6 + 1 + 0.04 = 7.04 s and lasts 0.95 s, so it
                // ends at 7.99 s, inside the 8 s loop.
                const double t = bar * 4 * BEAT + hit * 2 * BEAT + note * 0.02;
                AddTone(s, t, 2 * BEAT - 0.05, chords[bar][note], 0.08, 0.01, 0.35, Triangle);
            }
        }
    }
    return s;
}

// WAV numbers are little-endian; writing the low byte first by hand gives the same file whatever
// the host's byte order.
void Write16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void Write32(std::ofstream& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                           static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    out.write(bytes, 4);
}

bool WriteWav(const std::filesystem::path& file, const Samples& samples) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own tag and size field: it counts 4 bytes for WAVE, 24 for the
    // format chunk, 8 for the data header, then the samples.
    Write32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Write32(out, 16);
    Write16(out, 1);  // PCM
    Write16(out, 1);  // mono
    Write32(out, SAMPLE_RATE);
    Write32(out, SAMPLE_RATE * 2);
    Write16(out, 2);
    Write16(out, 16);
    out.write("data", 4);
    Write32(out, dataBytes);
    for (const double sample : samples) {
        // A gentle saturation instead of hard clipping where layers add up.
        const double shaped = std::tanh(sample);
        // The tanh keeps the value within 1 either side of 0, so the result stays within 32000 and
        // fits 16 bits.
        const auto value = static_cast<std::int16_t>(std::lround(shaped * 32000.0));
        Write16(out, static_cast<std::uint16_t>(value));
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // This form reports through the error code and does not throw; a folder that could not be made
    // shows up when the first file fails to open.
    std::filesystem::create_directories(folder, ec);
    struct Sound {
        const char* name;
        Samples (*make)();
    };
    const Sound sounds[] = {
        {"collect", Collect}, {"press", Press},     {"explosion", Explosion}, {"hammer", Hammer},
        {"success", Success}, {"diamond", Diamond}, {"music_loop", MusicLoop}};
    for (const Sound& sound : sounds) {
        const std::filesystem::path file = folder / (std::string(sound.name) + ".wav");
        if (!WriteWav(file, sound.make())) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
