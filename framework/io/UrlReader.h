// Wobble framework — whole texts fetched from URLs (internal to file storage).
#pragma once

#include <string>

#include "framework/io/FileSystem.h"

namespace tz::vesk::framework::io {

/// Fetches `url` over http, https or file and returns the body; redirects are followed only to
/// http and https. Throws WebRequestError on a transport failure, a timeout or an HTTP status of
/// 400 and above.
std::string ReadUrl(const std::string& url, const UrlReadOptions& options);

}  // namespace tz::vesk::framework::io
