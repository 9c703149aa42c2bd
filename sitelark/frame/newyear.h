#pragma once

#include "widgets/formbase.h"

#include <memory>

namespace Ui {
class TForm11;
}

class TForm11 : public FormBase
{
    Q_OBJECT

public:
    explicit TForm11(QWidget *parent = nullptr);
    ~TForm11() override;

private:
    std::unique_ptr<Ui::TForm11> ui;
};

extern TForm11 *Form11;
