/*
 * Declares a form that owns its generated widget set, plus a global pointer to such a form.
 */
#pragma once

#include "widgets/formbase.h"

#include <memory>

namespace Ui {
class TForm3;
}

class TForm3 : public FormBase
{
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

private:
    std::unique_ptr<Ui::TForm3> ui;
};

extern TForm3 *Form3;
