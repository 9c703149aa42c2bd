/*
 * Adds two font files to the application when the family is missing, then asks Qt's font database
 * again, so the result tells what can be used and not merely whether a file loaded.
 */
#include "desktop/windowfont.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace WindowFont {

namespace {

const QString family = QStringLiteral("Tahoma");

bool hasTahoma()
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

} // namespace

bool registerTahoma()
{
    if (hasTahoma())
        return true;
    const QString folder = QStringLiteral("/usr/share/wine/fonts/");
    for (const char *file : {"tahoma.ttf", "tahomabd.ttf"})
        QFontDatabase::addApplicationFont(folder + QLatin1String(file));
    return hasTahoma();
}

} // namespace WindowFont
