// A selected entry of the coloured list is drawn as ordinary selected text is, whatever its colour:
// read from the list as drawn on screen.
#include "widgets/linklistwidget.h"

#include <QImage>
#include <QTest>

namespace {

int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Whether the colour is a blend of the two (text edges are smoothed into their background).
bool between(QColor c, QColor from, QColor to)
{
    const int whole = distance(from, to);
    return distance(from, c) + distance(c, to) <= whole + 24;
}

} // namespace

class TestLinkListSelection : public QObject
{
    Q_OBJECT

private slots:
    void selectedEntriesUseTheHighlightedTextColour_data()
    {
        QTest::addColumn<ColorValue>("color");
        QTest::newRow("red (anchors and files)") << Colors::Red;
        QTest::newRow("external (the selection's own blue)") << Colors::MenuHighlight;
        QTest::newRow("nofollow") << Colors::Fuchsia;
        QTest::newRow("external nofollow") << Colors::MoneyGreen;
        QTest::newRow("black") << Colors::Black;
    }
    void selectedEntriesUseTheHighlightedTextColour()
    {
        QFETCH(ColorValue, color);
        LinkListWidget list;
        list.resize(240, 80);
        const QString text = QStringLiteral("WWWWWWWWWWWWWWW");
        list.setEntries({{text, color}, {text, color}});
        list.updateExtent();
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.activateWindow();
        list.setFocus();
        list.setCurrentRow(0);
        QTRY_VERIFY(list.item(0)->isSelected());

        const QImage image = list.viewport()->grab().toImage();
        const QPalette palette = list.palette();
        const QPalette::ColorGroup group = list.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
        const QColor highlight = palette.color(group, QPalette::Highlight);
        const QColor highlighted = palette.color(group, QPalette::HighlightedText);
        const QColor entry = QColor::fromRgb(Colors::toRgb(color));
        const QColor base = palette.color(group, QPalette::Base);
        const int textWidth = list.fontMetrics().horizontalAdvance(text);

        // Within the text of each row: the selected one holds only blends of the selection and its
        // text colour, with that colour at full strength; the other shows the entry's own colour.
        for (int row = 0; row < 2; ++row) {
            const QRect rect = list.visualItemRect(list.item(row)).adjusted(3, 2, 0, -2);
            int full = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x < rect.left() + textWidth; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (row == 0) {
                        QVERIFY2(between(c, highlight, highlighted),
                                 qPrintable(QStringLiteral("%1 at %2,%3").arg(c.name()).arg(x).arg(y)));
                        full += distance(c, highlighted) < 24;
                    } else {
                        full += distance(c, entry) < 24 && distance(entry, base) >= 24;
                    }
                }
            }
            if (row == 0 || distance(entry, base) >= 24)
                QVERIFY2(full > 20, qPrintable(QStringLiteral("row %1: %2 pixels").arg(row).arg(full)));
        }
    }
};

QTEST_MAIN(TestLinkListSelection)
#include "tst_linklistselection.moc"
