#pragma once

#include "backlinks/donorlist.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <array>
#include <optional>

// What a backlink check found on one donor page, and what it makes of it.
namespace Backlinks {

// A link of the donor page to the acceptor site.
struct Backlink
{
    QString address;
    QString anchor;              // its text, or the alt of a linked image
    QString rel;                 // in lower case, as written
    std::optional<bool> visible; // to a reader; unknown when the page was not rendered
};

struct DonorPage
{
    Donor donor;
    int status = 0;       // of the final answer; 0: no answer
    QString finalAddress; // where redirects ended; empty without any
    QString error;        // why there is no answer, or the page could not be read
    QString xRobotsTag;
    QString metaRobots;
    QUrl canonical;
    bool robotsTxtForbids = false; // its robots.txt forbids the page to every crawler ("*")
    QList<Backlink> links;         // to the acceptor, in document order
};

enum class Verdict { Ok, Nofollow, Hidden, Noindex, Missing, WrongTarget, PageError };
inline constexpr std::array AllVerdicts = {Verdict::Ok,      Verdict::Nofollow,    Verdict::Hidden,   Verdict::Noindex,
                                           Verdict::Missing, Verdict::WrongTarget, Verdict::PageError};

// "ok", "nofollow", "hidden", "noindex", "missing", "wrong-target", "page-error".
QString verdictName(Verdict verdict);

// The verdict on one link of the page, or on the page without one (link null). The first that
// holds decides: page-error (no 200 answer), missing (no link), wrong-target (the donor names
// another acceptor page), noindex (a robots meta or header says noindex or none, the canonical
// address is another page, or robots.txt forbids the page), hidden, nofollow (the link's rel names
// nofollow, sponsored or ugc, or a robots meta or header says nofollow or none), ok.
Verdict verdict(const DonorPage &page, const Backlink *link);

// The rel words that matter to search engines ("nofollow sponsored ugc"), in that order.
QString relFlags(const QString &rel);

} // namespace Backlinks
