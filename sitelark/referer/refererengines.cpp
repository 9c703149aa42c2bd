#include "referer/refererengines.h"

#include "base/urlcodec.h"

#include <charconv>
#include <limits>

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

void appendNumber(QByteArray &out, qint64 value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

// The decimal text of P-1 followed by the digit 1.
void appendSuffixedCount(QByteArray &out, int page)
{
    appendNumber(out, qint64(page) - 1);
    out.append('1');
}

void appendLatin1(QByteArray &out, QStringView text)
{
    for (QChar c : text)
        out.append(char(c.unicode()));
}

} // namespace

KeywordLine splitKeywordLine(QStringView line)
{
    KeywordLine result;
    const qsizetype semicolon = line.indexOf(u';');
    if (semicolon < 0) {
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
    return UrlEncode(keyword.toUtf8(), 1);
}

AddressTemplate::AddressTemplate(Engine engine, const Zones &zones)
    : m_engine(engine), m_prefix("http://" + searchHost(engine, zones).toLatin1()),
      m_ukrainianRegion(zones.yandex == u"ua")
{ }

void AddressTemplate::append(QByteArray &out, const QByteArray &E, const KeywordLine &line) const
{
    // Page 1 is the first-page form, which every engine but Nigma leaves out.
    const bool paged = line.hasPage && line.page != 1;
    const int P = line.page;
    out.append(m_prefix);
    switch (m_engine) {
    case Engine::Google:
        out.append("/search?hl=ru&cp=10&gs_id=11&xhr=t&q=")
            .append(E)
            .append("&pf=p&sclient=psy-ab&newwindow=1&source=hp&pbx=1");
        if (paged) {
            out.append("&start=");
            appendNumber(out, 10 * (qint64(P) - 1));
        }
        break;
    case Engine::Yandex:
        out.append("/yandsearch?");
        if (paged) {
            out.append("&p=");
            appendNumber(out, qint64(P) - 1);
            out.append('&');
        }
        out.append("text=").append(E).append(m_ukrainianRegion ? "&lr=20221" : "&lr=213");
        break;
    case Engine::MailRu:
        out.append("/search?q=").append(E).append("&rch=e&num=10");
        if (paged) {
            out.append("&sf=");
            appendNumber(out, 10 * (qint64(P) - 1));
        }
        break;
    case Engine::Rambler:
        out.append("/search?btnG=%D0%9D%D0%B0%D0%B9%D1%82%D0%B8%21&query=").append(E);
        if (paged) {
            out.append("&page=");
            appendLatin1(out, line.pageText); // only a sign and digits
            out.append("&start=");
            appendSuffixedCount(out, P);
        }
        break;
    case Engine::Yahoo:
        out.append("/search;_ylt=").append(YahooTrackingA).append(";_ylc=").append(YahooTrackingB);
        out.append("?vc=&p=").append(E).append("&toggle=1&cop=mss&ei=UTF-8&fr=yfp-t-722");
        if (paged) {
            out.append("&b=");
            appendSuffixedCount(out, P);
        }
        break;
    case Engine::Bing:
        out.append("/search?q=").append(E);
        if (paged) {
            out.append("&go=&filt=all&first=");
            appendSuffixedCount(out, P);
            out.append("&FORM=PORE");
        } else {
            out.append("&go=&form=QBLH&filt=all");
        }
        break;
    case Engine::Nigma:
        out.append("/index.php?");
        if (line.hasPage) {
            out.append("startpos=");
            appendNumber(out, 10 * (qint64(P) - 1));
        }
        out.append("&s=").append(E).append("&srt=0&gl=1&yh=1&ms=1&yn=1&rm=1&av=1&ap=1&nm=1&k=").append(NigmaTrackingC);
        break;
    case Engine::Aport:
        out.append("/search/?r=").append(E).append("&That=std");
        if (paged) {
            out.append("&p=");
            appendNumber(out, qint64(P) - 1);
        }
        break;
    }
}

} // namespace Referer
