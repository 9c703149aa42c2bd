/*
 * Declares a form window that owns its widgets through a unique pointer to a forward-declared
 * class.
 */
#pragma once

#include "widgets/formbase.h"

#include <memory>

namespace Ui {
class TForm8;
}

class TForm8 : public FormBase
{
    Q_OBJECT

public:
    explicit TForm8(QWidget *parent = nullptr);
    ~TForm8() override;

private:
    std::unique_ptr<Ui::TForm8> ui;
};

extern TForm8 *Form8;
