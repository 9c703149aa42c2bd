#pragma once

#include "relaynport.h"

// A port for tests where nothing is asked, shown or opened.
class SilentPort : public RelaynPort
{
public:
    void message(QWidget *, const QString &) override { }
    void openPage(const QUrl &) override { }
};
