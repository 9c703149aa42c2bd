#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Hands files and addresses to the desktop. Tests replace the opener to see what was opened.
namespace Shell {

// Returns whether the desktop took the address.
bool open(const QUrl &url);
void setOpener(std::function<void(const QUrl &)> opener); // one that always succeeds; empty restores the desktop's
void setOpenerWithResult(std::function<bool(const QUrl &)> opener); // one that says whether it opened

// True for an absolute http or https address.
bool isWebAddress(const QString &address);
// Opens the address only when it is an absolute http or https address; returns whether it did.
bool openWebAddress(const QString &address);

} // namespace Shell
