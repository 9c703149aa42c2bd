/*
 * Builds a window whose flags give it a title and a close button but no minimise or maximise
 * button.
 */
#include "thematic/genthematic.h"

#include "ui_genthematic.h"

TForm8 *Form8 = nullptr;

TForm8::TForm8(QWidget *parent) : FormBase(MainWindow::Untouched, parent), ui(std::make_unique<Ui::TForm8>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

TForm8::~TForm8() = default;
