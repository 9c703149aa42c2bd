/*
 * Declares a form that keeps its widgets private, plus a global pointer to it.
 */
#pragma once

#include "widgets/formbase.h"

#include <memory>

namespace Ui {
class TForm2;
}

class TForm2 : public FormBase
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

private:
    std::unique_ptr<Ui::TForm2> ui;
};

extern TForm2 *Form2;
