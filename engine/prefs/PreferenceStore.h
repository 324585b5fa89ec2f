// Wobble engine — the preference store: 32-bit integers by text key, persisted to a JSON file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/AtomicFile.h"

namespace engine {

/// Keys map to 32-bit signed integers; an absent key reads as 0 or the caller's default.
/// Persisted as a JSON object in one file. Saving writes a temporary file of its own beside it
/// (a name unique to the process and the save), flushes it and renames it over the old one
/// (`ReplaceFileAtomically`): a reader, even another game on the same data folder, sees the old
/// or the new whole file, never an empty or partial one, and a crash leaves one of the two. Two
/// processes on one folder each write their whole store; the last save wins. Temporaries that
/// interrupted saves left behind are removed when the next store opens the file.
///
/// Besides explicit `Save` calls the store writes itself when it changed: at most once a second,
/// at the end of a frame (`SaveIfDue`), and when the application quits or goes to the background.
/// A file that cannot be parsed is moved aside to "<file>.corrupt-<timestamp>", a warning names
/// it, and the store starts empty: nothing the player had is deleted.
///
/// Reached through the service locator (`Services::Get<PreferenceStore>()`).
class PreferenceStore {
public:
    /// A store kept in memory only (tests); Save does nothing and reports success.
    PreferenceStore();
    /// A store backed by `file`; loads it when it exists.
    explicit PreferenceStore(std::filesystem::path file);

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, std::int32_t value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the file now. Returns false (and logs a warning) when it cannot be written. A
    /// store that found its file unreadable and could not move it aside never writes, so the
    /// old file is not overwritten.
    bool Save();
    /// Saves when the store changed and at least `minInterval` seconds of real time passed since
    /// the last write. Called by the engine at the end of every frame.
    void SaveIfDue(double realTimeSeconds, double minInterval = 1.0);
    bool IsDirty() const { return _dirty; }

    const std::filesystem::path& File() const { return _file; }
    const std::map<std::string, std::int32_t, std::less<>>& Values() const { return _values; }

    /// Reads the text of a preference file as Load does; false with the reason when it is not
    /// one. For tools that check a file without opening a store on it.
    static bool ParseText(const std::string& text,
                          std::map<std::string, std::int32_t, std::less<>>& values,
                          std::string& reason);

private:
    using Values_ = std::map<std::string, std::int32_t, std::less<>>;

    void Load();
    void MoveAside(std::string_view reason);
    /// The file's text into `_text`, as the JSON writer lays it out.
    void WriteText();
    void PrepareSpareKeys();

    std::filesystem::path _file;
    std::map<std::string, std::int32_t, std::less<>> _values;
    bool _dirty = false;
    bool _saveBlocked = false;
    bool _warnedSaveFailure = false;  ///< one warning per run of failed saves, not one a second
    double _lastSave = -1.0e9;
    std::uint64_t _saves = 0;  ///< tells this process's temporary files apart

    // What a save in the middle of a level needs, made beforehand so that it allocates nothing:
    // the file's text buffer, the replacer with its names, the folder made once, and map nodes
    // for keys set for the first time (the first diamond of a player's life).
    std::string _text;
    std::unique_ptr<AtomicFileReplacer> _replacer;
    bool _folderMade = false;
    std::vector<Values_::node_type> _spareKeys;
};

}  // namespace engine
