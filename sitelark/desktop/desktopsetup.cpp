#include "desktop/desktopsetup.h"

#include "desktop/deferredicon.h"
#include "desktop/windowfont.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

// The icons are compiled into this static library; nothing else references them, so the linker
// would drop them unless they are registered explicitly (outside any namespace).
static void registerIconResources()
{
    Q_INIT_RESOURCE(desktopicons);
}

namespace DesktopSetup {

namespace {

const QString translatorName = QStringLiteral("qtbaseTranslator");

void loadQtTexts(QApplication &app)
{
    delete app.findChild<QTranslator *>(translatorName, Qt::FindDirectChildrenOnly);
    auto translator = std::make_unique<QTranslator>();
    // Without a catalogue for the locale, Qt's texts stay English.
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    translator->setObjectName(translatorName);
    translator->setParent(&app);
    QApplication::installTranslator(translator.release());
}

} // namespace

QIcon icon()
{
    registerIconResources();
    return deferredIcon({QSize(48, 48), QSize(256, 256)}, [] {
        QIcon icon;
        icon.addFile(QStringLiteral(":/desktop/sitelark-48.png"), QSize(48, 48));
        icon.addFile(QStringLiteral(":/desktop/sitelark-256.png"), QSize(256, 256));
        return icon;
    });
}

void apply(QApplication &app)
{
    loadQtTexts(app);
    WindowFont::registerTahoma();
    QApplication::setWindowIcon(icon());
    // Ties the windows to the menu entry, whose icon and name the desktop then shows for them.
    QApplication::setDesktopFileName(QStringLiteral("org.sitelark.Sitelark"));
}

} // namespace DesktopSetup
