#pragma once

#include "base/colors.h"

#include <QString>

// One entry of a link list: a text drawn in its colour (0 is black).
struct LinkEntry
{
    QString text;
    ColorValue color = Colors::Black;

    friend bool operator==(const LinkEntry &, const LinkEntry &) = default;
};
