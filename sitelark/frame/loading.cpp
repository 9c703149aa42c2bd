#include "frame/loading.h"

#include "ui_loading.h"

TForm7 *Form7 = nullptr;

TForm7::TForm7(QWidget *parent) : FormBase(MainWindow::Untouched, parent), ui(std::make_unique<Ui::TForm7>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
}

TForm7::~TForm7() = default;
