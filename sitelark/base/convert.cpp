/*
 * Reads integers strictly and dates leniently. parseInteger() accepts the whole text or nothing,
 * and the date functions share shortDateFormat(), so that a written date carries its full year and
 * is read back in the same format.
 */
#include "base/convert.h"

#include <QRegularExpression>

namespace {

int digitValue(QChar c, int base)
{
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c.unicode() - u'A' + 10;
    // A letter in a decimal number is refused here: "a" is 10, which is not below the base.
    return v < base ? v : -1;
}

} // namespace

std::optional<int> parseInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it, such as "-" or "$", is not a number.
    if (i >= text.size())
        return std::nullopt;
    const quint64 limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            return std::nullopt;
        value = value * base + d;
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > limit)
            return std::nullopt;
    }
    // "$FFFFFFFF" becomes -1. The result is kept in 64 bits so that negating the smallest int does
    // not overflow.
    const auto result = static_cast<qint64>(base == 16 ? static_cast<qint32>(static_cast<quint32>(value))
                                                       : static_cast<qint64>(value));
    return static_cast<int>(negative ? -result : result);
}

QString shortDateFormat(const QLocale &locale)
{
    // Matches exactly two y's: "dd.MM.yy" is widened and "yyyy" is left alone.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    QString format = locale.dateFormat(QLocale::ShortFormat);
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return format;
}

QString dateToString(QDate date, const QLocale &locale)
{
    return locale.toString(date, shortDateFormat(locale));
}

QDate stringToDate(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QDate date = locale.toDate(trimmed, shortDateFormat(locale));
    // A date typed in the locale's own short form, perhaps with a two-digit year, gets a second
    // try.
    if (!date.isValid())
        date = locale.toDate(trimmed, QLocale::ShortFormat);
    return date;
}
