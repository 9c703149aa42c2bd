#pragma once

#include "glavnaya.h"

#include <QByteArray>

class QApplication;
class RelaynPort;

// Runs the updater over the application's arguments: shows its window minimised and returns
// when the window has closed. publicKey is the publisher key every installed update must be
// signed with.
int runRelayn(QApplication &app, RelaynPort &port, const QByteArray &publicKey, const RelaynTimings &timings = {});
