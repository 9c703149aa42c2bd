/*
 * Fills the greeting window with a verse and a picture, and records in the settings that it was
 * shown. The constructor does the fixed work; showEvent() draws the picture once, takes the focus
 * and writes the flag. closeEvent() lets FormBase act first, so that SupportWindows::closed() can
 * disable the main window again if the support window is still up.
 */
#include "frame/newyear.h"

#include "base/programfolder.h"
#include "frame/greetingpicture.h"
#include "frame/supportwindows.h"
#include "ui_newyear.h"
#include "widgets/guard.h"

namespace {
const QStringList verse = {
    QStringLiteral("Снег ложится на ступени,"),     QStringLiteral("Тихо светится окно,"),
    QStringLiteral("И от ёлки синей тенью"),        QStringLiteral("Дом укрыт уже давно."),
    QStringLiteral("Пусть уходит год усталый,"),    QStringLiteral("Унося с собой печаль,"),
    QStringLiteral("И зовёт с порога малый"),       QStringLiteral("Новый год в большую даль."),
    QStringLiteral("Пусть сайты будут быстрыми,"),  QStringLiteral("Пусть ссылки ведут вперёд,"),
    QStringLiteral("Пусть будут мысли чистыми"),    QStringLiteral("Весь наступающий год."),
    QStringLiteral("Пусть в доме будет тепло,"),    QStringLiteral("И смех не смолкает в нём,"),
    QStringLiteral("Пусть будет на сердце светло"), QStringLiteral("И ночью, и ясным днём!"),
};
} // namespace

TForm11::TForm11(QWidget *parent)
    : FormBase(MainWindow::DisabledWhileShown, parent), ui(std::make_unique<Ui::TForm11>())
{
    ui->setupUi(this);
    // The picture comes only at the first showing, so its label gets the full 230 by 491 pixels
    // now, before the window size is fixed below.
    ui->Image1->setFixedSize(GreetingPicture::Width, GreetingPicture::Height);
    ui->Memo1->setPlainText(verse.join(u'\n'));
    connect(ui->Button1, &QPushButton::clicked, this, guarded([this] { close(); }));
    // No close box: the greeting's own button closes it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size().expandedTo(minimumSizeHint()));
}

TForm11::~TForm11() = default;

void TForm11::showEvent(QShowEvent *event)
{
    // Drawn at the first showing: most starts never show the greeting.
    if (ui->Image1->pixmap().isNull())
        ui->Image1->setPixmap(GreetingPicture::draw());
    FormBase::showEvent(event);
    activateWindow();
    ui->Button1->setFocus();
    // Guarded here because a failed settings write must not throw out of a Qt event handler.
    runGuarded([] { ProgramFolder::settings().writeBool(QStringLiteral("General"), QStringLiteral("N"), false); });
}

void TForm11::closeEvent(QCloseEvent *event)
{
    FormBase::closeEvent(event);
    SupportWindows::closed(this);
}
