/*
 * Runs the site crawl window: it reads the options, starts and stops a crawl, shows its rows and
 * saves or copies them. startCrawl builds a CrawlRun and connects its crawler to the results
 * model, which the view shows through the filter model; crawlFinished puts the form back and
 * deletes the run later. m_crawling and m_run belong together: while m_crawling is true, m_run
 * holds the running crawl. The table outlives the run, so results can still be filtered and saved
 * after it is gone.
 */
#include "crawl/ui/sitecrawl.h"

#include "base/programfolder.h"
#include "crawl/sitescope.h"
#include "crawl/tablecsv.h"
#include "crawl/ui/crawlfilter.h"
#include "crawl/ui/crawlresultsmodel.h"
#include "crawl/ui/crawlrun.h"
#include "crawl/ui/crawltablefiles.h"
#include "ui_sitecrawl.h"
#include "widgets/dialogs.h"
#include "widgets/guard.h"
#include "widgets/linklistwidget.h"
#include "widgets/shell.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>

namespace {

const QString Section = QStringLiteral("Crawl");

} // namespace

TFormSiteCrawl::TFormSiteCrawl(RendererFactory rendererFactory, QWidget *parent)
    : FormBase(MainWindow::Untouched, parent), ui(std::make_unique<Ui::TFormSiteCrawl>()),
      m_rendererFactory(std::move(rendererFactory)), m_results(new CrawlResultsModel(this)),
      m_shown(new CrawlFilterModel(m_results, this)), PopupMenu1(new QMenu(this))
{
    ui->setupUi(this);
    setResizableBorder();
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({ui->N1, ui->N2});
    ui->ListView1->setModel(m_shown);
    ui->ListView1->sortByColumn(-1, Qt::AscendingOrder); // the order the rows came in until a header is clicked
    ui->ListView1->verticalHeader()->hide();
    ui->ListView1->verticalHeader()->setDefaultSectionSize(ui->ListView1->fontMetrics().height() + 4);
    ui->ListView1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Room for what the columns usually hold, in character widths.
    const int character = ui->ListView1->fontMetrics().averageCharWidth();
    // One width for each value of CrawlResultsModel::Column, in that order. A column added there
    // without a width here would get zero.
    const int widths[CrawlResultsModel::ColumnCount] = {40, 8, 12, 9, 30, 20, 9, 30, 24, 10};
    for (int column = 0; column < CrawlResultsModel::ColumnCount; ++column)
        ui->ListView1->setColumnWidth(column, widths[column] * character);
    if (!m_rendererFactory) {
        // Nothing renders pages here: they are read as the server sends them.
        ui->CheckBox1->setChecked(true);
        ui->CheckBox1->setEnabled(false);
    }
    ui->SpinEdit3->setEnabled(!ui->CheckBox1->isChecked());

    // The click handlers can throw, as TableCsv::save and the CrawlRun constructor do, so they run
    // inside runGuarded instead of letting an exception out into Qt's event loop.
    connect(ui->Button1, &QPushButton::clicked, this, [this] { runGuarded([this] { Button1Click(); }, this); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { runGuarded([this] { Button2Click(); }, this); });
    connect(ui->Button3, &QPushButton::clicked, this, [this] { runGuarded([this] { Button3Click(); }, this); });
    // During a crawl Button1 means stop, so Enter in the address box must not press it then.
    connect(ui->Edit1, &QLineEdit::returnPressed, ui->Button1, [this] {
        if (!m_crawling)
            ui->Button1->click();
    });
    connect(ui->CheckBox1, &QCheckBox::toggled, ui->SpinEdit3,
            [this](bool readAsSent) { ui->SpinEdit3->setEnabled(!readAsSent && !m_crawling); });
    // The index is cast straight to CrawlFilter, so the entries of the box must stand in the order
    // of that enum.
    connect(ui->ComboBox1, &QComboBox::currentIndexChanged, m_shown,
            [this](int index) { m_shown->setFilter(CrawlFilter(index)); });
    connect(ui->ListView1, &QTableView::doubleClicked, this, &TFormSiteCrawl::openAddress);
    connect(ui->ListView1, &QTableView::customContextMenuRequested, this, &TFormSiteCrawl::showPopup);
    connect(ui->N1, &QAction::triggered, this, [this] { copyCurrent(false); });
    connect(ui->N2, &QAction::triggered, this, [this] { copyCurrent(true); });
}

// Defined here, where Ui::TFormSiteCrawl and CrawlRun are complete types, as deleting them through
// their owning pointers requires.
TFormSiteCrawl::~TFormSiteCrawl() = default;

void TFormSiteCrawl::closeEvent(QCloseEvent *event)
{
    if (m_crawling)
        m_run->crawler().stop();
    FormBase::closeEvent(event);
}

void TFormSiteCrawl::readWindowSettings()
{
    const IniFile settings = ProgramFolder::settings();
    // The value a control holds now is passed as the fallback for a setting that is not stored.
    ui->Edit1->setText(settings.readString(Section, QStringLiteral("Address"), ui->Edit1->text()));
    // The number boxes keep a stored value within their range.
    ui->SpinEdit1->setValue(settings.readInteger(Section, QStringLiteral("Depth"), ui->SpinEdit1->value()));
    ui->SpinEdit2->setValue(settings.readInteger(Section, QStringLiteral("MaxPages"), ui->SpinEdit2->value()));
    ui->SpinEdit3->setValue(settings.readInteger(Section, QStringLiteral("EnginePages"), ui->SpinEdit3->value()));
    if (m_rendererFactory)
        ui->CheckBox1->setChecked(settings.readBool(Section, QStringLiteral("NoScripts"), ui->CheckBox1->isChecked()));
    ui->CheckBox2->setChecked(settings.readBool(Section, QStringLiteral("External"), ui->CheckBox2->isChecked()));
    ui->CheckBox3->setChecked(settings.readBool(Section, QStringLiteral("Robots"), ui->CheckBox3->isChecked()));
}

void TFormSiteCrawl::writeWindowSettings()
{
    IniFile settings = ProgramFolder::settings();
    settings.writeString(Section, QStringLiteral("Address"), ui->Edit1->text());
    settings.writeInteger(Section, QStringLiteral("Depth"), ui->SpinEdit1->value());
    settings.writeInteger(Section, QStringLiteral("MaxPages"), ui->SpinEdit2->value());
    settings.writeInteger(Section, QStringLiteral("EnginePages"), ui->SpinEdit3->value());
    // Without a renderer the box is fixed: the choice made where there is one stays.
    if (m_rendererFactory)
        settings.writeBool(Section, QStringLiteral("NoScripts"), ui->CheckBox1->isChecked());
    settings.writeBool(Section, QStringLiteral("External"), ui->CheckBox2->isChecked());
    settings.writeBool(Section, QStringLiteral("Robots"), ui->CheckBox3->isChecked());
}

void TFormSiteCrawl::Button1Click()
{
    // One button does both jobs. Stopping only asks the crawler; the form changes back when
    // finished arrives in crawlFinished.
    if (m_crawling)
        return m_run->crawler().stop();
    startCrawl();
}

void TFormSiteCrawl::startCrawl()
{
    CrawlOptions options;
    options.start = SiteScope::startAddress(ui->Edit1->text());
    if (!options.start.isValid())
        return Dialogs::showMessage(this, QStringLiteral("Введите адрес сайта, начиная с http:// или https://"));
    options.depth = ui->SpinEdit1->value();
    options.maxPages = ui->SpinEdit2->value();
    options.external = ui->CheckBox2->isChecked();
    options.obeyRobots = ui->CheckBox3->isChecked();
    // Reached only with a valid address, so a mistyped one is not saved by this call.
    saveWindowSettings();

    // The previous run may still exist if its queued deletion has not come round yet. It goes
    // before the table is cleared, so that it can add no rows to the new results.
    m_run.reset();
    m_results->clear();
    showProgress({});
    std::unique_ptr<PageRenderer> renderer;
    if (m_rendererFactory && !ui->CheckBox1->isChecked()) {
        // Without this the renderer stays null, and the crawl runs with pages read as sent.
        renderer = m_rendererFactory(ui->SpinEdit3->value(), nullptr);
        // The links that rendered pages name are checked many at once.
        options.jobs = ui->SpinEdit3->value() * 4;
    }
    // The options, jobs included, must be complete by now, since the crawler is built from them
    // here. With 3 engine pages, jobs is 12.
    m_run = std::make_unique<CrawlRun>(options, std::move(renderer));
    Crawler &crawler = m_run->crawler();
    // Everything is connected and the form switched over before start(), so that no early signal
    // is missed and a finish reported from within start() would still leave the form idle.
    connect(&crawler, &Crawler::recorded, m_results, &CrawlResultsModel::append);
    connect(&crawler, &Crawler::progress, this, &TFormSiteCrawl::showProgress);
    connect(&crawler, &Crawler::finished, this, &TFormSiteCrawl::crawlFinished);
    setCrawling(true);
    crawler.start();
}

void TFormSiteCrawl::crawlFinished(const QString &failure)
{
    // The last rows may still wait for the batch timer; they go in now, before a failure message
    // can open.
    m_results->flush();
    setCrawling(false);
    // The results are in the table: the store goes once the crawler has returned.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The user may have started another crawl before this queued call runs. m_run is then
            // the new crawl and must stay.
            if (!m_crawling)
                m_run.reset();
        },
        Qt::QueuedConnection);
    if (!failure.isEmpty())
        Dialogs::showError(this, QStringLiteral("Проверка не выполнена. %1").arg(failure));
}

void TFormSiteCrawl::showProgress(const CrawlStore::Counts &counts)
{
    // The maximum is at least 1, because a QProgressBar with a range of 0 to 0 shows a busy
    // animation. It moves with the queue: 30 done and 70 queued give 30 of 100, and newly found
    // addresses can push the bar back.
    ui->ProgressBar1->setMaximum(int(std::max<qsizetype>(1, counts.done + counts.queued)));
    ui->ProgressBar1->setValue(int(counts.done));
    ui->Label5->setText(
        QStringLiteral("Готово: %1, в очереди: %2, битых: %3").arg(counts.done).arg(counts.queued).arg(counts.broken));
}

void TFormSiteCrawl::setCrawling(bool crawling)
{
    m_crawling = crawling;
    ui->Button1->setText(crawling ? QStringLiteral("Стоп") : QStringLiteral("Старт"));
    for (QWidget *input :
         std::initializer_list<QWidget *>{ui->Edit1, ui->SpinEdit1, ui->SpinEdit2, ui->CheckBox2, ui->CheckBox3})
        input->setEnabled(!crawling);
    // The box stays disabled after a crawl if there is no renderer factory, keeping the state the
    // constructor fixed.
    ui->CheckBox1->setEnabled(!crawling && m_rendererFactory);
    ui->SpinEdit3->setEnabled(!crawling && !ui->CheckBox1->isChecked());
}

void TFormSiteCrawl::Button2Click()
{
    // Brings in rows still waiting for the timer, so that the emptiness test and the file cover
    // all that has been announced so far.
    m_results->flush();
    if (m_shown->rowCount() == 0)
        return Dialogs::showMessage(this, QStringLiteral("Таблица пуста!"));
    QString fileName = Dialogs::saveFileName(this, QStringLiteral("Сохранение таблицы"), m_csvFileName,
                                             QStringLiteral("CSV-files (*.csv)"));
    if (fileName.isEmpty())
        return;
    // "links" becomes "links.csv", while a name that already has a suffix, such as "links.txt", is
    // kept.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".csv");
    TableCsv::save(fileName, *m_shown);
    // save throws on failure, so only the name of a file that was really written is offered next
    // time.
    m_csvFileName = fileName;
}

void TFormSiteCrawl::Button3Click()
{
    m_results->flush();
    if (m_shown->rowCount() == 0)
        return Dialogs::showMessage(this, QStringLiteral("Список ссылок пуст!"));
    const QString saved = LinkListWidget::saveTexts(this, LinkListWidget::linksSaveDialog(), m_listFileName,
                                                    CrawlTableFiles::addresses(*m_shown));
    // An empty result keeps the earlier name for the next dialog.
    if (!saved.isEmpty())
        m_listFileName = saved;
}

void TFormSiteCrawl::openAddress(const QModelIndex &index)
{
    // Only web addresses go to the system.
    if (index.isValid())
        Shell::openWebAddress(m_shown->row(index.row()).address);
}

void TFormSiteCrawl::showPopup(const QPoint &pos)
{
    const QModelIndex index = ui->ListView1->indexAt(pos);
    if (!index.isValid())
        return;
    // copyCurrent works on the current row, so the row under the pointer has to become current
    // before the menu opens.
    ui->ListView1->setCurrentIndex(index);
    // Nothing to copy for a row that has no page it was found on.
    ui->N2->setEnabled(!m_shown->row(index.row()).foundOn.isEmpty());
    // The position is in the viewport's coordinates, not those of the whole table with its
    // headers, so it is mapped from the viewport.
    PopupMenu1->popup(ui->ListView1->viewport()->mapToGlobal(pos));
}

void TFormSiteCrawl::copyCurrent(bool foundOn)
{
    // Read when the action fires; the table may have no current row then, for example after it was
    // cleared.
    const QModelIndex index = ui->ListView1->currentIndex();
    if (!index.isValid())
        return;
    const Crawl::Row &row = m_shown->row(index.row());
    QGuiApplication::clipboard()->setText(foundOn ? row.foundOn : row.address);
}
