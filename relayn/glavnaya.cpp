/*
 * Builds the updater's dialog from its generated form, with title and close button.
 */
#include "glavnaya.h"

#include "ui_glavnaya.h"

TForm1::TForm1(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

TForm1::~TForm1() = default;
