// The curl client's choice of library, for the engine and its tests (not a
// public header: game code makes the client through Http.h).
#pragma once

#include <memory>
#include <string>

#include "platform/net/Http.h"

namespace ts {

/// The shared library the curl client loads at its first request.
inline constexpr const char* kCurlLibrary = "libcurl.so.4";

/// The curl client loading `library` (a file name the loader looks up, or a
/// path) instead. Without it every request fails with a connection error
/// that names it.
std::unique_ptr<HttpClient> MakeCurlHttpClient(const CurlOptions& options, const std::string& library);

}  // namespace ts
