/*
 * Checks what the desktop setup gives a program: Qt's standard texts in the user's language, the
 * window icon, and the Tahoma font. The texts are tested in a separate program, started once per
 * locale, whose printed lines are compared with the table. The icon and font tests run inside this
 * process and use the application object that QTEST_MAIN creates.
 */
#include "desktop/deferredicon.h"
#include "desktop/desktopsetup.h"
#include "desktop/windowfont.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QPixmap>
#include <QProcess>
#include <QTest>
#include <QWidget>

class DesktopSetupTest : public QObject
{
    Q_OBJECT

private slots:
    void qtTextsFollowTheLocale_data();
    void qtTextsFollowTheLocale();
    void everyWindowShowsTheIcon();
    void iconPicturesAreMadeWhenFirstDrawn();
    void tahomaIsAvailable();
};

void DesktopSetupTest::qtTextsFollowTheLocale_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("texts");
    // Expected both for the C locale and for a language without a catalogue. The part after the
    // tab is the shortcut, which is translated too: German has Strg for Ctrl.
    const QStringList english = {"ok=OK", "cancel=Cancel", "save=&Save", "selectAll=Select All\tCtrl+A"};
    // The Russian catalogue keeps "OK" in Latin letters.
    QTest::newRow("russian") << "ru_RU.UTF-8"
                             << QStringList{"ok=OK", QString::fromUtf8("cancel=Отмена"),
                                            QString::fromUtf8("save=&Сохранить"),
                                            QString::fromUtf8("selectAll=Выделить всё\tCtrl+A")};
    QTest::newRow("german") << "de_DE.UTF-8"
                            << QStringList{"ok=OK", "cancel=Abbrechen", "save=S&peichern",
                                           QString::fromUtf8("selectAll=Alles auswählen\tStrg+A")};
    QTest::newRow("C") << "C" << english;
    QTest::newRow("no catalogue") << "sw_KE.UTF-8" << english;
}

// A fresh program under the locale the user's environment names, as the desktop starts it.
void DesktopSetupTest::qtTextsFollowTheLocale()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, texts);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These take precedence over LANG, so a value left over from the tester's own session would
    // override the row's locale.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), lang);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(DESKTOP_TEXTS), {});
    // Also false when the program could not be started.
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // The order of the lines counts. Skipping empty parts drops the piece after the last newline.
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts), texts);
}

void DesktopSetupTest::everyWindowShowsTheIcon()
{
    DesktopSetup::apply(*qApp);
    // Has no icon of its own, so windowIcon falls back to the application's, set by apply.
    const QWidget window;
    const QIcon icon = window.windowIcon();
    QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(48, 48), QSize(256, 256)}));
    // The pictures come from the program itself, not from an installed theme.
    QCOMPARE(icon.pixmap(48).size(), QSize(48, 48));
    QCOMPARE(icon.pixmap(256).size(), QSize(256, 256));
}

// Sizes and copies do not make the pictures; the first drawing makes them once for every copy.
void DesktopSetupTest::iconPicturesAreMadeWhenFirstDrawn()
{
    // Counts the calls of the function below, which holds it by reference; declared first, it
    // outlives the icons.
    int made = 0;
    const QIcon icon = deferredIcon({QSize(16, 16)}, [&made] {
        ++made;
        QPixmap red(16, 16);
        red.fill(Qt::red);
        return QIcon(red);
    });
    const QIcon copy = icon;
    QWidget window;
    window.setWindowIcon(icon);
    QVERIFY(!window.windowIcon().isNull());
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(16, 16)});
    // Copying, setting a window's icon, testing for null and asking for sizes have all happened by
    // now. The sizes come from the list given to deferredIcon.
    QCOMPARE(made, 0);
    // The copy is drawn first and the original after it, yet the count ends at 1: they share the
    // pictures.
    QCOMPARE(copy.pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
    QCOMPARE(icon.pixmap(16).size(), QSize(16, 16));
    QCOMPARE(made, 1);
}

void DesktopSetupTest::tahomaIsAvailable()
{
    if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
        QSKIP("fonts-wine is not installed");
    QVERIFY(WindowFont::registerTahoma());
    // A second registration has to succeed as well.
    QVERIFY(WindowFont::registerTahoma());
    // QFontInfo names the font really used, so a substitute would show under its own name.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Tahoma"))).family(), QStringLiteral("Tahoma"));
    QVERIFY(QFontDatabase::styles(QStringLiteral("Tahoma")).contains(QStringLiteral("Bold")));
}

QTEST_MAIN(DesktopSetupTest)
#include "tst_desktopsetup.moc"
