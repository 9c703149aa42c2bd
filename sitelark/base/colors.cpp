/*
 * Converts colour values to and from text and to drawable RGB. One table of names serves both
 * toString() and fromString(), and numbers cover the colours it lacks. Plain colours hold blue in
 * the high byte and red in the low one, while systemRgb is already in RGB order, so toRgb() swaps
 * bytes only for the former.
 */
#include "base/colors.h"

#include "base/convert.h"
#include "base/error.h"

namespace Colors {

namespace {

// The top byte FF marks a system colour: sys(15) is 0xFF00000F.
constexpr ColorValue sys(quint32 index)
{
    return 0xFF000000u | index;
}

// Classic desktop values of the system colours, indexed by system colour number.
constexpr quint32 systemRgb[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
    0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF, 0x696969,
    0xE3E3E3, 0x000000, 0xFFFFE1, 0xB5B5B5, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
};

} // namespace

// The values have red lowest, so clMaroon, a dark red, is 0x000080. toString() takes the first
// match, so of two names with one value the earlier would be written.
const QList<NamedColor> &table()
{
    static const QList<NamedColor> colors = {
        {"clBlack", 0x000000},
        {"clMaroon", 0x000080},
        {"clGreen", 0x008000},
        {"clOlive", 0x008080},
        {"clNavy", 0x800000},
        {"clPurple", 0x800080},
        {"clTeal", 0x808000},
        {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0},
        {"clRed", 0x0000FF},
        {"clLime", 0x00FF00},
        {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000},
        {"clFuchsia", 0xFF00FF},
        {"clAqua", 0xFFFF00},
        {"clWhite", 0xFFFFFF},
        {"clMoneyGreen", 0xC0DCC0},
        {"clSkyBlue", 0xF0CAA6},
        {"clCream", 0xF0FBFF},
        {"clMedGray", 0xA4A0A0},
        {"clActiveBorder", sys(10)},
        {"clActiveCaption", sys(2)},
        {"clAppWorkSpace", sys(12)},
        {"clBackground", sys(1)},
        {"clBtnFace", sys(15)},
        {"clBtnHighlight", sys(20)},
        {"clBtnShadow", sys(16)},
        {"clBtnText", sys(18)},
        {"clCaptionText", sys(9)},
        {"clDefault", Default},
        {"clGradientActiveCaption", sys(27)},
        {"clGradientInactiveCaption", sys(28)},
        {"clGrayText", sys(17)},
        {"clHighlight", sys(13)},
        {"clHighlightText", sys(14)},
        {"clHotLight", sys(26)},
        {"clInactiveBorder", sys(11)},
        {"clInactiveCaption", sys(3)},
        {"clInactiveCaptionText", sys(19)},
        {"clInfoBk", sys(24)},
        {"clInfoText", sys(23)},
        {"clMenu", sys(4)},
        {"clMenuBar", sys(30)},
        {"clMenuHighlight", sys(29)},
        {"clMenuText", sys(7)},
        {"clNone", None},
        {"clScrollBar", sys(0)},
        {"cl3DDkShadow", sys(21)},
        {"cl3DLight", sys(22)},
        {"clWindow", sys(5)},
        {"clWindowFrame", sys(6)},
        {"clWindowText", sys(8)},
    };
    return colors;
}

QString toString(ColorValue color)
{
    for (const NamedColor &c : table()) {
        if (c.value == color)
            return QString::fromLatin1(c.name);
    }
    // A colour without a name, such as 0x00ABCDEF, becomes "$00ABCDEF", which fromString() reads
    // back.
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

ColorValue fromString(const QString &text)
{
    for (const NamedColor &c : table()) {
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    }
    // Values from 0x80000000 up arrive as negative integers, and the cast restores their bits.
    if (const auto number = parseInteger(text))
        return static_cast<ColorValue>(*number);
    throw Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

quint32 toRgb(ColorValue color)
{
    if ((color & 0xFF000000u) == 0xFF000000u) {
        const quint32 index = color & 0xFF;
        // Only the low byte counts as the index, and one past the end of systemRgb gives black.
        return index < std::size(systemRgb) ? systemRgb[index] : 0;
    }
    // Neither value is a real colour. Without this test None, 0x1FFFFFFF, would lose its top byte
    // and come out white.
    if (color == None || color == Default)
        return 0;
    // Swaps red and blue: clSkyBlue, 0xF0CAA6, becomes 0xA6CAF0.
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

} // namespace Colors
