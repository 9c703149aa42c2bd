/*
 * Drives a window that downloads a sitemap, lists its entries, filters them by a text and saves
 * them. A search takes the address from Edit1 through SitemapDownload::fetch and
 * SitemapScan::entries into a local list, which reaches ListBox1 only once it is complete. Edit2
 * holds the filter text; CheckBox1 decides whether a search applies it, while Button4 applies it
 * to the list already shown. Left clicks in the two edit fields are noticed by an event filter.
 */
#include "tools/ui/parxml.h"

#include "base/error.h"
#include "tools/sitemapdownload.h"
#include "tools/sitemapscan.h"
#include "ui_parxml.h"
#include "widgets/addressfield.h"
#include "widgets/dialogs.h"
#include "widgets/guard.h"
#include "widgets/linklistwidget.h"

#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTimer>

// The menu is a child of the form, so Qt deletes it with the form and the plain pointer needs no
// clean-up.
TForm3::TForm3(QWidget *parent)
    : FormBase(MainWindow::DisabledWhileShown, parent), PopupMenu1(new QMenu(this)), ui(std::make_unique<Ui::TForm3>()),
      m_httpOptions(SitemapDownload::options())
{
    ui->setupUi(this);
    setResizableBorder();
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ui->ListBox1->setPopupMenu(PopupMenu1, {ui->N2, ui->N4, ui->N3, ui->N1});
    // A right click below the last entry leaves none current: open and copy then do nothing.
    ui->ListBox1->setRightClick(LinkListWidget::RightClick::KeepsSelectionNoneBelow);

    connect(ui->Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    // Enter goes through the button's click(), which does nothing on a disabled button, so it
    // obeys the same lock as the button during a search.
    connect(ui->Edit1, &QLineEdit::returnPressed, ui->Button1, &QPushButton::click);
    connect(ui->Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(ui->Button3, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->Button4, &QPushButton::clicked, this, guarded([this] { LinkFilter(); }));
    connect(ui->CheckBox1, &QCheckBox::toggled, this, [this](bool checked) { CheckBox1Click(checked); });
    ui->Edit1->installEventFilter(this);
    ui->Edit2->installEventFilter(this);
}

TForm3::~TForm3() = default;

void TForm3::Button1Click()
{
    setSearchControlsEnabled(false);
    // The guard enables the controls again on each way out, including the early return after a
    // failure.
    const auto enableAgain = qScopeGuard([this] { setSearchControlsEnabled(true); });
    ui->ListBox1->setEntries({});
    ui->Memo1->clear();

    QList<LinkEntry> found;
    try {
        // The bytes are scanned in memory: no scratch file to share with another running copy.
        const QByteArray bytes = SitemapDownload::fetch(QUrl(ui->Edit1->text()), m_httpOptions);
        const QStringList texts = SitemapScan::entries(bytes);
        found.reserve(texts.size());
        for (const QString &text : texts)
            found.append({text, Colors::Black});
    } catch (const std::exception &) {
        // Whatever went wrong (address, connection, status, redirect, size, damaged data), the
        // user sees the one message and an empty list.
        Dialogs::showMessage(this, QStringLiteral("Ошибка! Невозможно открыть данный URL!"));
        return;
    }
    // The filter text is read after the download, so what Edit2 holds at that moment counts.
    // Filtering before setEntries means the list box never shows the unfiltered entries.
    if (ui->CheckBox1->isChecked())
        LinkEntries::keepContaining(found, ui->Edit2->text());
    ui->ListBox1->setEntries(found);
    ui->ListBox1->updateExtent();
}

void TForm3::LinkFilter()
{
    ui->ListBox1->apply([this](QList<LinkEntry> &list) { LinkEntries::keepContaining(list, ui->Edit2->text()); });
}

void TForm3::Button2Click()
{
    // An empty result keeps the remembered name; any other becomes the name handed to the next
    // save.
    const QString saved = ui->ListBox1->saveAs(LinkListWidget::linksSaveDialog(), m_saveFileName, false);
    if (!saved.isEmpty())
        m_saveFileName = saved;
}

void TForm3::CheckBox1Click(bool checked)
{
    // Only the controls change here: entries already filtered out do not come back when the box is
    // unchecked, since the form keeps no unfiltered copy.
    ui->Edit2->setEnabled(checked);
    ui->Button4->setEnabled(checked);
}

void TForm3::Edit1Click()
{
    AddressField::selectAfterHttp(ui->Edit1);
}

void TForm3::Edit2Click()
{
    // The toggled signal comes only when the state changes. With the box already checked,
    // CheckBox1Click does not run, and the next line alone makes sure that Button4 is enabled.
    ui->CheckBox1->setChecked(true);
    ui->Button4->setEnabled(true);
}

void TForm3::setSearchControlsEnabled(bool enabled)
{
    ui->Button1->setEnabled(enabled);
    ui->Edit1->setEnabled(enabled);
}

bool TForm3::eventFilter(QObject *watched, QEvent *event)
{
    // The type must be tested first: the cast to QMouseEvent is valid only once the event is known
    // to be a mouse release.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == ui->Edit1)
            // After the field has placed its cursor for the click.
            QTimer::singleShot(0, this, guarded([this] { Edit1Click(); }));
        else if (watched == ui->Edit2)
            runGuarded([this] { Edit2Click(); }, this);
    }
    return FormBase::eventFilter(watched, event);
}
