#include "tools/ui/mask1.h"

#include "base/colors.h"
#include "tools/maskfinder.h"
#include "ui_mask1.h"
#include "widgets/guard.h"

#include <QTextCursor>

TForm2::TForm2(QWidget *parent) : FormBase(MainWindow::DisabledWhileShown, parent), ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    QFont boxFont(QStringLiteral("Tahoma"));
    boxFont.setStyleHint(QFont::SansSerif);
    boxFont.setPixelSize(11);
    ui->RichEdit1->setFont(boxFont);
    ui->RichEdit2->setFont(boxFont);
    setFixedBorder();
    connect(ui->Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(ui->Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
}

TForm2::~TForm2() = default;

void TForm2::Button1Click()
{
    const QStringList parts = MaskFinder::commonParts(ui->RichEdit1->toPlainText(), ui->RichEdit2->toPlainText());
    // One line each, every line ended, so that a first part that was only "http://" still shows
    // as an empty line.
    QString lines;
    for (const QString &part : parts)
        lines += part + u'\n';
    ui->Memo1->setPlainText(lines);
    colourParts(ui->RichEdit1, parts);
    colourParts(ui->RichEdit2, parts);
}

void TForm2::Button2Click()
{
    close();
}

void TForm2::colourParts(QTextEdit *box, const QStringList &parts)
{
    // The plain text counts a line break as one character, as the document's positions do, so
    // the stretches land on the occurrences in boxes of several lines too.
    const QList<MaskFinder::Range> ranges = MaskFinder::colouredRanges(box->toPlainText(), parts);
    if (ranges.isEmpty())
        return;
    QTextCharFormat red;
    red.setForeground(QColor::fromRgb(Colors::toRgb(Colors::Red)));
    QTextCursor cursor(box->document());
    cursor.beginEditBlock();
    for (const MaskFinder::Range &range : ranges) {
        cursor.setPosition(int(range.start));
        cursor.setPosition(int(range.start + range.length), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(red);
    }
    cursor.endEditBlock();
}
