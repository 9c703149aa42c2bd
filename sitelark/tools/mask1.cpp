/*
 * Builds a fixed-border form on the DisabledWhileShown setting; its global pointer starts as null.
 */
#include "tools/mask1.h"

#include "ui_mask1.h"

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent) : FormBase(MainWindow::DisabledWhileShown, parent), ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    setFixedBorder();
}

TForm2::~TForm2() = default;
