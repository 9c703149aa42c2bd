#include "frame/newyear.h"

#include "ui_newyear.h"

TForm11 *Form11 = nullptr;

TForm11::TForm11(QWidget *parent)
    : FormBase(MainWindow::DisabledWhileShown, parent), ui(std::make_unique<Ui::TForm11>())
{
    ui->setupUi(this);
    // No close box: the greeting's own button closes it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
}

TForm11::~TForm11() = default;
