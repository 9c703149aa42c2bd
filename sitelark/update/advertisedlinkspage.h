#pragma once

#include "update/advertisedlinks.h"

class HttpClient;

namespace AdvertisedLinks {

// The start must not hang on a server that never answers, nor on one that sends a byte at a time:
// the page comes within this time in all.
inline constexpr int RequestTimeoutMs = 10000;
// A longer first line is refused as a failed request.
inline constexpr qsizetype MaxLineLength = 1024 * 1024;

// Sets the client's Accept-Charset to UTF-8, for good, then reads "/progs/links.html" of the
// maker's site with it and parses its first line. Nothing is fetched when site is empty. Throws
// Error when the request fails.
AdvertisedLinkRecords load(HttpClient &client, const QString &site, int timeoutMs = RequestTimeoutMs);

} // namespace AdvertisedLinks
