#pragma once

#include "widgets/formbase.h"

#include <memory>

class QTextEdit;

namespace Ui {
class TForm2;
}

// The mask finder: the common parts of two links, listed and coloured red in both boxes.
class TForm2 : public FormBase
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

private:
    static void colourParts(QTextEdit *box, const QStringList &parts);

    // Determine: lists the common parts and colours them; earlier colouring stays.
    void Button1Click();
    void Button2Click();

    std::unique_ptr<Ui::TForm2> ui;
};
