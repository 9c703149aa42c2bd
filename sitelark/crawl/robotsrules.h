#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringView>

// What a site's robots.txt lets a crawler request, read as RFC 9309 says: the groups of the
// crawler's product token (else those of "*") apply, the longest matching rule decides, and an
// allow rule wins a tie with a disallow rule. Patterns may hold "*" (any run of characters) and end
// with "$" (the end of the path).
class RobotsRules
{
public:
    // A crawler reads at least this much of a robots.txt; the rest is left unread.
    static constexpr qsizetype MaxFileSize = 500 * 1000;

    // Nothing is forbidden: no robots.txt (a 4xx answer) or no group for the crawler.
    RobotsRules() = default;
    // Everything is forbidden: the robots.txt could not be had (a 5xx answer or no answer at all).
    static RobotsRules disallowAll();
    // The rules of a robots.txt for the product token (letter case does not count).
    static RobotsRules parse(QByteArrayView text, QByteArrayView productToken);
    // The rules that an answer to a robots.txt request gives: the file's for 2xx, none for 4xx,
    // everything forbidden for any other status, 0 meaning no answer.
    static RobotsRules fromAnswer(int status, QByteArrayView body, QByteArrayView productToken);

    // Whether the path with its query ("/a/b?c=d", percent-encoded as in the address) may be
    // crawled. "/robots.txt" always may.
    bool allows(QByteArrayView pathAndQuery) const;

private:
    struct Rule
    {
        QByteArray pattern; // normalised, "$" kept at its end
        bool allow = false;
    };
    QList<Rule> m_rules;
};
