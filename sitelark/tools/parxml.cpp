/*
 * Builds a fixed-border form from its generated layout and defines the global pointer Form3, which
 * starts out null.
 */
#include "tools/parxml.h"

#include "ui_parxml.h"

TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *parent) : FormBase(MainWindow::DisabledWhileShown, parent), ui(std::make_unique<Ui::TForm3>())
{
    ui->setupUi(this);
    setFixedBorder();
}

TForm3::~TForm3() = default;
