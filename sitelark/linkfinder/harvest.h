#pragma once

#include "base/colors.h"
#include "base/linkentry.h"
#include "browser/linkrecord.h"

#include <QList>
#include <QLocale>
#include <QString>

// The options that steer a harvest, as the search settings window holds them.
struct SearchOptions
{
    bool internalOnly = false;
    bool useMask = false;
    QString mask;
    bool useExclusion = false;
    QString exclusion;
    bool deleteRed = false;
    bool dontFollowMain = false;
    ColorValue externalColor = Colors::MenuHighlight;
    ColorValue nofollowColor = Colors::Fuchsia;
    ColorValue externalNofollowColor = Colors::MoneyGreen;
};

// The link harvest without a browser: classification of link records into classed, coloured
// entries and the four filters of the link list. Every text test is case-sensitive except the sort.
namespace Harvest {

// The address a search loads: the field's text trimmed, with "http://" in front when it names no
// scheme and "/" appended when nothing follows the host and port.
QString searchAddress(const QString &addressField);
// The host of the search address in lower case (internationalised names in their ASCII form),
// with its port unless it is the scheme's default, followed by "/"; empty without a host.
QString addressKey(const QString &addressField);
// For an http or https address (either case): the text after "://" up to and including the
// first "/" that follows; empty when no "/" follows and for any other scheme.
QString hostPart(const QString &address);
// Contains "#", ".exe", ".jpg", ".gif", ".png", ".bmp", ".rar", ".zip" or ".7z".
bool isRed(const QString &address);
// The key occurs in the link's host part; an empty key occurs nowhere.
bool isInternal(const QString &address, const QString &key);
bool isNofollow(const QString &rel);

// The class's name as the command line prints it: "red", "external", "external-nofollow",
// "internal-nofollow" or "internal"; empty for None.
QString className(LinkClass linkClass);

// Appends, for every record in document order, the entry in its class's colour (internal links
// have none) and then the plain black entry, both carrying the class; red links are left out when
// the options delete them.
void appendLinks(QList<LinkEntry> &list, const QList<LinkRecord> &records, const QString &addressField,
                 const SearchOptions &options);

// Keeps the entries whose host part contains the key of the address field.
void internalOnly(QList<LinkEntry> &list, const QString &addressField);
// Sorts ascending by the locale without regard to letter case, stably; keeps the first entry (in
// list order) of equal texts, then drops entries with an empty text.
void sortUnique(QList<LinkEntry> &list, const QLocale &locale = QLocale::system());
// Keeps the entries that contain the mask (as they stand or as shown); an empty mask keeps nothing.
void maskFilter(QList<LinkEntry> &list, const QString &mask);
// Drops the entries that contain the text (as they stand or as shown); an empty text drops nothing.
void exclusionFilter(QList<LinkEntry> &list, const QString &exclusion);

// The whole harvest of one document: the records appended to the list, then the filters that the
// options switch on and the sort-and-unique step.
void harvest(QList<LinkEntry> &list, const QList<LinkRecord> &records, const QString &addressField,
             const SearchOptions &options, const QLocale &locale = QLocale::system());

} // namespace Harvest
