#include "genref.h"

#include "ui_genref.h"

TForm6 *Form6 = nullptr;

TForm6::TForm6(QWidget *parent) : FormBase(MainWindow::DisabledWhileShown, parent), ui(std::make_unique<Ui::TForm6>())
{
    ui->setupUi(this);
    setFixedBorder();
}

TForm6::~TForm6() = default;
