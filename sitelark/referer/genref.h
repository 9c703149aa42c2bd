#pragma once

#include "frame/formbase.h"

#include <memory>

namespace Ui {
class TForm6;
}

class TForm6 : public FormBase
{
    Q_OBJECT

public:
    explicit TForm6(QWidget *parent = nullptr);
    ~TForm6() override;

    std::unique_ptr<Ui::TForm6> ui;
};

extern TForm6 *Form6;
