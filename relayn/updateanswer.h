#pragma once

#include <QString>
#include <QUrl>

// The update endpoint's answer, read from the first line of its body.
enum class UpdateKind {
    NoUpdate,  // the line holds "NoNewVersion!"; also every failed request and every other answer
    Automatic, // otherwise it holds "<br>1": download and install
    Manual,    // otherwise, when the text before the first "<" is an absolute http(s) address: the
               // user installs from that page
};

struct UpdateAnswer
{
    UpdateKind kind = UpdateKind::NoUpdate;
    QUrl page; // manual only
};

// The body's first line; lines end at CR LF, LF or CR.
QString firstLine(const QString &body);

// Applies the rules in their order; every test is a case-sensitive substring test. An empty
// answer, an error page or a portal's page names no page and counts as a failed check, so that
// nothing is stopped for it.
UpdateAnswer readUpdateAnswer(const QString &firstLine);
