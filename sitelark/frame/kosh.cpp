/*
 * Runs a window whose close button is either usable at once or unlocked by a one-second timer. The
 * countdown keeps no counter: each tick reads the button's caption and writes the next one, and
 * the last tick enables the button and stops the timer. A close goes through FormBase first and
 * then SupportWindows::closed(), which may disable the main window again.
 */
#include "frame/kosh.h"

#include "frame/supportwindows.h"
#include "ui_kosh.h"
#include "widgets/guard.h"

#include <QTimer>

namespace {
const QStringList wallets = {
    QStringLiteral("R000000000001"),
    QStringLiteral("Z000000000002"),
    QStringLiteral("E000000000003"),
};
const QString closeCaption = QStringLiteral("Закрыть");
} // namespace

TForm4::TForm4(QWidget *parent)
    : FormBase(MainWindow::DisabledWhileShown, parent), ui(std::make_unique<Ui::TForm4>()), Timer1(new QTimer(this))
{
    ui->setupUi(this);
    setFixedBorder();
    ui->Memo1->setPlainText(wallets.join(u'\n'));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
    connect(ui->Button1, &QPushButton::clicked, this, guarded([this] { close(); }));
}

TForm4::~TForm4() = default;

// From "Закрыть (5)" the ticks lead to (4), (3), (2), (1) and the plain caption, so the button
// unlocks on the fifth; a caption outside this series is left alone.
void TForm4::Timer1Timer()
{
    const QString caption = ui->Button1->text();
    for (int step = 5; step >= 2; --step) {
        if (caption == QStringLiteral("%1 (%2)").arg(closeCaption).arg(step)) {
            ui->Button1->setText(QStringLiteral("%1 (%2)").arg(closeCaption).arg(step - 1));
            return;
        }
    }
    if (caption == QStringLiteral("%1 (1)").arg(closeCaption)) {
        ui->Button1->setText(closeCaption);
        ui->Button1->setEnabled(true);
        Timer1->stop();
    }
}

void TForm4::showClosable()
{
    ui->Button1->setEnabled(true);
    ui->Button1->setText(closeCaption);
    showWindow();
}

void TForm4::showCountingDown()
{
    showWindow();
    Timer1->start();
}

void TForm4::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    ui->Memo1->setFocus();
}

void TForm4::closeEvent(QCloseEvent *event)
{
    FormBase::closeEvent(event);
    SupportWindows::closed(this);
}
