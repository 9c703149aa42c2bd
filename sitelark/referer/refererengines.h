#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>

// The eight search engines whose result-page addresses the referer generator builds.
namespace Referer {

enum class Engine { Google, Yandex, MailRu, Rambler, Yahoo, Bing, Nigma, Aport };

// The order in which a run takes them.
inline constexpr std::array<Engine, 8> AllEngines = {Engine::Google, Engine::Yandex, Engine::MailRu, Engine::Rambler,
                                                     Engine::Yahoo,  Engine::Bing,   Engine::Nigma,  Engine::Aport};

// The zone texts chosen for Google ("ru", "com.ua", "com") and Yandex ("ru", "ua", "com").
struct Zones
{
    QString google = QStringLiteral("ru");
    QString yandex = QStringLiteral("ru");
};

// The zones that can be chosen, in the order of the window's boxes.
inline constexpr std::array<const char *, 3> GoogleZones = {"ru", "com.ua", "com"};
inline constexpr std::array<const char *, 3> YandexZones = {"ru", "ua", "com"};

// Tracking values inside the Yahoo and Nigma addresses.
inline constexpr char YahooTrackingA[] = "A0geu8x7Kc1QF3wAsRnrNjwJQtA_";
inline constexpr char YahooTrackingB[]
    = "X1MDMjE0MjQ3ODk0OARfcgMyBGZyA3lmcC10LTcyMgRuX2dwcwMxMARvcmlnaW4Dc3JwBHF1ZXJ5A3Nl"
      "bwRzYW8DMQR2dHlwZWEDZm9ybTEWw";
inline constexpr char NigmaTrackingC[] = "N7VR";

QString searchHost(Engine engine, const Zones &zones);
// The engine's site domain: the file name piece of its output.
QString siteDomain(Engine engine, const Zones &zones);
// The caption of the engine's check box: the site domain, for Google and Yandex without the zone.
QString checkBoxCaption(Engine engine);
// The start of the engine's run-log line, up to the opening quotation mark.
QString logText(Engine engine);

// A keyword line split at its first ";": the keyword as written and, when there is one, the page
// part and the page it reads as.
struct KeywordLine
{
    QStringView keyword;
    bool hasPage = false;
    QStringView pageText;
    bool pageValid = true; // the page part is a whole decimal 32-bit number
    int page = 0;
};

KeywordLine splitKeywordLine(QStringView line);

// The keyword's UTF-8 bytes percent-encoded with the query set.
QByteArray encodeKeyword(QStringView keyword);
// The same appended to out.
void appendEncodedKeyword(QByteArray &out, QStringView keyword);
// The most bytes a character of the keyword takes encoded.
inline constexpr qsizetype MaxEncodedCharSize = 9;
// The same written at out, which has room for MaxEncodedCharSize bytes a character; returns the
// end of the encoded keyword.
char *writeEncodedKeyword(char *out, QStringView keyword);

// The result-page address of one engine in the chosen zones.
class AddressTemplate
{
public:
    AddressTemplate(Engine engine, const Zones &zones);

    // Appends the address for the line, whose page part must be valid, with its encoded keyword.
    void append(QByteArray &out, QByteArrayView encodedKeyword, const KeywordLine &line) const;
    // The same written at out, which has room for maxLength() bytes; returns the end of the address.
    char *write(char *out, QByteArrayView encodedKeyword, const KeywordLine &line) const;
    qsizetype maxLength(QByteArrayView encodedKeyword, const KeywordLine &line) const;

private:
    Engine m_engine;
    QByteArray m_prefix; // "http://" and the search host
    bool m_ukrainianRegion = false;
};

} // namespace Referer
