#pragma once

#include <QList>
#include <QString>

// Colour values: $00BBGGRR for an RGB colour, $FF000000 plus an index for a system colour.
using ColorValue = quint32;

namespace Colors {

constexpr ColorValue Black = 0x00000000;
constexpr ColorValue Red = 0x000000FF;
constexpr ColorValue Fuchsia = 0x00FF00FF;
constexpr ColorValue MoneyGreen = 0x00C0DCC0;
constexpr ColorValue WindowText = 0xFF000008;
constexpr ColorValue MenuHighlight = 0xFF00001D;
constexpr ColorValue None = 0x1FFFFFFF;
constexpr ColorValue Default = 0x20000000;

struct NamedColor
{
    const char *name;
    ColorValue value;
};

// The 52 named colours in their table order.
const QList<NamedColor> &table();

// The name from the table, else "$" and 8 upper-case hexadecimal digits.
QString toString(ColorValue color);
// A name of the table in any letter case, else a decimal or "$"/"0x" hexadecimal number.
// Throws Error when the text is neither.
ColorValue fromString(const QString &text);
// The RGB value (0xRRGGBB) to draw with; system colours take the classic desktop values.
quint32 toRgb(ColorValue color);

} // namespace Colors
