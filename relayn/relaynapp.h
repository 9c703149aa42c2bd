#pragma once

#include <QByteArray>

class QApplication;
class RelaynPort;

// Runs the updater over the application's arguments: shows its window minimised and returns
// when the window has closed. publicKey is the publisher key every installed update must be
// signed with; every request fails after transferTimeoutMs without progress.
int runRelayn(QApplication &app, RelaynPort &port, const QByteArray &publicKey, int transferTimeoutMs);
