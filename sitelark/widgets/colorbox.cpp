/*
 * Fills a combo box from the colour table and stores each colour value as its entry's item data,
 * so a selection is read and looked up by value, not by name or position.
 */
#include "widgets/colorbox.h"

#include <QPainter>
#include <QPixmap>

ColorBox::ColorBox(QWidget *parent) : QComboBox(parent)
{
    for (const Colors::NamedColor &c : Colors::table()) {
        if (c.value != Colors::None && c.value != Colors::Default)
            addColor(QString::fromLatin1(c.name), c.value);
    }
}

ColorValue ColorBox::selected() const
{
    return currentData().value<ColorValue>();
}

void ColorBox::setSelected(ColorValue color)
{
    int index = findData(color);
    if (index < 0) {
        addColor(Colors::toString(color), color);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

void ColorBox::addColor(const QString &name, ColorValue color)
{
    QPixmap swatch(16, 12);
    swatch.fill(QColor::fromRgb(Colors::toRgb(color)));
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    // An outline one pixel wide covers one pixel more than its rectangle, so 15 by 11 fills the 16
    // by 12 swatch exactly.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    addItem(QIcon(swatch), name, QVariant::fromValue(color));
}
