/*
 * Builds a fixed-border form on the DisabledWhileShown setting; its global pointer starts as null.
 */
#include "decodeencodecyrillic.h"

#include "ui_decodeencodecyrillic.h"

TForm9 *Form9 = nullptr;

TForm9::TForm9(QWidget *parent) : FormBase(MainWindow::DisabledWhileShown, parent), ui(std::make_unique<Ui::TForm9>())
{
    ui->setupUi(this);
    setFixedBorder();
}

TForm9::~TForm9() = default;
