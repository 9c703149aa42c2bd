#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Hands files and addresses to the desktop. Tests replace the opener to see what was opened.
namespace Shell {

void open(const QUrl &url);
void setOpener(std::function<void(const QUrl &)> opener); // empty restores the desktop's

// True for an absolute http or https address.
bool isWebAddress(const QString &address);
// Opens the address only when it is an absolute http or https address; returns whether it did.
bool openWebAddress(const QString &address);

} // namespace Shell
