/*
 * Carries one update check from the window's first showing to its closing. showEvent calls
 * FormShow, which either closes the window soon or starts UpdTimer; the timer's one tick asks the
 * site, reads the answer, takes the manual or automatic path if there is an update, and closes the
 * window. m_busy is set during that tick, so closeEvent refuses a close that arrives while it
 * waits. An Error from the check ends as "no update", one from the installation as a message.
 */
#include "glavnaya.h"

#include "base/error.h"
#include "base/nestedwait.h"
#include "base/processes.h"
#include "base/site.h"
#include "installation.h"
#include "relaynport.h"
#include "replacement.h"
#include "ui_glavnaya.h"
#include "updateanswer.h"

#include <QCloseEvent>
#include <QProcess>
#include <QUrl>

namespace {
// The check's answer is a line or two; a longer one is a failed check.
constexpr qint64 MaxCheckBytes = 64 * 1024;

HttpOptions clientOptions(int transferTimeoutMs)
{
    HttpOptions options;
    // A redirect is not followed, so requests stay at the address built from the site's. The
    // downloads in installUpdate inherit this, since they start from the client's options.
    options.followRedirects = false;
    options.stallTimeoutMs = transferTimeoutMs;
    return options;
}

void stopSitelark()
{
    // Goes through all the processes found, so several running copies are stopped too.
    for (const qint64 pid : Processes::findByExecutableName(sitelarkFileName()))
        Processes::kill(pid);
}

bool startSitelark()
{
    return QProcess::startDetached(installedSitelark(), {});
}
} // namespace

TForm1::TForm1(RelaynPort &port, std::optional<QString> version, QByteArray publicKey, const RelaynTimings &timings,
               QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), UpdTimer(new QTimer(this)), m_port(port),
      m_version(std::move(version)), m_publicKey(std::move(publicKey)), m_timings(timings),
      m_http(clientOptions(timings.transferTimeoutMs))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    UpdTimer->setObjectName(QStringLiteral("UpdTimer"));
    UpdTimer->setInterval(m_timings.checkDelayMs);
    connect(UpdTimer, &QTimer::timeout, this, &TForm1::UpdTimerTimer);
}

// Defined where ui_glavnaya.h has made Ui::TForm1 complete, which std::unique_ptr needs in order
// to delete it.
TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window can get more than one show event, for instance when it is restored from minimised;
    // the flag keeps a later one from starting a second check.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The check and the installation block; a close in the middle would cut them short.
    if (m_busy)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void TForm1::FormShow()
{
    // Past this point m_version is set, which UpdTimerTimer and automaticInstall rely on when they
    // dereference it.
    if (!m_version)
        return closeSoon();
    // Without a maker's site nothing is asked: the same end as "no new version".
    if (Site::siteUrl().isEmpty()) {
        ui->Label1->setText(QStringLiteral("Обновлений не найдено!"));
        return closeSoon();
    }
    UpdTimer->start();
}

void TForm1::UpdTimerTimer()
{
    // The timer repeats by default, and a second tick during the waits below would start another
    // check inside this one.
    UpdTimer->stop();
    m_busy = true;
    ui->HTMLMemo->clear();
    // Encoding keeps the version a single value: "1&x=2" is sent as "1%26x%3D2".
    const QString query
        = QStringLiteral("/pg_upd2.php?version=") + QString::fromLatin1(QUrl::toPercentEncoding(*m_version));
    HttpOptions check = m_http.options();
    check.maxBytes = MaxCheckBytes;
    // The check gets a deadline of its own through this copy of the options; m_http keeps its
    // settings for the downloads.
    check.deadlineMs = m_timings.checkDeadlineMs;
    QString body;
    try {
        body = m_http.get(QUrl(Site::siteUrl() + query, QUrl::StrictMode), check).text();
    } catch (const Error &) {
        // A failed check goes through the same reading as a server's answer, so the user sees no
        // error message.
        body = QStringLiteral("NoNewVersion!");
    }
    ui->HTMLMemo->setPlainText(body);
    const UpdateAnswer answer = readUpdateAnswer(firstLine(body));
    switch (answer.kind) {
    case UpdateKind::NoUpdate: ui->Label1->setText(QStringLiteral("Обновлений не найдено!")); break;
    case UpdateKind::Manual: manualInstall(answer.page); break;
    case UpdateKind::Automatic: automaticInstall(); break;
    }
    // Cleared before close(), or closeEvent would ignore the request and the window would stay
    // open.
    m_busy = false;
    close();
}

void TForm1::manualInstall(const QUrl &page)
{
    showNormal();
    raise();
    activateWindow();
    m_port.message(
        this,
        QStringLiteral("Вышла новая версия программы!\nСейчас Вы перейдете на страницу с новой версией программы!"));
    stopSitelark();
    m_port.openPage(page);
}

void TForm1::automaticInstall()
{
    showNormal();
    // A copy that cannot be replaced is left running: the user installs the new version another way.
    if (const QString reason = whyNotReplaceable(installedSitelark()); !reason.isEmpty()) {
        m_port.message(this,
                       QStringLiteral("Вышла новая версия программы!\nЭта копия программы не может обновиться сама "
                                      "(%1): установите новую версию менеджером пакетов или вручную.")
                           .arg(reason));
        return;
    }
    ui->Label1->setText(QStringLiteral("Загружаем обновление..."));
    ui->ProgressBar1->setValue(35);
    // The order counts: the replaceability test above comes before the stop, and the file is
    // replaced only after the stop, the wait and a second look for running copies.
    stopSitelark();
    NestedWait(m_timings.releaseDelayMs).exec();
    try {
        // A copy that is still running ends in the same catch as a failed download, with nothing
        // downloaded or replaced.
        if (!Processes::findByExecutableName(sitelarkFileName()).isEmpty())
            throw Error(QStringLiteral("Не удалось завершить работающую программу Sitelark."));
        installUpdate(m_http, Site::siteUrl(), installedSitelark(), *m_version, m_publicKey);
    } catch (const Error &error) {
        m_port.message(this, QStringLiteral("Обновление не установлено!\n") + error.text());
        // Sitelark was stopped above, so it is started again after a failure; an interrupted
        // replacement leaves the earlier file in place.
        startSitelark();
        return;
    }
    activateWindow();
    ui->ProgressBar1->setValue(100);
    if (startSitelark()) {
        ui->Label1->setText(QStringLiteral("Загрузка завершена!"));
    } else {
        ui->Label1->setText(QStringLiteral("Новая версия не запускается!"));
        m_port.message(this, QStringLiteral("Новая версия установлена, но не запускается!\n") + installedSitelark());
    }
}

void TForm1::closeSoon()
{
    // Queued because FormShow runs inside showEvent: the close happens once control is back in the
    // event loop and the showing is over.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}
