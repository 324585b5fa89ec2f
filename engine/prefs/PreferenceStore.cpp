// Wobble engine — the preference store: 32-bit integers by text key, persisted to a JSON file.
#include "engine/prefs/PreferenceStore.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/data/JsonDocument.h"
#include "engine/prefs/AtomicFile.h"

namespace engine {
namespace {

using Json = data_detail::Json;

/// Parses the file's text into values; false when it is not an object of 32-bit integers.
bool ParseValues(const std::string& text, std::map<std::string, std::int32_t, std::less<>>& out,
                 std::string& reason) {
    Json json;
    LoadError error;
    if (!data_detail::ParseJson(text, "", json, error)) {
        reason = error.message;
        return false;
    }
    if (!json.is_object()) {
        reason = "not a JSON object";
        return false;
    }
    for (const auto& [key, value] : json.items()) {
        bool fits = false;
        if (value.is_number_unsigned())
            fits = value.get<std::uint64_t>() <=
                   static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
        else if (value.is_number_integer())
            fits = value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                   value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) {
            reason = "the value of \"" + key + "\" is not a 32-bit integer";
            return false;
        }
        out[key] = static_cast<std::int32_t>(value.get<std::int64_t>());
    }
    return true;
}

// UTC to the second, so two calls within one second give the same text; MoveAside adds a number
// when the name is taken.
std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

/// Keys that can be set for the first time without allocating (see _spareKeys).
constexpr std::size_t SPARE_KEYS = 8;
/// A key's length that needs no more room than its spare node already has.
constexpr std::size_t SPARE_KEY_LENGTH = 32;

/// Whether the JSON writer would write `key` as it is, between quotes: printable ASCII other
/// than the quote and the backslash. Other keys are left to it.
bool PlainKey(std::string_view key) {
    for (const char c : key)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
    return true;
}

}  // namespace

PreferenceStore::PreferenceStore() {
    PrepareSpareKeys();
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : _file(std::move(file)) {
    // A save cut short by a crash or a kill leaves its temporary behind: at most one per
    // process, gone at the next start.
    for (const std::string& name : RemoveStaleTemporaries(_file))
        Log::Info("PreferenceStore: removed " + name + ", left by an interrupted save");
    Load();
    PrepareSpareKeys();
    _text.reserve(1024);
    _replacer = std::make_unique<AtomicFileReplacer>(_file);
    // A folder there now needs no making at the first save (a save that finds it gone makes it
    // again); one that is not is made by the first save, as before.
    std::error_code ec;
    _folderMade =
        !_file.has_parent_path() || std::filesystem::is_directory(_file.parent_path(), ec);
}

void PreferenceStore::PrepareSpareKeys() {
    Values_ maker;
    _spareKeys.reserve(SPARE_KEYS);
    for (std::size_t i = 0; i < SPARE_KEYS; ++i) {
        std::string key(1, static_cast<char>('a' + i));
        key.reserve(SPARE_KEY_LENGTH);
        _spareKeys.push_back(maker.extract(maker.emplace(std::move(key), 0).first));
    }
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        if (!_spareKeys.empty()) {
            Values_::node_type node = std::move(_spareKeys.back());
            _spareKeys.pop_back();
            node.key() = key;
            node.mapped() = value;
            _values.insert(std::move(node));
        } else {
            _values.emplace(std::string(key), value);
        }
        _dirty = true;
    } else if (it->second != value) {
        it->second = value;
        _dirty = true;
    }
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return _values.contains(key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    _dirty = true;
}

void PreferenceStore::DeleteAll() {
    if (_values.empty()) return;
    _values.clear();
    _dirty = true;
}

void PreferenceStore::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(_file, ec)) return;
    if (const std::uintmax_t size = std::filesystem::file_size(_file, ec);
        !ec && size > kLargestDataFile) {
        // Nothing this store writes comes near the limit: such a file is not ours to read.
        MoveAside(FileTooLargeText(size));
        return;
    }
    std::ifstream in(_file, std::ios::binary);
    std::ostringstream buffer;
    if (in) buffer << in.rdbuf();
    if (!in || in.bad()) {
        // Unreadable is not corrupt: the data may be fine, so it must not be overwritten.
        _saveBlocked = true;
        Log::Warning("PreferenceStore: cannot read " + _file.string() +
                     "; starting empty and leaving the file untouched");
        return;
    }
    std::string reason;
    std::map<std::string, std::int32_t, std::less<>> values;
    if (ParseValues(buffer.str(), values, reason)) {
        _values = std::move(values);
        return;
    }
    MoveAside(reason);
}

bool PreferenceStore::ParseText(const std::string& text,
                                std::map<std::string, std::int32_t, std::less<>>& values,
                                std::string& reason) {
    return ParseValues(text, values, reason);
}

void PreferenceStore::MoveAside(std::string_view reason) {
    const std::string base = _file.string() + ".corrupt-" + Timestamp();
    std::filesystem::path aside = base;
    std::error_code ec;
    // The first free name wins: the plain base, then base-2, base-3 and so on, so an earlier
    // rescued file is not replaced.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    std::filesystem::rename(_file, aside, ec);
    if (ec) {
        ec.clear();
        // When renaming fails a copy will do: the original stays in place, but its content is
        // kept, so a later save may replace it.
        std::filesystem::copy_file(_file, aside, ec);
    }
    if (ec) {
        // Neither way worked, so the only copy is still at _file; blocking saves keeps it from
        // being overwritten.
        _saveBlocked = true;
        Log::Warning("PreferenceStore: " + _file.string() + " is unreadable (" +
                     std::string(reason) + ") and could not be moved aside (" + ec.message() +
                     "); starting empty without saving over it");
        return;
    }
    Log::Warning("PreferenceStore: " + _file.string() + " was unreadable (" + std::string(reason) +
                 "); moved it to " + aside.string() + " and started empty");
}

bool PreferenceStore::Save() {
    if (_file.empty()) {
        _dirty = false;
        return true;
    }
    auto fail = [this](const std::string& what) {
        if (!_warnedSaveFailure)
            Log::Warning("PreferenceStore: could not save " + _file.string() + ": " + what);
        _warnedSaveFailure = true;
        return false;
    };
    if (_saveBlocked) return fail("the existing file could not be read or moved aside");

    const auto makeFolder = [&](std::string& why) {
        std::error_code ec;
        if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
        if (ec) why = ec.message();
        return !ec;
    };
    std::string error;
    const bool folderWasMade = _folderMade;
    if (!_folderMade && !makeFolder(error)) return fail(error);
    _folderMade = true;

    WriteText();
    if (!_replacer->Replace(_text, ++_saves, error)) {
        // The folder may have gone since an earlier save made it: make it again, once.
        if (!folderWasMade) return fail(error);
        error.clear();
        if (!makeFolder(error)) return fail(error);
        if (!_replacer->Replace(_text, ++_saves, error)) return fail(error);
    }
    _dirty = false;
    _warnedSaveFailure = false;
    return true;
}

void PreferenceStore::WriteText() {
    // The JSON writer's layout at an indent of two, written here into a kept buffer: the writer
    // builds a document and a fresh string at every save.
    bool plain = true;
    for (const auto& [key, value] : _values) plain = plain && PlainKey(key);
    if (!plain || _values.empty()) {
        Json json = Json::object();
        for (const auto& [key, value] : _values) json[key] = value;
        _text = json.dump(2) + "\n";
        return;
    }
    _text.assign("{\n");
    std::size_t left = _values.size();
    for (const auto& [key, value] : _values) {
        _text += "  \"";
        _text += key;
        _text += "\": ";
        char digits[16];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
        _text.append(digits, end);
        _text += --left > 0 ? ",\n" : "\n";
    }
    _text += "}\n";
}

void PreferenceStore::SaveIfDue(double realTimeSeconds, double minInterval) {
    // _lastSave starts far in the past, so the first change is not held back. After an attempt at
    // 10.0 with an interval of 1, a change at 10.4 waits until 11.0. Direct Save calls do not move
    // this clock.
    if (!_dirty || realTimeSeconds - _lastSave < minInterval) return;
    // A failed attempt counts too: retrying every frame would not help and would spin the disk.
    _lastSave = realTimeSeconds;
    Save();
}

}  // namespace engine
