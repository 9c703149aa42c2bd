#include "referer/refererengines.h"

#include "base/urlcodec.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

namespace Referer {

static_assert(sizeof(YahooTrackingA) == 28 + 1 && YahooTrackingA[27] == '_');
static_assert(sizeof(YahooTrackingB) == 109 + 1);
static_assert(sizeof(NigmaTrackingC) == 4 + 1);

QString searchHost(Engine engine, const Zones &zones)
{
    switch (engine) {
    case Engine::Google: return QStringLiteral("www.google.") + zones.google;
    case Engine::Yandex: return QStringLiteral("yandex.") + zones.yandex;
    case Engine::MailRu: return QStringLiteral("go.mail.ru");
    case Engine::Rambler: return QStringLiteral("nova.rambler.ru");
    case Engine::Yahoo: return QStringLiteral("ru.search.yahoo.com");
    case Engine::Bing: return QStringLiteral("www.bing.com");
    case Engine::Nigma:
    case Engine::Aport: return siteDomain(engine, zones);
    }
    return {};
}

QString siteDomain(Engine engine, const Zones &zones)
{
    switch (engine) {
    case Engine::Google: return checkBoxCaption(engine) + zones.google;
    case Engine::Yandex: return checkBoxCaption(engine) + zones.yandex;
    default: return checkBoxCaption(engine);
    }
}

QString checkBoxCaption(Engine engine)
{
    switch (engine) {
    case Engine::Google: return QStringLiteral("google.");
    case Engine::Yandex: return QStringLiteral("yandex.");
    case Engine::MailRu: return QStringLiteral("mail.ru");
    case Engine::Rambler: return QStringLiteral("rambler.ru");
    case Engine::Yahoo: return QStringLiteral("ru.yahoo.com");
    case Engine::Bing: return QStringLiteral("bing.com");
    case Engine::Nigma: return QStringLiteral("nigma.ru");
    case Engine::Aport: return QStringLiteral("aport.ru");
    }
    return {};
}

QString logText(Engine engine)
{
    static const char *const names[] = {"Google", "Yandex", "Mail.Ru", "Rambler", "Yahoo", "Bing", "Nigma", "Aport"};
    return QString::fromLatin1(names[int(engine)]) + QStringLiteral(": Реферер для ключевого слова \"");
}

namespace {

// A whole decimal number with an optional sign that fits 32 bits.
bool parsePage(QStringView text, int &page)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+'))
        ++i;
    if (i == text.size())
        return false;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return false;
    page = int(value);
    return true;
}

// Writes at a cursor into room that the caller made.
class Cursor
{
public:
    explicit Cursor(char *at) : m_at(at) { }
    char *end() const { return m_at; }

    Cursor &put(std::string_view text)
    {
        std::memcpy(m_at, text.data(), text.size());
        m_at += text.size();
        return *this;
    }
    Cursor &bytes(QByteArrayView bytes) { return put(std::string_view(bytes.constData(), size_t(bytes.size()))); }
    Cursor &put(char c)
    {
        *m_at++ = c;
        return *this;
    }
    Cursor &number(qint64 value)
    {
        m_at = std::to_chars(m_at, m_at + MaxNumberLength, value).ptr;
        return *this;
    }
    // The decimal text of P-1 followed by the digit 1.
    Cursor &suffixedCount(int page) { return number(qint64(page) - 1).put('1'); }
    // Text of Latin-1 characters.
    Cursor &latin1(QStringView text)
    {
        for (const QChar c : text)
            *m_at++ = char(c.unicode());
        return *this;
    }

    static constexpr qsizetype MaxNumberLength = 20;

private:
    char *m_at;
};

// Room for the fixed texts of the longest address and its numbers, besides the host, the keyword
// and the page part.
constexpr qsizetype FixedRoom = 512;

} // namespace

KeywordLine splitKeywordLine(QStringView line)
{
    KeywordLine result;
    // A plain loop: on lines this short the library's search costs more in setting up than in
    // searching.
    const qsizetype semicolon = std::find(line.begin(), line.end(), u';') - line.begin();
    if (semicolon == line.size()) {
        result.keyword = line;
        return result;
    }
    result.keyword = line.left(semicolon);
    result.hasPage = true;
    result.pageText = line.mid(semicolon + 1);
    result.pageValid = parsePage(result.pageText, result.page);
    return result;
}

QByteArray encodeKeyword(QStringView keyword)
{
    QByteArray encoded;
    appendEncodedKeyword(encoded, keyword);
    return encoded;
}

void appendEncodedKeyword(QByteArray &out, QStringView keyword)
{
    const qsizetype kept = out.size();
    out.resize(kept + MaxEncodedCharSize * keyword.size() + 1);
    out.truncate(writeEncodedKeyword(out.data() + kept, keyword) - out.constData());
}

char *writeEncodedKeyword(char *out, QStringView keyword)
{
    return UrlEncodeUtf16To(keyword, 1, out);
}

AddressTemplate::AddressTemplate(Engine engine, const Zones &zones)
    : m_engine(engine), m_prefix("http://" + searchHost(engine, zones).toLatin1()),
      m_ukrainianRegion(zones.yandex == u"ua")
{ }

qsizetype AddressTemplate::maxLength(QByteArrayView encodedKeyword, const KeywordLine &line) const
{
    return m_prefix.size() + encodedKeyword.size() + line.pageText.size() + FixedRoom;
}

void AddressTemplate::append(QByteArray &out, QByteArrayView encodedKeyword, const KeywordLine &line) const
{
    const qsizetype kept = out.size();
    out.resize(kept + maxLength(encodedKeyword, line));
    out.truncate(write(out.data() + kept, encodedKeyword, line) - out.constData());
}

char *AddressTemplate::write(char *at, QByteArrayView E, const KeywordLine &line) const
{
    // Page 1 is the first-page form, which every engine but Nigma leaves out.
    const bool paged = line.hasPage && line.page != 1;
    const int P = line.page;
    Cursor out(at);
    out.bytes(m_prefix);
    switch (m_engine) {
    case Engine::Google:
        out.put("/search?hl=ru&cp=10&gs_id=11&xhr=t&q=")
            .bytes(E)
            .put("&pf=p&sclient=psy-ab&newwindow=1&source=hp&pbx=1");
        if (paged)
            out.put("&start=").number(10 * (qint64(P) - 1));
        break;
    case Engine::Yandex:
        out.put("/yandsearch?");
        if (paged)
            out.put("&p=").number(qint64(P) - 1).put('&');
        out.put("text=").bytes(E).put(m_ukrainianRegion ? "&lr=20221" : "&lr=213");
        break;
    case Engine::MailRu:
        out.put("/search?q=").bytes(E).put("&rch=e&num=10");
        if (paged)
            out.put("&sf=").number(10 * (qint64(P) - 1));
        break;
    case Engine::Rambler:
        out.put("/search?btnG=%D0%9D%D0%B0%D0%B9%D1%82%D0%B8%21&query=").bytes(E);
        if (paged)
            out.put("&page=").latin1(line.pageText).put("&start=").suffixedCount(P); // a sign and digits
        break;
    case Engine::Yahoo:
        out.put("/search;_ylt=").put(YahooTrackingA).put(";_ylc=").put(YahooTrackingB);
        out.put("?vc=&p=").bytes(E).put("&toggle=1&cop=mss&ei=UTF-8&fr=yfp-t-722");
        if (paged)
            out.put("&b=").suffixedCount(P);
        break;
    case Engine::Bing:
        out.put("/search?q=").bytes(E);
        if (paged)
            out.put("&go=&filt=all&first=").suffixedCount(P).put("&FORM=PORE");
        else
            out.put("&go=&form=QBLH&filt=all");
        break;
    case Engine::Nigma:
        out.put("/index.php?");
        if (line.hasPage)
            out.put("startpos=").number(10 * (qint64(P) - 1));
        out.put("&s=").bytes(E).put("&srt=0&gl=1&yh=1&ms=1&yn=1&rm=1&av=1&ap=1&nm=1&k=").put(NigmaTrackingC);
        break;
    case Engine::Aport:
        out.put("/search/?r=").bytes(E).put("&That=std");
        if (paged)
            out.put("&p=").number(qint64(P) - 1);
        break;
    }
    return out.end();
}

} // namespace Referer
