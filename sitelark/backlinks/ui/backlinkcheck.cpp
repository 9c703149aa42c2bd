/*
 * Runs a backlink check from a window. startCheck() reads the inputs and starts a checker; each
 * page it reports goes into m_results, which the table shows through the sorting and filtering
 * proxy m_shown. m_order maps a donor address to its place in the list, so pages may finish in any
 * order. m_checking decides what Button1 does and which inputs are open. The checker holds a plain
 * pointer to the reader, so it must be destroyed before the reader.
 */
#include "backlinks/ui/backlinkcheck.h"

#include "backlinks/acceptorsite.h"
#include "backlinks/backlinkchecker.h"
#include "backlinks/donorlist.h"
#include "backlinks/ui/backlinkresultsmodel.h"
#include "base/programfolder.h"
#include "crawl/tablecsv.h"
#include "referer/keywordtext.h"
#include "ui_backlinkcheck.h"
#include "widgets/dialogs.h"
#include "widgets/guard.h"
#include "widgets/shell.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QSortFilterProxyModel>

namespace {

const QString Section = QStringLiteral("Backlinks");
// The lines of the list that a message names at most.
constexpr int ShownProblems = 10;

// With 13 problems the text names the first 10 and adds that 3 more exist. The minimum keeps
// first() within the list when there are fewer than 10.
QString problemsText(const QStringList &problems)
{
    QString text = QStringLiteral("Эти строки списка доноров пропущены:\n")
        + problems.first(std::min<qsizetype>(problems.size(), ShownProblems)).join(u'\n');
    if (problems.size() > ShownProblems)
        text += QStringLiteral("\n…и ещё %1").arg(problems.size() - ShownProblems);
    return text;
}

} // namespace

TFormBacklinks::TFormBacklinks(ReaderFactory readerFactory, QWidget *parent)
    : FormBase(MainWindow::Untouched, parent), ui(std::make_unique<Ui::TFormBacklinks>()),
      m_readerFactory(std::move(readerFactory)), m_results(new BacklinkResultsModel(this)),
      m_shown(new QSortFilterProxyModel(this))
{
    ui->setupUi(this);
    setResizableBorder();
    m_shown->setSourceModel(m_results);
    // Sorting uses its own role so that status codes compare as numbers rather than as text.
    m_shown->setSortRole(BacklinkResultsModel::SortRole);
    m_shown->setFilterKeyColumn(BacklinkResultsModel::Verdict);
    ui->ComboBox1->addItem(QStringLiteral("все"));
    // The entries use the same names as the verdict column, because filterChanged() matches that
    // column against the entry's text.
    for (const Backlinks::Verdict verdict : Backlinks::AllVerdicts)
        ui->ComboBox1->addItem(Backlinks::verdictName(verdict));
    ui->ListView1->setModel(m_shown);
    ui->ListView1->sortByColumn(-1, Qt::AscendingOrder); // the list's order until a header is clicked
    ui->ListView1->verticalHeader()->hide();
    ui->ListView1->verticalHeader()->setDefaultSectionSize(ui->ListView1->fontMetrics().height() + 4);
    ui->ListView1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Room for what the columns usually hold, in character widths, and for their captions.
    const int character = ui->ListView1->fontMetrics().averageCharWidth();
    // One width a column, in the order of the model's Column enum. A width of 36 at 7 pixels a
    // character gives 252 pixels, unless the caption needs more.
    const int widths[BacklinkResultsModel::ColumnCount] = {36, 8, 24, 12, 30, 20, 18, 6, 12, 12, 24, 10, 24};
    for (int column = 0; column < BacklinkResultsModel::ColumnCount; ++column)
        ui->ListView1->setColumnWidth(
            column, std::max(widths[column] * character, ui->ListView1->horizontalHeader()->sectionSizeHint(column)));
    if (!m_readerFactory) {
        // Nothing renders pages here: they are read as the server sends them.
        ui->CheckBox1->setChecked(true);
        ui->CheckBox1->setEnabled(false);
    }
    // Brings the captions and inputs to their idle state. The box's toggled signal is not
    // connected yet, so the setChecked above has not done it.
    setChecking(false);

    connect(ui->Button1, &QPushButton::clicked, this, [this] { runGuarded([this] { Button1Click(); }, this); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { runGuarded([this] { Button2Click(); }, this); });
    connect(ui->Button4, &QPushButton::clicked, this, [this] { runGuarded([this] { Button4Click(); }, this); });
    connect(ui->Edit1, &QLineEdit::returnPressed, this, [this] {
        // During a check Button1 means stop, and Return must not trigger that.
        if (!m_checking)
            ui->Button1->click();
    });
    // The number box depends on this box, so the enabled states are worked out again with the
    // checking state unchanged.
    connect(ui->CheckBox1, &QCheckBox::toggled, this, [this] { setChecking(m_checking); });
    connect(ui->ComboBox1, &QComboBox::currentIndexChanged, this, &TFormBacklinks::filterChanged);
    connect(ui->ListView1, &QTableView::doubleClicked, this, &TFormBacklinks::openDonorPage);
}

// Defined here because the unique pointers need the complete types, which the header only declares
// ahead.
TFormBacklinks::~TFormBacklinks() = default;

void TFormBacklinks::closeEvent(QCloseEvent *event)
{
    if (m_checking)
        stopCheck();
    FormBase::closeEvent(event);
}

void TFormBacklinks::readWindowSettings()
{
    const IniFile settings = ProgramFolder::settings();
    // The present contents serve as defaults, so a missing key leaves the box as it was.
    ui->Edit1->setText(settings.readString(Section, QStringLiteral("Site"), ui->Edit1->text()));
    // The number box keeps a stored value within its range.
    ui->SpinEdit1->setValue(settings.readInteger(Section, QStringLiteral("EnginePages"), ui->SpinEdit1->value()));
    // Without a factory the box must stay checked, so a stored choice is not applied.
    if (m_readerFactory)
        ui->CheckBox1->setChecked(settings.readBool(Section, QStringLiteral("NoScripts"), ui->CheckBox1->isChecked()));
}

void TFormBacklinks::writeWindowSettings()
{
    IniFile settings = ProgramFolder::settings();
    settings.writeString(Section, QStringLiteral("Site"), ui->Edit1->text());
    settings.writeInteger(Section, QStringLiteral("EnginePages"), ui->SpinEdit1->value());
    // Without a reader the box is fixed: the choice made where there is one stays.
    if (m_readerFactory)
        settings.writeBool(Section, QStringLiteral("NoScripts"), ui->CheckBox1->isChecked());
}

void TFormBacklinks::Button1Click()
{
    if (!m_checking)
        return startCheck();
    stopCheck();
}

void TFormBacklinks::stopCheck()
{
    // Set before stop(), so that the progress text already knows of the stop if the checker
    // finishes inside that call. m_checker exists whenever m_checking is true, which is what
    // callers test first.
    m_stopped = true;
    m_checker->stop();
}

// The inputs are tested before anything of the previous check is dropped, so a refused start
// leaves its results in the table.
void TFormBacklinks::startCheck()
{
    const std::optional<AcceptorSite> site = AcceptorSite::named(ui->Edit1->text());
    if (!site)
        return Dialogs::showMessage(this, QStringLiteral("Введите адрес вашего сайта, например mysite.ru"));
    const Backlinks::DonorList list = Backlinks::readDonors(ui->Memo1->toPlainText());
    if (list.donors.isEmpty()) {
        const QString none = QStringLiteral("Не указаны страницы доноров!");
        return Dialogs::showMessage(this, list.problems.isEmpty() ? none : none + u'\n' + problemsText(list.problems));
    }
    // Skipped lines do not prevent a check: the user is told of them and the remaining donors are
    // checked.
    if (!list.problems.isEmpty())
        Dialogs::showMessage(this, problemsText(list.problems));
    saveWindowSettings();

    // Objects of the last check may still be here if its queued cleanup has not run. The checker
    // goes first because it points to the reader.
    m_checker.reset();
    m_reader.reset();
    m_results->clear();
    // The places are numbered from 0, and the size of this hash is also the total that
    // showProgress() reports.
    m_order.clear();
    for (qsizetype i = 0; i < list.donors.size(); ++i)
        m_order.insert(list.donors[i].page, int(i));
    m_checked = 0;
    m_stopped = false;
    showProgress();
    // When the pages are not to be rendered m_reader stays null, and the checker is given a null
    // pointer.
    if (m_readerFactory && !ui->CheckBox1->isChecked())
        m_reader = m_readerFactory(ui->SpinEdit1->value(), PageTimeoutMs);
    m_checker
        = std::make_unique<BacklinkChecker>(*site, list.donors, ui->SpinEdit1->value(), PageTimeoutMs, m_reader.get());
    // Connected before start() so that no report is missed. The place is looked up by the donor's
    // listed address, not the final one, so a redirected page still finds it.
    connect(m_checker.get(), &BacklinkChecker::checked, this, [this](const Backlinks::DonorPage &page) {
        m_results->add(page, m_order.value(page.donor.page));
        ++m_checked;
        showProgress();
    });
    connect(m_checker.get(), &BacklinkChecker::finished, this, &TFormBacklinks::checkFinished);
    // Must precede start(): if the checker finished inside that call, a later setChecking(true)
    // would leave the window busy with nothing running.
    setChecking(true);
    m_checker->start();
}

void TFormBacklinks::checkFinished()
{
    // Comes before showProgress(), which adds the note about a stopped check only once m_checking
    // is false.
    setChecking(false);
    showProgress();
    // The checker goes once it has returned; a check started meanwhile has its own.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // If a new check has begun by now, both pointers belong to it and must stay.
            if (!m_checking) {
                m_checker.reset();
                m_reader.reset();
            }
        },
        Qt::QueuedConnection);
}

void TFormBacklinks::showProgress()
{
    const int total = int(m_order.size());
    // A range of 0 to 0 would turn the bar into a busy indicator, so the maximum is at least 1.
    ui->ProgressBar1->setMaximum(std::max(1, total));
    ui->ProgressBar1->setValue(m_checked);
    const QString done = QStringLiteral("Проверено страниц: %1 из %2").arg(m_checked).arg(total);
    ui->Label4->setText(m_stopped && !m_checking ? done + QStringLiteral(" (проверка остановлена)") : done);
}

void TFormBacklinks::setChecking(bool checking)
{
    m_checking = checking;
    ui->Button1->setText(checking ? QStringLiteral("Стоп") : QStringLiteral("Старт"));
    // The table, the filter and the save button stay enabled, so partial results can be viewed and
    // saved during a check.
    for (QWidget *input : std::initializer_list<QWidget *>{ui->Edit1, ui->Memo1, ui->Button4})
        input->setEnabled(!checking);
    ui->CheckBox1->setEnabled(!checking && m_readerFactory);
    ui->SpinEdit1->setEnabled(!checking && !ui->CheckBox1->isChecked());
}

void TFormBacklinks::filterChanged(int index)
{
    // The first entry shows every row; each other one verdict.
    m_shown->setFilterRegularExpression(
        index <= 0 ? QString() : u'^' + QRegularExpression::escape(ui->ComboBox1->itemText(index)) + u'$');
}

void TFormBacklinks::openDonorPage(const QModelIndex &index)
{
    // Only web addresses go to the system.
    if (index.isValid())
        Shell::openWebAddress(index.siblingAtColumn(BacklinkResultsModel::Page).data().toString());
}

void TFormBacklinks::Button2Click()
{
    // Counts the rows left by the filter, so a filter that hides everything also ends here.
    if (m_shown->rowCount() == 0)
        return Dialogs::showMessage(this, QStringLiteral("Таблица пуста!"));
    QString fileName = Dialogs::saveFileName(this, QStringLiteral("Сохранение таблицы"), m_csvFileName,
                                             QStringLiteral("CSV-files (*.csv)"));
    if (fileName.isEmpty())
        return;
    // "report" becomes "report.csv", while "report.txt" keeps its suffix.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".csv");
    // The proxy is saved, not the model, so the file follows the current filter and sorting. The
    // name is remembered afterwards, so an exception here would keep the former suggestion.
    TableCsv::save(fileName, *m_shown);
    m_csvFileName = fileName;
}

void TFormBacklinks::Button4Click()
{
    const QString fileName = Dialogs::port().openFileName(this, QStringLiteral("Выбор страниц доноров"), QString(),
                                                          QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
    // A cancelled dialog leaves the typed list alone; a chosen file replaces it entirely.
    if (!fileName.isEmpty())
        ui->Memo1->setPlainText(Referer::readKeywordFile(fileName));
}
