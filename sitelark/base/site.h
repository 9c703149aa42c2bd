#pragma once

#include <QString>

// Addresses of the maker's site: build-time values that the environment variable of the same
// name overrides. An empty site means nothing is contacted.
namespace Site {
QString siteUrl();        // SITELARK_SITE_URL, without a trailing "/"
QString searchStartUrl(); // SITELARK_SEARCH_START_URL
QString homePage();       // empty when there is no site
QString orderingPage();   // empty when there is no site
} // namespace Site
