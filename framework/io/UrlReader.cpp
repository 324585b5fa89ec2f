// Wobble framework — whole texts fetched from URLs through libcurl.
#include "framework/io/UrlReader.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <memory>
#include <mutex>

namespace tz::vesk::framework::io {

#ifdef __EMSCRIPTEN__

// A page cannot block on the network: a synchronous read would need the whole program turned
// asynchronous (ASYNCIFY), which the routines' tail calls rule out. The browser build reports
// that instead of failing somewhere inside.
std::string ReadUrl(const std::string& url, const UrlReadOptions&) {
    throw WebRequestError(FileSystem::RedactedLocation(url),
                          "URL reads are not available in the browser build");
}

#else
namespace {

// Runs one blocking libcurl transfer per call and collects the body in a string. ReadUrl
// configures a fresh handle and performs the transfer, during which AppendBody receives the data
// in chunks; it returns the full chunk size because libcurl takes any other count as a write
// error. Failures surface as WebRequestError with the redacted URL.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void InitialiseCurlOnce() {
    static std::once_flag once;
    // Global setup has to precede the first easy handle; call_once makes concurrent first callers
    // wait until it has finished.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::string ReadUrl(const std::string& url, const UrlReadOptions& options) {
    InitialiseCurlOnce();
    const std::string shownUrl = FileSystem::RedactedLocation(url);
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw WebRequestError(shownUrl, "the request could not be created");

    std::string body;
    char error[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);

    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        std::string status = "curl error " + std::to_string(static_cast<int>(result)) + " (" +
                             (error[0] != '\0' ? error : curl_easy_strerror(result)) + ")";
        // The error buffer may quote the URL as given; keep credentials out of the message.
        if (status.find(url) != std::string::npos)
            status.replace(status.find(url), url.size(), shownUrl);
        throw WebRequestError(shownUrl, status);
    }
    long code = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
    if (code >= 400) throw WebRequestError(shownUrl, "HTTP status " + std::to_string(code));
    return body;
}

#endif  // __EMSCRIPTEN__

}  // namespace tz::vesk::framework::io
