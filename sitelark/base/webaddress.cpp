/*
 * Checks web addresses and rewrites them for display. For display, two scans decide which work is
 * needed, then the host is converted to Unicode and the escapes are decoded, with anything that
 * cannot be converted left as it was. The host step finds its range with authorityStart and then
 * authorityLength, which needs the start. Parsing is separate and leaves the syntax to QUrl.
 */
#include "base/webaddress.h"

#include <utility>

namespace WebAddress {

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The byte of the escape at i, or -1 when no "%" and two hexadecimal digits stand there.
int escapedByte(QStringView text, qsizetype i)
{
    if (i + 2 >= text.size() || text[i] != u'%')
        return -1;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The code point of the UTF-8 sequence of escapes at i and its length in bytes, or 0 bytes when
// no valid sequence of a non-ASCII character begins there.
std::pair<char32_t, int> utf8Sequence(QStringView text, qsizetype i)
{
    const int lead = escapedByte(text, i);
    // A lead of -1, a continuation byte and the overlong starters C0 and C1 all end as 0. F5 and
    // above would pass the test for three bytes, so the next line turns them away.
    int length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (lead >= 0xF5)
        length = 0;
    if (length == 0)
        return {0, 0};
    // Keeps the lead byte's payload bits: 5, 4 or 3 for lengths 2, 3 and 4. For "%D0%96", D0
    // leaves 0x10, and adding the low six bits of 96 gives (0x10 << 6) | 0x16 = U+0416.
    char32_t code = char32_t(lead) & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        const int next = escapedByte(text, i + 3 * k);
        if (next < 0x80 || next > 0xBF)
            return {0, 0};
        code = (code << 6) | char32_t(next & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, surrogates and values past Unicode's end. "%E0%80%80" gives 0, below
    // the 0x800 that three bytes must reach.
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {0, 0};
    return {code, length};
}

// Characters that show nothing or pass for a plain space stay escaped, so the reader can tell they
// are there; "%C2%A0", a no-break space, is one.
bool isVisible(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return false;
    default: return true;
    }
}

QString withEscapesDecoded(const QString &address)
{
    const QStringView text(address);
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const auto [code, length] = text[i] == u'%' ? utf8Sequence(text, i) : std::pair<char32_t, int>{0, 0};
        if (length > 0 && isVisible(code)) {
            result += QStringView(QChar::fromUcs4(code));
            // Every byte took three characters. On failure only one character is passed, so an
            // escape right after it still gets its own try.
            i += 3 * length;
        } else {
            result += text[i];
            ++i;
        }
    }
    return result;
}

QString withUnicodeHost(const QString &address)
{
    const qsizetype start = authorityStart(address);
    if (start < 0)
        return address;
    const qsizetype end = start + authorityLength(address, start);
    // Searching back from the authority's end ignores an "@" in the path; one found before start
    // means there is no user part.
    qsizetype hostStart = address.lastIndexOf(u'@', end - 1);
    hostStart = hostStart < start ? start : hostStart + 1;
    qsizetype hostEnd = address.indexOf(u':', hostStart);
    // A colon beyond the authority belongs to the path or query, not to a port.
    if (hostEnd < 0 || hostEnd > end)
        hostEnd = end;
    const QStringView host = QStringView(address).mid(hostStart, hostEnd - hostStart);
    if (!host.contains(QLatin1StringView("xn--"), Qt::CaseInsensitive))
        return address;
    // Without this option Qt keeps the encoded form for domains outside its own list.
    const QString unicode = QUrl::fromAce(host.toLatin1(), QUrl::IgnoreIDNWhitelist);
    if (unicode.isEmpty())
        return address;
    return address.left(hostStart) + unicode + QStringView(address).mid(hostEnd);
}

} // namespace

qsizetype authorityStart(QStringView address)
{
    const QLatin1StringView separator("://");
    const qsizetype at = address.indexOf(separator);
    // isLetter accepts letters of any script; the loop below then narrows the whole scheme to
    // ASCII.
    if (at <= 0 || !address.front().isLetter())
        return -1;
    for (const QChar c : address.left(at)) {
        const char16_t u = c.unicode();
        const bool schemeCharacter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'+' || u == u'-' || u == u'.';
        if (!schemeCharacter)
            return -1;
    }
    return at + separator.size();
}

qsizetype authorityLength(QStringView address, qsizetype start)
{
    qsizetype end = start;
    while (end < address.size() && address[end] != u'/' && address[end] != u'?' && address[end] != u'#')
        ++end;
    return end - start;
}

QUrl parse(const QString &text)
{
    // Strict mode makes malformed text invalid instead of repairing it.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
        return url;
    return QUrl();
}

QString readable(const QString &address)
{
    // Most addresses have neither an escape nor an encoded label ("xn--"): two quick scans tell.
    const bool escapes = address.contains(u'%');
    // The cheap exact scan for "--" spares most addresses the case-insensitive one.
    const bool hyphens = address.contains(u"--");
    const bool encodedHost = hyphens && address.contains(u"xn--", Qt::CaseInsensitive);
    if (!escapes && !encodedHost)
        return address;
    // The host goes first: letters decoded from escapes inside it, such as Cyrillic ones, would be
    // lost in its conversion to Latin-1.
    QString result = encodedHost ? withUnicodeHost(address) : address;
    return escapes ? withEscapesDecoded(result) : result;
}

} // namespace WebAddress
