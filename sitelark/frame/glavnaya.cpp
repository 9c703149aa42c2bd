/*
 * Runs the main window: menu entries, buttons and label clicks lead to handlers here, and requests
 * for the tool windows leave as signals. A search goes from Button1Click() to the harvest, whose
 * harvested signal refills the link list, while changes made in the list flow back to the harvest;
 * its finished signal unlocks the controls. The filters change the list's own entries and read the
 * search options at the moment they run. Closing the window ends the program.
 */
#include "frame/glavnaya.h"

#include "base/programfolder.h"
#include "base/site.h"
#include "base/version.h"
#include "frame/loading.h"
#include "linkfinder/harvest.h"
#include "net/httpclient.h"
#include "ui_glavnaya.h"
#include "update/handover.h"
#include "update/updater.h"
#include "webengine/webenginebrowser.h"
#include "widgets/addressfield.h"
#include "widgets/dialogs.h"
#include "widgets/formbase.h"
#include "widgets/guard.h"
#include "widgets/linklistwidget.h"
#include "widgets/shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace {
const QString authorName = QStringLiteral("Sitelark team");
const QString contactNumber = QStringLiteral("000000000");
const QString helpFile = QStringLiteral("SitelarkHelp.html");

void openSitePage(const QString &address)
{
    // An empty address stands for a page that is not configured, and nothing is opened for it.
    if (!address.isEmpty())
        Shell::openWebAddress(address);
}

void makeSeparator(QAction *action)
{
    // A separator's text would be drawn in it by some styles.
    action->setText(QString());
    action->setSeparator(true);
}
} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()), PopupMenu1(new QMenu(this)), PopupMenu2(new QMenu(this)),
      IdHTTP1(new HttpClient(this))
{
    ui->setupUi(this);
    setWindowTitle(Version::programTitle());
    // The harvest gets functions, not values. Its options come through searchOptions() at each
    // reading, so a reader that setSearchOptionsReader() installs after construction still takes
    // effect. The harvest has to exist before connectLinkList() connects to its signals.
    m_harvest = new PageHarvest([] { return std::make_unique<WebEngineBrowser>(); }, [this] { return searchOptions(); },
                                this);
    FormBase::setMainWindow(this);
    // The menu bar takes its room out of the window's height, so its size hint is added to the
    // 412: a hint of 22 gives a height of 434.
    FormBase::makeResizable(this, QSize(363, 412 + ui->MainMenu1->sizeHint().height()));
    // Subtracting the window's own centre puts its middle, not its corner, on the middle of the
    // free screen area. Without a primary screen the position is left alone.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->addActions({ui->N7, ui->N8, ui->HTTPReferer1, ui->hematic1, ui->N18, ui->SiteCrawl2, ui->Backlinks2});
    // The follow timer is never started: the search settings window follows through moveEvent.
    auto *followTimer = new QTimer(this);
    followTimer->setObjectName(QStringLiteral("Timer1"));
    followTimer->setInterval(1);
    IdHTTP1->setObjectName(QStringLiteral("IdHTTP1"));
    makeSeparator(ui->N16);
    makeSeparator(ui->N14);
    updateSiteEntries();
    ui->Label1->installEventFilter(this);

    connectMenus();
    connectLinkList();
    HorizontalScrollBar(ui->ListBox1);
}

TForm1::~TForm1() = default;

void TForm1::connectMenus()
{
    // The member passed in is a signal of this window, so a triggered action re-emits it with no
    // slot between. Each tool below has two actions for the same signal, and the second of each
    // pair is the one listed in PopupMenu2; a new tool needs both, or one of its entries does
    // nothing.
    const auto requests
        = [this](QAction *action, void (TForm1::*request)()) { connect(action, &QAction::triggered, this, request); };
    requests(ui->N9, &TForm1::maskFinderRequested);
    requests(ui->N7, &TForm1::maskFinderRequested);
    requests(ui->xml1, &TForm1::sitemapParserRequested);
    requests(ui->N8, &TForm1::sitemapParserRequested);
    requests(ui->HTTPReferer2, &TForm1::refererGeneratorRequested);
    requests(ui->HTTPReferer1, &TForm1::refererGeneratorRequested);
    requests(ui->Yandex1, &TForm1::thematicSearchRequested);
    requests(ui->hematic1, &TForm1::thematicSearchRequested);
    requests(ui->N19, &TForm1::cyrillicCodecRequested);
    requests(ui->N18, &TForm1::cyrillicCodecRequested);
    requests(ui->SiteCrawl1, &TForm1::siteCrawlRequested);
    requests(ui->SiteCrawl2, &TForm1::siteCrawlRequested);
    requests(ui->Backlinks1, &TForm1::backlinkCheckRequested);
    requests(ui->Backlinks2, &TForm1::backlinkCheckRequested);
    requests(ui->N13, &TForm1::supportRequested);

    connect(ui->N3, &QAction::triggered, this, guarded([] { openSitePage(Site::homePage()); }));
    connect(ui->N17, &QAction::triggered, this, guarded([] { openSitePage(Site::orderingPage()); }));
    connect(ui->N15, &QAction::triggered, this, guarded([this] { N15Click(); }));
    connect(ui->N6, &QAction::triggered, this, guarded([this] { N6Click(); }));
    connect(ui->N20, &QAction::triggered, this, guarded([this] { N20Click(); }));
    // Repeated whenever the menu opens, because the constructor's call only reflects the site
    // address of that moment.
    connect(ui->N5, &QMenu::aboutToShow, this, &TForm1::updateSiteEntries);
    connect(ui->LinkLabel1, &QLabel::linkActivated, this,
            [this](const QString &link) { runGuarded([&] { LinkLabel1LinkClick(link); }); });
    connect(ui->N4, &QAction::triggered, this, guarded([this] { close(); }));
    connect(ui->Button8, &QPushButton::clicked, this, guarded([this] { PopupMenu2->popup(QCursor::pos()); }));
    connect(ui->Button3, &QPushButton::clicked, this, &TForm1::searchSettingsToggled);
}

void TForm1::connectLinkList()
{
    ui->ListBox1->setPopupMenu(PopupMenu1, {ui->N10, ui->N12, ui->N11, ui->N1});
    // The list and the harvest each hold the entries. A harvested signal replaces the whole list
    // with the harvest's entries, so a filter's or the user's changes must be handed to the
    // harvest first, or the next refill could undo them.
    connect(ui->ListBox1, &LinkListWidget::entriesChanged, this,
            [this] { m_harvest->setEntries(ui->ListBox1->entries()); });
    connect(m_harvest, &PageHarvest::harvested, this, [this] {
        ui->ListBox1->setEntries(m_harvest->entries());
        HorizontalScrollBar(ui->ListBox1);
    });
    connect(m_harvest, &PageHarvest::finished, this, &TForm1::harvestFinished);

    connect(ui->Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(ui->Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(ui->Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
    connect(ui->Button5, &QPushButton::clicked, this, guarded([this] { Button5Click(); }));
    connect(ui->Button6, &QPushButton::clicked, this, guarded([this] { applyMaskFilter(); }));
    connect(ui->Button9, &QPushButton::clicked, this, guarded([this] { applyExclusionFilter(); }));
    // Enter goes through the button's click(), which does nothing while the button is disabled, so
    // it obeys the same lock as the mouse.
    connect(ui->Edit1, &QLineEdit::returnPressed, ui->Button1, &QPushButton::click);
    ui->Edit1->installEventFilter(this);
}

void TForm1::Button1Click()
{
    // A blank address returns before anything is touched, so the links already found stay in the
    // list.
    if (ui->Edit1->text().trimmed().isEmpty())
        return;
    // Locking comes before start(): if the harvest finished during that call, locking afterwards
    // would leave the controls disabled for good.
    setSearchControlsEnabled(false);
    ui->ListBox1->setEntries({});
    const QString address = Harvest::searchAddress(ui->Edit1->text());
    // The field shows the address that is really searched. setText() moves the cursor and drops
    // the undo history, so it is skipped when the text is already right.
    if (address != ui->Edit1->text())
        ui->Edit1->setText(address);
    m_harvest->start(address);
}

void TForm1::harvestFinished(const LoadFailure &failure)
{
    // Success and failure both unlock the controls, and the unlocking comes before the error
    // message so that it does not depend on the dialog.
    setSearchControlsEnabled(true);
    if (failure)
        Dialogs::showError(
            this, QStringLiteral("Не удалось загрузить страницу %1: %2").arg(m_harvest->address(), failure.reason()));
}

void TForm1::setSearchControlsEnabled(bool enabled)
{
    ui->Button1->setEnabled(enabled);
    ui->Edit1->setEnabled(enabled);
}

void TForm1::AddLinkColor(const QString &aStr, ColorValue aColor)
{
    ui->ListBox1->append(aStr, aColor);
}

void TForm1::Button4Click()
{
    // Measured against the text now in the field, not the harvest's address: editing the field
    // after a search changes which links are kept.
    ui->ListBox1->apply([this](QList<LinkEntry> &list) { Harvest::internalOnly(list, ui->Edit1->text()); });
}

void TForm1::Button5Click()
{
    ui->ListBox1->apply([](QList<LinkEntry> &list) { Harvest::sortUnique(list); });
}

void TForm1::setSearchOptionsReader(PageHarvest::OptionsReader reader)
{
    m_searchOptions = std::move(reader);
}

SearchOptions TForm1::searchOptions() const
{
    // Calling an empty std::function throws, so the reader is tested first and default options
    // stand in for it.
    return m_searchOptions ? m_searchOptions() : SearchOptions();
}

void TForm1::applyMaskFilter()
{
    ui->ListBox1->apply([this](QList<LinkEntry> &list) { Harvest::maskFilter(list, searchOptions().mask); });
}

void TForm1::applyExclusionFilter()
{
    ui->ListBox1->apply([this](QList<LinkEntry> &list) { Harvest::exclusionFilter(list, searchOptions().exclusion); });
}

void TForm1::Button2Click()
{
    // The last name is passed in and replaced only by a non-empty result: after "found.txt" comes
    // back, the next save starts from that name instead of links.txt, and an empty result keeps
    // it.
    const QString saved
        = ui->ListBox1->saveAs(LinkListWidget::linksSaveDialog(), m_saveFileName, ui->CheckBox1->isChecked());
    if (!saved.isEmpty())
        m_saveFileName = saved;
}

void TForm1::Edit1Click()
{
    AddressField::selectAfterHttp(ui->Edit1);
}

void TForm1::HorizontalScrollBar(LinkListWidget *ListBox)
{
    ListBox->updateExtent();
}

QString TForm1::aboutText()
{
    return QApplication::applicationDisplayName() + u'\n' + QStringLiteral("Автор: ") + authorName + u'\n'
        + QStringLiteral("ICQ: ") + contactNumber;
}

void TForm1::LinkLabel1LinkClick(const QString &link)
{
    Shell::openWebAddress(link);
}

LinkPanel TForm1::linkPanel()
{
    // Both pointers belong to this window and the handler captures it, so the returned struct must
    // not be used after the window is gone.
    return {IdHTTP1, ui->Panel1, [this](const QString &link) { LinkLabel1LinkClick(link); }};
}

void TForm1::N20Click()
{
    if (Site::siteUrl().isEmpty())
        return Dialogs::showMessage(this, QStringLiteral("Сайт разработчика не задан: проверять обновления негде."));
    Handover::forcedCheck(Updater::path());
}

void TForm1::updateSiteEntries()
{
    const bool site = !Site::siteUrl().isEmpty();
    ui->N3->setEnabled(site);
    ui->N17->setEnabled(site);
}

void TForm1::Label1Click()
{
    emit supportClosableRequested();
}

void TForm1::N6Click()
{
    Dialogs::port().message(this, QStringLiteral("О программе..."), aboutText(), QMessageBox::Information);
}

void TForm1::N15Click()
{
    const QFileInfo help(QDir(ProgramFolder::dataFolder()), helpFile);
    const QString shown = QDir::toNativeSeparators(help.absoluteFilePath());
    // A missing file and a failed opener are told apart: in the second case the file exists, so
    // its path is shown for the user to open by hand.
    if (!help.isFile())
        return Dialogs::showError(this, QStringLiteral("Файл справки не найден: %1").arg(shown));
    if (!Shell::open(QUrl::fromLocalFile(help.absoluteFilePath())))
        Dialogs::showMessage(
            this, QStringLiteral("Не удалось открыть справку. Откройте в браузере файл справки:\n%1").arg(shown));
}

void TForm1::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    // Qt ends the program by itself only when the last window closes. Other windows may still be
    // open, so closing this one quits outright.
    QCoreApplication::quit();
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events also come when a hidden window returns. The flag is set before the signal, so a
    // slot that causes another show event cannot emit it twice.
    if (!m_shownBefore) {
        m_shownBefore = true;
        emit firstShown();
    }
}

void TForm1::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    emit moved();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Edit1 && event->type() == QEvent::MouseButtonRelease) {
        // After the field has placed its cursor for the click.
        QTimer::singleShot(0, this, guarded([this] { Edit1Click(); }));
        return false;
    }
    // The type is tested before the cast, which is valid only for a mouse event. Returning true
    // ends the event here, while other buttons fall through to the base class.
    if (watched == ui->Label1 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        runGuarded([this] { Label1Click(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
