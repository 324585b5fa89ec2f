// Wobble engine — a sound asset: a WAV file under the sound folders, known by its name.
#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

// Turns a clip name or path into one shared clip object and finds its playing time from the WAV
// header. A reference is cut down to its file stem, looked up among the clips already held, and
// only then searched for in the folders, in the order they were added. Whatever the search gives,
// even no file, is stored through Add, so the next lookup of that name ends at the list. The
// samples themselves are not loaded here.
AudioClip::AudioClip(std::string name, std::filesystem::path file, float lengthSeconds)
    : _name(std::move(name)), _file(std::move(file)), _length(lengthSeconds) {}

// The last extension goes too, so "sounds/collect.wav" and "collect" both give "collect"; an empty
// reference gives an empty name, which Get and Preload test for.
std::string AudioClip::NameFromReference(std::string_view nameOrPath) {
    return std::filesystem::path(nameOrPath).stem().string();
}

AudioClipLibrary& AudioClipLibrary::Instance() {
    static AudioClipLibrary library;
    return library;
}

void AudioClipLibrary::AddSearchFolder(std::filesystem::path folder) {
    for (const auto& existing : _folders)
        if (existing == folder) return;
    _folders.push_back(std::move(folder));
}

AudioClip* AudioClipLibrary::Get(std::string_view nameOrPath) {
    const std::string name = AudioClip::NameFromReference(nameOrPath);
    if (name.empty()) return nullptr;
    for (const auto& clip : _clips)
        if (clip->Name() == name) return clip.get();
    std::filesystem::path found;
    for (const auto& folder : _folders) {
        // The error_code overload makes an unreadable or absent folder count as "not here" instead
        // of throwing.
        std::error_code ec;
        const std::filesystem::path candidate = folder / (name + ".wav");
        if (std::filesystem::is_regular_file(candidate, ec)) {
            found = candidate;
            break;
        }
    }
    // With no folders added at all, a missing file is expected and the warning is left out.
    if (found.empty() && !_folders.empty())
        Log::Warning("AudioClip: no sound file for '" + name + "'");
    const float length = found.empty() ? 0.0f : ReadWavLength(found);
    // The list holds unique_ptrs, so this address stays good while the vector grows, until Clear.
    return &Add(name, length, found);
}

void AudioClipLibrary::Preload(std::string_view nameOrPath) {
    const std::string name = AudioClip::NameFromReference(nameOrPath);
    if (name.empty()) return;
    for (const auto& clip : _clips)
        if (clip->Name() == name) return;
    for (const auto& folder : _folders) {
        std::error_code ec;
        // Get runs only once a file is known to exist; otherwise a clip without a file would be
        // stored now and the name never searched again.
        if (std::filesystem::is_regular_file(folder / (name + ".wav"), ec)) {
            Get(name);
            return;
        }
    }
}

AudioClip& AudioClipLibrary::Add(std::string name, float lengthSeconds,
                                 std::filesystem::path file) {
    _clips.push_back(std::make_unique<AudioClip>(std::move(name), std::move(file), lengthSeconds));
    return *_clips.back();
}

void AudioClipLibrary::Clear() {
    _clips.clear();
    _folders.clear();
}

namespace {

std::uint32_t ReadLittle32(const unsigned char* bytes) {
    // Each byte is widened before its shift, as bytes[3] << 24 could overflow an int. Bytes 10 B1
    // 02 00 (hex) give 176400.
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::uint16_t ReadLittle16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

// Walks the chunks, each an id and a size of four bytes, until "data". At 176400 bytes per second,
// 88200 data bytes last 0.5 s. A "data" chunk met before "fmt " finds byteRate still 0 and gives
// 0.
float ReadWavLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return 0.0f;
    if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
        return 0.0f;
    std::uint32_t byteRate = 0;
    std::array<unsigned char, 8> chunk{};
    while (in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) {
        const std::uint32_t size = ReadLittle32(chunk.data() + 4);
        if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
            std::array<unsigned char, 16> fmt{};
            if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size()))
                return 0.0f;
            byteRate = ReadLittle32(fmt.data() + 8);
            if (ReadLittle16(fmt.data()) != 1) return 0.0f;  // PCM only
            // Skips what is left of a longer "fmt " chunk plus the pad byte after an odd size:
            // size 18 skips 2.
            in.seekg(static_cast<std::streamoff>(size - fmt.size() + (size & 1u)), std::ios::cur);
        } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
            return byteRate > 0 ? static_cast<float>(static_cast<double>(size) / byteRate) : 0.0f;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
        }
    }
    return 0.0f;
}

}  // namespace engine
