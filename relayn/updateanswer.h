#pragma once

#include <QString>
#include <QUrl>

// The update endpoint's answer, read from the first line of its body.
enum class UpdateKind {
    NoUpdate,  // the line holds "NoNewVersion!" (also every failed request)
    Automatic, // otherwise it holds "<br>1": download and install
    Manual,    // otherwise: the user installs from the page the line names
};

struct UpdateAnswer
{
    UpdateKind kind = UpdateKind::NoUpdate;
    QUrl page; // manual only: the text before the first "<" when it is an absolute http(s) address
};

// The body's first line; lines end at CR LF, LF or CR.
QString firstLine(const QString &body);

// Applies the rules in their order; every test is a case-sensitive substring test.
UpdateAnswer readUpdateAnswer(const QString &firstLine);
