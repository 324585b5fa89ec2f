// Wobble engine — replacing a small file so that no reader ever sees it empty or half written.
#include "engine/prefs/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>

namespace engine {
namespace {

constexpr std::string_view TEMPORARY_MARK = ".tmp-";
constexpr std::size_t RANDOM_DIGITS = 16;

bool WriteAll(int fd, std::string_view text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

/// The decimal digits of `value` appended to `out`.
void AppendNumber(std::string& out, std::uint64_t value) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

/// Reads a run of decimal digits from the front of `text`.
bool TakeNumber(std::string_view& text, long long& value) {
    const char* end = text.data() + text.size();
    auto [next, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || next == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(next - text.data()));
    return true;
}

/// "<fileName>.tmp-<pid>-<sequence>-<16 hex>" gives the pid; anything else is not ours.
bool ParseTemporaryName(std::string_view fileName, std::string_view name, long long& pid) {
    if (name.size() <= fileName.size() || name.substr(0, fileName.size()) != fileName) return false;
    name.remove_prefix(fileName.size());
    if (name.substr(0, TEMPORARY_MARK.size()) != TEMPORARY_MARK) return false;
    name.remove_prefix(TEMPORARY_MARK.size());
    long long sequence = 0;
    if (!TakeNumber(name, pid) || pid <= 0 || name.empty() || name.front() != '-') return false;
    name.remove_prefix(1);
    if (!TakeNumber(name, sequence) || name.empty() || name.front() != '-') return false;
    name.remove_prefix(1);
    if (name.size() != RANDOM_DIGITS) return false;
    for (const char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool ProcessIsGone(long long pid) {
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view text,
                           std::uint64_t sequence, std::string& error) {
    return AtomicFileReplacer(file).Replace(text, sequence, error);
}

AtomicFileReplacer::AtomicFileReplacer(const std::filesystem::path& file)
    : _file(file.string()),
      _folder(file.has_parent_path() ? file.parent_path().string() : "."),
      _fileName(file.filename().string()) {
    // The folder, a separator, the name, and the mark, pid, sequence and random digits.
    _temporary.reserve(_folder.size() + _fileName.size() + 80);
}

void AtomicFileReplacer::NameTemporary(std::uint64_t sequence) {
    const std::uint64_t bits = (static_cast<std::uint64_t>(_random()) << 32) ^ _random();
    char hex[RANDOM_DIGITS + 1];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(bits));
    // As `folder / name` joins them: no second separator after a folder that ends in one.
    _temporary.assign(_folder);
    if (!_temporary.empty() && _temporary.back() != '/') _temporary += '/';
    _temporary += _fileName;
    _temporary += TEMPORARY_MARK;
    AppendNumber(_temporary, static_cast<std::uint64_t>(::getpid()));
    _temporary += '-';
    AppendNumber(_temporary, sequence);
    _temporary += '-';
    _temporary += hex;
}

bool AtomicFileReplacer::Replace(std::string_view text, std::uint64_t sequence,
                                 std::string& error) {
    int fd = -1;
    // A name already taken can only be a clash of random bits; a fresh draw settles it.
    for (int attempt = 0; attempt < 4 && fd < 0; ++attempt) {
        NameTemporary(sequence);
        fd = ::open(_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Durable before the rename: otherwise a power cut could leave the new name on an empty
    // file.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    const int closeErrno = errno;
    if (!written || !closed) {
        ::unlink(_temporary.c_str());
        error = std::strerror(!written ? writeErrno : closeErrno);
        return false;
    }
    if (::rename(_temporary.c_str(), _file.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(_temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    if (const int dir = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::vector<std::string> RemoveStaleTemporaries(const std::filesystem::path& file,
                                                std::chrono::seconds maxAge) {
    std::vector<std::string> removed;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const std::string fileName = file.filename().string();
    const std::string earlierVersion = fileName + ".tmp";
    const auto now = std::filesystem::file_time_type::clock::now();
    std::error_code walk;
    for (std::filesystem::directory_iterator it(folder, walk), end; !walk && it != end;
         it.increment(walk)) {
        const std::filesystem::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        long long pid = 0;
        const bool current = ParseTemporaryName(fileName, name, pid);
        if (!current && name != earlierVersion) continue;
        std::error_code ec;
        if (!entry.is_regular_file(ec)) continue;
        const auto modified = entry.last_write_time(ec);
        const bool old = !ec && now - modified > maxAge;
        // The earlier version's one fixed name: no save of this version writes it.
        const bool stale = !current || old || pid == ::getpid() || ProcessIsGone(pid);
        if (stale && std::filesystem::remove(entry.path(), ec)) removed.push_back(name);
    }
    return removed;
}

}  // namespace engine
