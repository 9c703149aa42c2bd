#pragma once

#include "widgets/formbase.h"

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

    QTimer *Timer1;

    void Timer1Timer();
    // Shows the window with its close button usable at once.
    void showClosable();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::TForm4> ui;
};

extern TForm4 *Form4;
