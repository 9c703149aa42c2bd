#pragma once

#include <QByteArray>
#include <QString>

class HttpClient;

// "Sitelark" ("Sitelark.exe" on Windows): the program Relayn stops, replaces and starts.
QString sitelarkFileName();

// The installed Sitelark: beside Relayn's own executable. The current folder is never used, so
// another program of that name there is never replaced or started.
QString installedSitelark();

// The first bytes of every program of this platform: the ELF magic, "MZ" on Windows.
QByteArray executableMagic();

// Downloads the new program ("/sl.exe") and its signature ("/sl.exe.minisig") from the site,
// checks that the publisher key signs it, that the signature names the file ("file:sl.exe") and a
// version later than the running one, and that it is a program of this platform, and puts it in
// place of target. Throws Error saying why nothing was installed.
void installUpdate(HttpClient &http, const QString &site, const QString &target, const QString &runningVersion,
                   const QByteArray &publicKey);
