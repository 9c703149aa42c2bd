/*
 * Connects the search window's widgets to a SearchDriver. Button1Click checks the input, resets
 * the progress bars, locks the inputs and calls Work, which returns when the run is over. During
 * that call the driver's signals move the bars, empty the list and deliver the entries to
 * showResults. A scope guard unlocks the inputs on every way out.
 */
#include "thematic/ui/genthematic.h"

#include "ui_genthematic.h"
#include "widgets/dialogs.h"
#include "widgets/guard.h"
#include "widgets/linklistwidget.h"

#include <QMenu>
#include <QScopeGuard>


TForm8::TForm8(BrowserFactory factory, QWidget *parent)
    : FormBase(MainWindow::Untouched, parent), PopupMenu1(new QMenu(this)), ui(std::make_unique<Ui::TForm8>()),
      m_driver(std::make_unique<SearchDriver>(std::move(factory)))
{
    ui->setupUi(this);
    setResizableBorder();
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ui->ListBox1->setPopupMenu(PopupMenu1, {ui->N1, ui->N2, ui->N3, ui->N4});
    ui->ListBox1->setRightClick(LinkListWidget::RightClick::Selects);
    connectRun();
}

// Defined here, where Ui::TForm8 is a complete type, as the unique pointer needs to delete it.
TForm8::~TForm8() = default;

void TForm8::connectRun()
{
    connect(ui->Button1, &QPushButton::clicked, this, [this] { runGuarded([this] { Button1Click(); }, this); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { runGuarded([this] { Button2Click(); }, this); });
    connect(m_driver.get(), &SearchDriver::engineStarted, this, [this] {
        ui->ProgressBar2->setValue(ui->ProgressBar2->value() + 1);
        // showResults appends to the entries already in the list, so the previous run's results
        // must be gone before the harvest arrives.
        ui->ListBox1->setEntries({});
    });
    connect(m_driver.get(), &SearchDriver::pageProgress, ui->ProgressBar1, &QProgressBar::setValue);
    connect(m_driver.get(), &SearchDriver::harvested, this, &TForm8::showResults);
}

void TForm8::Button1Click()
{
    if (!ui->CheckBox1->isChecked() && !ui->CheckBox2->isChecked())
        return Dialogs::showMessage(this, QStringLiteral("Выберите поисковик!"));
    // The hidden Google choice adds nothing to a run.
    const SearchRequest request
        = SearchRequest::checked(ui->Edit1->text(), ui->SpinEdit1->value(), ui->CheckBox2->isChecked());
    ui->ProgressBar1->setValue(0);
    ui->ProgressBar2->setMaximum(0);
    // The old position may lie outside the new range, which leaves the bar below its minimum.
    ui->ProgressBar2->setValue(0);
    // The maximum is the number of ticked boxes, 1 or 2, and each engineStarted moves the bar up
    // by one.
    ui->ProgressBar2->setMaximum(int(ui->CheckBox1->isChecked()) + int(ui->CheckBox2->isChecked()));
    // The run waits in nested event loops that still deliver clicks; with Button1 enabled, a
    // second run could start inside the first.
    setInputsEnabled(false);
    // The harvest enables them at its end; an error ends the run before it, and the engine
    // progress starts again at the next run.
    bool finished = false;
    // Captures finished by reference, so it sees the value at scope exit: still false when Work
    // throws, which sets the engine progress back to 0.
    const auto inputsBack = qScopeGuard([this, &finished] {
        setInputsEnabled(true);
        if (!finished)
            ui->ProgressBar2->setValue(0);
    });
    m_driver->Work(request);
    finished = true;
}

void TForm8::showResults(const QStringList &entries)
{
    ui->Memo1->setPlainText(entries.join(u'\n'));
    // Takes the present entries, adds the new ones in black and sets the whole list again, while
    // Memo1 is simply overwritten.
    QList<LinkEntry> shown = ui->ListBox1->entries();
    shown.reserve(shown.size() + entries.size());
    for (const QString &entry : entries)
        shown.append({entry, Colors::Black});
    ui->ListBox1->setEntries(shown);
    ui->ListBox1->updateExtent();
    setInputsEnabled(true);
}

void TForm8::setInputsEnabled(bool enabled)
{
    for (QWidget *input : std::initializer_list<QWidget *>{ui->Button1, ui->Edit1, ui->SpinEdit1, ui->CheckBox1,
                                                           ui->CheckBox2, ui->Button2})
        input->setEnabled(enabled);
}

void TForm8::Button2Click()
{
    if (ui->ListBox1->count() == 0)
        return Dialogs::showMessage(this, QStringLiteral("Список ссылок пуст!"));
    const QString saved = ui->ListBox1->saveAs({QStringLiteral("Сохранение..."), QStringLiteral("txt (*.txt)"), {}},
                                               m_saveFileName, false);
    // An empty result keeps the previous name, so the next save is offered the last one used.
    if (!saved.isEmpty())
        m_saveFileName = saved;
}
