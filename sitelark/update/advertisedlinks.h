#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// One advertised link of the maker's links page: where its label goes on the main window's
// bottom panel, its text and its target.
struct AdvertisedLink
{
    quint16 left = 0;
    quint16 top = 0;
    QString caption;
    QString address;

    // <a href="ADDRESS">CAPTION</a>, both escaped: what the server sends is text, never markup.
    QString labelText() const;
    bool operator==(const AdvertisedLink &) const = default;
};

// The records read from a page, in order, up to the first faulty one, whose error text stops it.
struct AdvertisedLinkRecords
{
    QList<AdvertisedLink> links;
    QString error;
};

namespace AdvertisedLinks {

// A hostile page must not freeze the start: records past this many are ignored.
inline constexpr int MaxLinks = 1000;

// The text before the first line break (CR LF, LF or CR).
QStringView firstLine(QStringView body);

// Records one after another with nothing between them: Left ";" Top ";" Caption ";" Address "\".
// Left and Top are integers taken as unsigned 16-bit values; the caption is percent-encoded UTF-8
// ("+" a space); the address runs to the backslash and may hold ";". A field whose end mark is
// missing is empty and takes nothing from the text, so an empty Left or Top stops the reading.
AdvertisedLinkRecords parse(QStringView line);

} // namespace AdvertisedLinks
