/*
 * Rewrites a text box line by line, into its URL-encoded form or back, and shows or hides Button3
 * by line count and pointer position. Each of the two button handlers reads the whole box, maps
 * its lines and puts the result back, and that change of text in turn leads to Memo1Change. Mouse
 * moves arrive through an event filter on the box's viewport.
 */
#include "tools/ui/decodeencodecyrillic.h"

#include "base/urlcodec.h"
#include "ui_decodeencodecyrillic.h"
#include "widgets/guard.h"
#include "widgets/memolines.h"

#include <QMouseEvent>
#include <QStringDecoder>
#include <QStringEncoder>

TForm9::TForm9(QWidget *parent) : FormBase(MainWindow::DisabledWhileShown, parent), ui(std::make_unique<Ui::TForm9>())
{
    ui->setupUi(this);
    setFixedBorder();
    // Without tracking, moves are reported only while a mouse button is held. The filter sits on
    // the viewport because that child widget, not Memo1 itself, receives the mouse.
    ui->Memo1->viewport()->setMouseTracking(true);
    ui->Memo1->viewport()->installEventFilter(this);
    connect(ui->Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(ui->Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(ui->Memo1, &QPlainTextEdit::textChanged, this, guarded([this] { Memo1Change(); }));
}

TForm9::~TForm9() = default;

QByteArray TForm9::UrlEncode(const QByteArray &Str, qint8 option)
{
    // The leading :: picks the global function; without it this member would call itself without
    // end.
    return ::UrlEncode(Str, option);
}

QByteArray TForm9::UrlDecode(const QByteArray &Str)
{
    return ::UrlDecode(Str);
}

void TForm9::Button1Click()
{
    ui->Memo1->setPlainText(mapMemoLines(
        ui->Memo1->toPlainText(), [](QStringView line) { return QString::fromLatin1(UrlEncode(line.toUtf8(), 0)); }));
}

void TForm9::Button2Click()
{
    // The line goes out in the system's 8-bit encoding and comes back read as UTF-8, invalid
    // sequences as replacement characters.
    QStringEncoder toSystem(QStringConverter::System);
    ui->Memo1->setPlainText(mapMemoLines(ui->Memo1->toPlainText(), [&](QStringView line) {
        const QByteArray bytes = toSystem.encode(line);
        return QString::fromUtf8(UrlDecode(bytes));
    }));
}

void TForm9::Memo1Change()
{
    // With 24 lines the button shows; a change that leaves 25 hides it until the pointer moves
    // into its area.
    ui->Button3->setVisible(memoLineCount(ui->Memo1) < ButtonLineLimit);
}

void TForm9::Memo1MouseMove(const QPoint &pos)
{
    if (memoLineCount(ui->Memo1) < ButtonLineLimit)
        return;
    // The bounds are inclusive and in viewport coordinates: a pointer at (226, 333) shows the
    // button, one at (225, 333) hides it.
    ui->Button3->setVisible(pos.x() >= 226 && pos.x() <= 334 && pos.y() >= 333 && pos.y() <= 346);
}

bool TForm9::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Memo1->viewport() && event->type() == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        runGuarded([&] { Memo1MouseMove(pos); }, this);
    }
    return FormBase::eventFilter(watched, event);
}
