#include "frame/glavnaya.h"

#include "widgets/dialogs.h"
#include "widgets/formbase.h"
#include "widgets/guard.h"
#include "net/httpclient.h"
#include "frame/kosh.h"
#include "widgets/linklistdelegate.h"
#include "widgets/shell.h"
#include "base/site.h"
#include "browser/webenginebrowser.h"
#include "widgets/linklistview.h"
#include "linkfinder/linksearch.h"
#include "base/savedlist.h"
#include "linkfinder/searchset.h"
#include "referer/genref.h"
#include "thematic/genthematic.h"
#include "tools/decodeencodecyrillic.h"
#include "tools/mask1.h"
#include "tools/parxml.h"
#include "ui_glavnaya.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

TForm1 *Form1 = nullptr;

namespace {
const QString authorName = QStringLiteral("Sitelark team");
const QString contactNumber = QStringLiteral("000000000");
const QString helpFile = QStringLiteral("SitelarkHelp.chm");

void openSitePage(const QString &address)
{
    if (!address.isEmpty())
        Shell::openWebAddress(address);
}
} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent), PopupMenu1(new QMenu(this)), PopupMenu2(new QMenu(this)), Timer1(new QTimer(this)),
      IdHTTP1(new HttpClient(this)), ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    m_linkSearch = new LinkSearch({ui->Edit1, ui->Button1, ui->ListBox1},
                                  [] { return Form5 ? Form5->searchOptions() : SearchOptions(); },
                                  [] { return std::make_unique<WebEngineBrowser>(); }, this);
    FormBase::setMainWindow(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(363, 412 + ui->MainMenu1->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->addActions({ui->N7, ui->N8, ui->HTTPReferer1, ui->hematic1, ui->N18});
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    IdHTTP1->setObjectName(QStringLiteral("IdHTTP1"));
    ui->N16->setSeparator(true);
    ui->N14->setSeparator(true);
    ui->Label1->installEventFilter(this);

    connectMenus();
    connectLinkList();
    HorizontalScrollBar(ui->ListBox1);
}

TForm1::~TForm1() = default;

void TForm1::connectMenus()
{
    // The tool windows are created after this one: look their instances up when triggered.
    const auto shows = [this](QAction *action, auto *const *window) {
        connect(action, &QAction::triggered, this, guarded([window] { (*window)->showWindow(); }));
    };
    shows(ui->N9, &Form2);
    shows(ui->N7, &Form2);
    shows(ui->xml1, &Form3);
    shows(ui->N8, &Form3);
    shows(ui->HTTPReferer2, &Form6);
    shows(ui->HTTPReferer1, &Form6);
    shows(ui->Yandex1, &Form8);
    shows(ui->hematic1, &Form8);
    shows(ui->N19, &Form9);
    shows(ui->N18, &Form9);
    shows(ui->N13, &Form4);

    connect(ui->N3, &QAction::triggered, this, guarded([] { openSitePage(Site::homePage()); }));
    connect(ui->N17, &QAction::triggered, this, guarded([] { openSitePage(Site::orderingPage()); }));
    connect(ui->N15, &QAction::triggered, this, guarded([this] { N15Click(); }));
    connect(ui->N6, &QAction::triggered, this, guarded([this] { N6Click(); }));
    connect(ui->LinkLabel1, &QLabel::linkActivated, this,
            [this](const QString &link) { runGuarded([&] { LinkLabel1LinkClick(link); }); });
    connect(ui->N4, &QAction::triggered, this, guarded([this] { close(); }));
    connect(ui->Button8, &QPushButton::clicked, this, guarded([this] { PopupMenu2->popup(QCursor::pos()); }));
    connect(ui->Button3, &QPushButton::clicked, this, guarded([] {
                if (Form5->isVisible())
                    Form5->close();
                else
                    Form5->showWindow();
            }));
}

void TForm1::connectLinkList()
{
    PopupMenu1->addAction(ui->N10);
    PopupMenu1->addAction(ui->N12);
    PopupMenu1->addAction(ui->N11);
    PopupMenu1->addAction(ui->N1);
    ui->N11->setSeparator(true);
    connect(ui->N10, &QAction::triggered, this, guarded([this] { N10Click(); }));
    connect(ui->N12, &QAction::triggered, this, guarded([this] { N12Click(); }));
    connect(ui->N1, &QAction::triggered, this, guarded([this] { N1Click(); }));

    connect(ui->Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(ui->Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(ui->Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
    connect(ui->Button5, &QPushButton::clicked, this, guarded([this] { Button5Click(); }));
    connect(ui->Button6, &QPushButton::clicked, this, guarded([this] { Button6Click(); }));
    connect(ui->Button9, &QPushButton::clicked, this, guarded([this] { Button9Click(); }));
    connect(ui->Edit1, &QLineEdit::returnPressed, ui->Button1, &QPushButton::click);
    ui->Edit1->installEventFilter(this);
    ui->ListBox1->installEventFilter(this);
    ui->ListBox1->viewport()->installEventFilter(this);
}

Browser *TForm1::WebBrowser1()
{
    return m_linkSearch->browser();
}

void TForm1::Button1Click()
{
    m_linkSearch->start();
}

void TForm1::WebBrowser1DocumentComplete(bool topLevel)
{
    m_linkSearch->documentComplete(topLevel);
}

void TForm1::ShowLink()
{
    m_linkSearch->showLink();
}

void TForm1::AddLinkColor(const QString &aStr, ColorValue aColor)
{
    LinkListView::append(ui->ListBox1, aStr, aColor);
}

void TForm1::Button4Click()
{
    LinkListView::apply(ui->ListBox1, [this](QList<LinkEntry> &list) { Harvest::internalOnly(list, ui->Edit1->text()); });
}

void TForm1::Button5Click()
{
    LinkListView::apply(ui->ListBox1, [](QList<LinkEntry> &list) { Harvest::sortUnique(list); });
}

void TForm1::Button6Click()
{
    LinkListView::apply(ui->ListBox1,
                        [](QList<LinkEntry> &list) { Harvest::maskFilter(list, Form5->searchOptions().mask); });
}

void TForm1::Button9Click()
{
    LinkListView::apply(ui->ListBox1, [](QList<LinkEntry> &list) {
        Harvest::exclusionFilter(list, Form5->searchOptions().exclusion);
    });
}

void TForm1::Button2Click()
{
    QString fileName = Dialogs::port().saveFileName(this, QStringLiteral("Сохранение ссылок"), m_saveFileName,
                                                    QStringLiteral("TXT-files (*.txt)"));
    if (fileName.isEmpty()) {
        Dialogs::showMessage(this, QStringLiteral("Как бэ Капитан намекает, что не сохранено!"));
        return;
    }
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".txt");
    m_saveFileName = fileName;
    const QStringList texts = LinkListView::texts(ui->ListBox1);
    SavedList::write(fileName, ui->CheckBox1->isChecked() ? SavedList::withoutHttp(texts) : texts);
}

void TForm1::N10Click()
{
    // Entries come from any page: only web addresses go to the system.
    if (const QListWidgetItem *item = ui->ListBox1->currentItem())
        Shell::openWebAddress(item->text());
}

void TForm1::N12Click()
{
    if (const QListWidgetItem *item = ui->ListBox1->currentItem())
        QGuiApplication::clipboard()->setText(item->text());
}

void TForm1::N1Click()
{
    LinkListView::deleteSelected(ui->ListBox1);
}

void TForm1::Edit1Click()
{
    QLineEdit *edit = ui->Edit1;
    if (!edit->text().contains(QLatin1String("http://")))
        return;
    edit->setSelection(7, int(edit->text().size()) - 7);
    edit->setFocus();
}

bool TForm1::ListBox1KeyPress(QKeyEvent *event)
{
    // Ctrl+Backspace types the character 127; the Delete key types none here.
    const bool deleteCharacter = event->key() == Qt::Key_Backspace ? event->modifiers().testFlag(Qt::ControlModifier)
                                                                   : event->text() == QChar(127);
    if (!deleteCharacter || event->key() == Qt::Key_Delete)
        return false;
    N1Click();
    return true;
}

bool TForm1::ListBox1MouseDown(QMouseEvent *event)
{
    QListWidget *list = ui->ListBox1;
    if (event->button() != Qt::RightButton || list->count() == 0)
        return false;
    if (QListWidgetItem *item = list->itemAt(event->position().toPoint()))
        list->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    PopupMenu1->popup(event->globalPosition().toPoint());
    return true;
}

void TForm1::HorizontalScrollBar(QListWidget *ListBox)
{
    setListExtent(ListBox);
}

void TForm1::FollowSearchSettings()
{
    if (!Form5 || !Form5->isVisible() || Form5->dontFollowMain())
        return;
    Form5->placeBeside(this);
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

void TForm1::Label1Click()
{
    Form4->showClosable();
}

void TForm1::N6Click()
{
    Dialogs::port().message(this, QStringLiteral("О программе..."), aboutText(), QMessageBox::Information);
}

void TForm1::N15Click()
{
    // The help file is looked up by its bare name in the current folder; when it is missing
    // nothing happens.
    const QFileInfo help(QDir::current(), helpFile);
    if (help.exists())
        Shell::open(QUrl::fromLocalFile(help.absoluteFilePath()));
}

void TForm1::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    QCoreApplication::quit();
}

void TForm1::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    runGuarded([this] { FollowSearchSettings(); });
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->ListBox1 && event->type() == QEvent::KeyPress) {
        bool handled = false;
        runGuarded([&] { handled = ListBox1KeyPress(static_cast<QKeyEvent *>(event)); });
        return handled;
    }
    if (watched == ui->ListBox1->viewport() && event->type() == QEvent::MouseButtonPress) {
        bool handled = false;
        runGuarded([&] { handled = ListBox1MouseDown(static_cast<QMouseEvent *>(event)); });
        return handled;
    }
    if (watched == ui->Edit1 && event->type() == QEvent::MouseButtonRelease) {
        // After the field has placed its cursor for the click.
        QTimer::singleShot(0, this, guarded([this] { Edit1Click(); }));
        return false;
    }
    if (watched == ui->Label1 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        runGuarded([this] { Label1Click(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
