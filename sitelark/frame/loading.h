#pragma once

#include "widgets/formbase.h"

#include <memory>

namespace Ui {
class TForm7;
}

class TForm7 : public FormBase
{
    Q_OBJECT

public:
    explicit TForm7(QWidget *parent = nullptr);
    ~TForm7() override;

private:
    std::unique_ptr<Ui::TForm7> ui;
};

extern TForm7 *Form7;
