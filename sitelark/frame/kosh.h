#pragma once

#include "widgets/formbase.h"

#include <memory>

class QTimer;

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

    // Shows the window with its close button usable at once.
    void showClosable();
    // Shows the window and starts the countdown that makes its close button usable.
    void showCountingDown();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Timer1Timer();

    std::unique_ptr<Ui::TForm4> ui;
    QTimer *Timer1;
};
