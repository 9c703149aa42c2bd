#include "glavnaya.h"

#include "frame/dialogs.h"
#include "frame/formbase.h"
#include "frame/guard.h"
#include "frame/httpclient.h"
#include "frame/kosh.h"
#include "frame/linklistdelegate.h"
#include "frame/shell.h"
#include "frame/site.h"
#include "linkfinder/searchset.h"
#include "referer/genref.h"
#include "thematic/genthematic.h"
#include "tools/decodeencodecyrillic.h"
#include "tools/mask1.h"
#include "tools/parxml.h"
#include "ui_glavnaya.h"
#include "ui_kosh.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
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
    : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()), PopupMenu1(new QMenu(this)), Timer1(new QTimer(this)),
      IdHTTP1(new HttpClient(this))
{
    ui->setupUi(this);
    FormBase::setMainWindow(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(363, 412 + ui->MainMenu1->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    IdHTTP1->setObjectName(QStringLiteral("IdHTTP1"));
    ui->N16->setSeparator(true);
    ui->N14->setSeparator(true);
    ui->Label1->installEventFilter(this);

    connectMenus();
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
    connect(ui->Button8, &QPushButton::clicked, this, guarded([this] { ui->PopupMenu2->popup(QCursor::pos()); }));
    connect(ui->Button3, &QPushButton::clicked, this, guarded([] {
                if (Form5->isVisible())
                    Form5->close();
                else
                    Form5->showWindow();
            }));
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
    Form4->ui->Button1->setEnabled(true);
    Form4->ui->Button1->setText(QStringLiteral("Закрыть"));
    Form4->showWindow();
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
    if (watched == ui->Label1 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        runGuarded([this] { Label1Click(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
