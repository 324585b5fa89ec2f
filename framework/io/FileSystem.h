// Wobble framework — values saved as JSON files and loaded back; whole text files read from disk
// or from a URL.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/io/JsonValue.h"
#include "framework/io/Serialized.h"

namespace tz::vesk::framework::io {

/// How a URL is fetched.
struct UrlReadOptions {
    /// The whole request, connection included, must finish within this time.
    std::chrono::milliseconds timeout{10000};
};

/// A URL read that failed: no connection, a timeout, a refused redirect or an HTTP error status.
/// The URL in the message has any user name, password and query removed, so nothing secret
/// reaches a log that prints the error.
class WebRequestError : public std::runtime_error {
public:
    WebRequestError(std::string url, std::string status);
    const std::string& Url() const { return _url; }
    const std::string& Status() const { return _status; }

private:
    std::string _url;
    std::string _status;
};

/// Everything here blocks the calling thread until it is done. Failures are thrown to the caller:
/// std::filesystem::filesystem_error for the local file system, WebRequestError for URLs and
/// JsonError for text that does not hold the expected value.
class FileSystem {
public:
    /// Writes `value` as compact JSON in UTF-8 without a byte-order mark, replacing the file and
    /// creating its folder (and missing parents) first.
    template <class T>
    static void Save(const std::string& filePath, const T& value) {
        WriteAllText(filePath, WriteJsonText(ToJsonValue(value)));
    }

    /// Reads the value saved at `filePath` (a local path or a URL, as ReadAllText). An empty file
    /// gives the default value of T.
    template <class T>
    static T Load(const std::string& filePath, const UrlReadOptions& options = {}) {
        const std::string text = ReadAllText(filePath, options);
        T value{};
        if (text.empty()) return value;
        try {
            FromJsonValue(ReadJsonText(text), value);
        } catch (const JsonError& error) {
            throw JsonError(RedactedLocation(filePath) + ": " + error.what());
        }
        return value;
    }

    /// The whole text at `filePath`. A path containing "://" is a URL, fetched over http, https
    /// or file (redirects are followed to http and https only); any other path is a local file
    /// whose encoding comes from its byte-order mark, UTF-8 when it has none.
    static std::string ReadAllText(const std::string& filePath, const UrlReadOptions& options = {});

    /// `path` fit for a message: a URL without its user name, password and query.
    static std::string RedactedLocation(std::string_view path);

private:
    static std::string ReadAllTextOnAndroid(const std::string& filePath,
                                            const UrlReadOptions& options);
    static void WriteAllText(const std::string& filePath, std::string_view text);
};

}  // namespace tz::vesk::framework::io
