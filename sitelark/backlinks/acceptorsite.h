#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The site the backlinks should lead to: its host, its "www." form and both schemes alike.
class AcceptorSite
{
public:
    // A host ("mysite.ru") or an address of the site; nothing when it names no host.
    static std::optional<AcceptorSite> named(const QString &text);

    QString host() const { return m_host; }
    bool contains(const QUrl &address) const;

private:
    explicit AcceptorSite(const QString &host) : m_host(host) { }
    QString m_host; // in lower case, without "www."
};
