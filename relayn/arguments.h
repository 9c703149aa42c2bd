#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The version Sitelark hands over: its first argument must contain "/u" (letter case counts,
// anywhere in it), and the version is that argument from its third character on ("/u120.1"
// gives "120.1", "x/u9" gives "u9"). Nothing when there is no such argument.
std::optional<QString> versionArgument(const QStringList &arguments);
