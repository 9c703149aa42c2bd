#pragma once

#include "frame/formbase.h"

#include <QTimer>
#include <memory>

namespace Ui {
class TForm4;
}

// The support window: its close button becomes usable after a five-step countdown.
class TForm4 : public FormBase
{
    Q_OBJECT

public:
    explicit TForm4(QWidget *parent = nullptr);
    ~TForm4() override;

    std::unique_ptr<Ui::TForm4> ui;
    QTimer *Timer1;

    void Timer1Timer();

protected:
    void showEvent(QShowEvent *event) override;
};

extern TForm4 *Form4;
