// Wobble framework — local files: JSON text written and whole files read with their encoding.
#include "framework/io/FileSystem.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/TextFile.h"
#include "framework/io/TextDecoding.h"
#include "framework/io/UrlReader.h"

namespace tz::vesk::framework::io {
namespace {

// Turns the current errno into a filesystem_error that carries the path. Callers set errno to 0
// before the operation, so a code left by an earlier call is not reported; streams need not set
// errno on failure, and then EIO stands in, as code 0 would mean success.
[[noreturn]] void ThrowFileError(const char* what, const std::string& path) {
    const int code = errno != 0 ? errno : EIO;
    throw std::filesystem::filesystem_error(what, std::filesystem::path(path),
                                            std::error_code(code, std::generic_category()));
}

std::string ReadLocalFile(const std::string& filePath) {
    errno = 0;
    std::string bytes;
    std::string sizeError;
    // A failed read has two outcomes: text in sizeError is reported as file_too_large, and an
    // empty sizeError leaves errno to tell the cause.
    if (!engine::ReadTextFile(filePath, bytes, &sizeError)) {
        if (!sizeError.empty())
            throw std::filesystem::filesystem_error(
                sizeError, std::filesystem::path(filePath),
                std::make_error_code(std::errc::file_too_large));
        ThrowFileError("cannot read file", filePath);
    }
    return DecodeText(bytes);
}

}  // namespace

// The base is initialised before the members, so the message is built from both strings before
// they are moved from.
WebRequestError::WebRequestError(std::string url, std::string status)
    : std::runtime_error("Web request for " + url + " failed: " + status),
      _url(std::move(url)),
      _status(std::move(status)) {}

std::string FileSystem::ReadAllText(const std::string& filePath, const UrlReadOptions& options) {
    return ReadAllTextOnAndroid(filePath, options);
}

// One reader for every platform: on Android the application package is only reachable through
// URLs (jar:file://...), elsewhere URLs are simply remote or file URLs.
std::string FileSystem::ReadAllTextOnAndroid(const std::string& filePath,
                                             const UrlReadOptions& options) {
    if (filePath.find("://") == std::string::npos) return ReadLocalFile(filePath);
    return ReadUrl(filePath, options);
}

void FileSystem::WriteAllText(const std::string& filePath, std::string_view text) {
    const std::filesystem::path path(filePath);
    // A bare file name has no parent path, so there is no folder to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    // Cleared only after the folders are made, so that errno describes the open or the write.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) ThrowFileError("cannot write file", filePath);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Pushes buffered bytes out now; a failure during the destructor's close would go unnoticed by
    // the check below.
    out.flush();
    if (!out) ThrowFileError("cannot write file", filePath);
}

// After the scheme, "u:p@host/a?k=1#f" becomes "***@host/a?***": the credentials and the query are
// masked and the fragment is dropped. A path without "://" comes back unchanged.
std::string FileSystem::RedactedLocation(std::string_view path) {
    const std::size_t scheme = path.find("://");
    if (scheme == std::string_view::npos) return std::string(path);
    std::string out(path.substr(0, scheme + 3));
    std::string_view rest = path.substr(scheme + 3);
    // The authority is cut off first, so an '@' in the path or query is not taken for the end of
    // credentials.
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    // The last '@' counts, so a password that itself contains one is removed whole.
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        out += "***@";
        rest.remove_prefix(at + 1);
    }
    const std::size_t query = rest.find_first_of("?#");
    out += rest.substr(0, query);
    if (query != std::string_view::npos && rest[query] == '?') out += "?***";
    return out;
}

}  // namespace tz::vesk::framework::io
