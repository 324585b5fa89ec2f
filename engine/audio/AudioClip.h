// Wobble engine — a sound asset: a WAV file under the sound folders, known by its name.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// A clip is named by its file's stem: "collect" is sounds/collect.wav. Data may give the name
/// or a path ("sounds/collect.wav", "content/sounds/collect.wav"); both resolve to the same
/// clip. The clip knows its file and its length; the audio back end loads the samples.
class AudioClip final : public Object {
public:
    AudioClip(std::string name, std::filesystem::path file, float lengthSeconds);

    const std::string& Name() const { return _name; }
    /// The file found for the clip; empty when no sound folder holds it.
    const std::filesystem::path& File() const { return _file; }
    bool HasFile() const { return !_file.empty(); }
    /// Length in seconds read from the WAV header; 0 when unknown.
    float Length() const { return _length; }

    /// The clip name a reference stands for: the file stem of a name or path.
    static std::string NameFromReference(std::string_view nameOrPath);

private:
    std::string _name;
    std::filesystem::path _file;
    float _length;
};

/// The clips of the process by name, resolved against the sound folders the application adds
/// (the generated sounds in the build tree, content/sounds). A clip is looked up once and then
/// kept; a name no folder holds still gives a clip (without a file) so that a missing sound is
/// silent rather than an error on every play, and a warning says so once.
class AudioClipLibrary {
public:
    static AudioClipLibrary& Instance();

    /// Adds a folder searched for "<name>.wav"; earlier folders win.
    void AddSearchFolder(std::filesystem::path folder);
    const std::vector<std::filesystem::path>& SearchFolders() const { return _folders; }

    /// The clip a name or path refers to; null only for an empty reference.
    AudioClip* Get(std::string_view nameOrPath);
    /// Reads the clip of a name or path now when its file is found (nothing happens, and
    /// nothing is said, when it is not: Get says so at the first play), so that the first play
    /// in a running level reads no file.
    void Preload(std::string_view nameOrPath);
    /// Adds a clip that is not read from a file (tests, generated audio).
    AudioClip& Add(std::string name, float lengthSeconds, std::filesystem::path file = {});
    /// Forgets every clip and folder (tests).
    void Clear();

private:
    std::vector<std::filesystem::path> _folders;
    std::vector<std::unique_ptr<AudioClip>> _clips;
};

/// Reads the length in seconds of a PCM WAV file; 0 when the file is not one.
float ReadWavLength(const std::filesystem::path& file);

}  // namespace engine
