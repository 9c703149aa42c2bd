#pragma once

#include "frame/formbase.h"

#include <memory>

namespace Ui {
class TForm5;
}

class TForm5 : public FormBase
{
    Q_OBJECT

public:
    explicit TForm5(QWidget *parent = nullptr);
    ~TForm5() override;

    std::unique_ptr<Ui::TForm5> ui;

    bool dontFollowMain() const;
    // Left edge at the window's left plus 375, top at its top.
    void placeBeside(const QWidget *window);
};

extern TForm5 *Form5;
