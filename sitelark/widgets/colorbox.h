#pragma once

#include "base/colors.h"

#include <QComboBox>

// A colour pick-list: the standard, extended and system colours of the colour-name table, each
// with a swatch and its name; no entry for no colour or the default colour.
class ColorBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ColorBox(QWidget *parent = nullptr);

    ColorValue selected() const;
    // Chooses the colour; a value the list does not offer is added under its "$" name, so that a
    // stored colour is kept.
    void setSelected(ColorValue color);

private:
    void addColor(const QString &name, ColorValue color);
};
