/*
 * Declares a form whose widgets are public, so other code can reach them directly.
 */
#pragma once

#include "frame/formbase.h"

#include <memory>

namespace Ui {
class TForm9;
}

class TForm9 : public FormBase
{
    Q_OBJECT

public:
    explicit TForm9(QWidget *parent = nullptr);
    ~TForm9() override;

    std::unique_ptr<Ui::TForm9> ui;
};

extern TForm9 *Form9;
