#pragma once

#include <QString>
#include <QStringView>

// One checked address of a site crawl, as the results list it.
namespace Crawl {

enum class Kind {
    Page,     // a page of the site, crawled
    Resource, // an address of the site that is not a page (image, script, style, file): checked only
    External, // an address of another site: checked only
    Other,    // another scheme (mailto:, javascript:, tel:…): listed, never requested
    Robots,   // a page that robots.txt forbids: not requested
    Skipped,  // a page beyond the depth or the page limit: not requested
};

// Whether addresses of the kind are requested (pages, resources, external addresses).
bool isRequested(Kind kind);
// "page", "resource", "external", "other", "robots", "skipped".
QString kindName(Kind kind);

// The status of an address that got no HTTP answer.
inline constexpr int NoStatus = -1;

struct Row
{
    QString address;       // absolute, without its fragment
    int status = NoStatus; // the HTTP status, NoStatus for a failure without one
    Kind kind = Kind::Page;
    int depth = 0;   // clicks from the start page
    QString foundOn; // the page it was first found on; empty for the start page
    QString anchor;  // the text of that first link (anchorText)
    bool nofollow = false;
    QString redirect; // the final address after redirects; empty when none
    QString error;    // the failure in words
    qint64 ms = 0;    // the time its request took

    // Status 400 or above, or no answer at all, for an address that was requested.
    bool broken() const;
};

// A link's text as the results keep it: runs of white space as one space, trimmed, at most 200
// characters (a surrogate pair is never cut).
QString anchorText(QStringView text);

} // namespace Crawl
