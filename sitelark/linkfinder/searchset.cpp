/*
 * Sets up a settings form with a fixed border, which can be placed beside a given window.
 */
#include "searchset.h"

#include "ui_searchset.h"

TForm5 *Form5 = nullptr;

TForm5::TForm5(QWidget *parent) : FormBase(MainWindow::Untouched, parent), ui(std::make_unique<Ui::TForm5>())
{
    ui->setupUi(this);
    setFixedBorder();
}

TForm5::~TForm5() = default;

bool TForm5::dontFollowMain() const
{
    return false;
}

void TForm5::placeBeside(const QWidget *window)
{
    move(window->x() + 375, window->y());
}
