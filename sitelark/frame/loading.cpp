/*
 * Drives the start from a timer: the early ticks only advance the progress bar, then one tick runs
 * the update step, loads the link labels and closes the window. closeEvent() ends the sequence,
 * but only once m_finished is set: it calls FormClose() and queues startupFinished. The timer
 * starts in the constructor, so the steps need a running event loop but not a visible window.
 */
#include "frame/loading.h"

#include "base/error.h"
#include "base/programfolder.h"
#include "base/site.h"
#include "ui_loading.h"
#include "update/advertisedlinkspage.h"
#include "update/greeting.h"
#include "update/handover.h"
#include "update/updater.h"
#include "widgets/guard.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

TForm7::TForm7(LinkPanel links, QWidget *parent)
    : FormBase(MainWindow::Untouched, parent), ui(std::make_unique<Ui::TForm7>()), Timer1(new QTimer(this)),
      m_links(std::move(links))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(size().expandedTo(minimumSizeHint()));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
    Timer1->start(StepIntervalMs);
}

TForm7::~TForm7() = default;

void TForm7::showModal()
{
    // When the steps ran before the main window was first shown, there is nothing left to show.
    if (!m_finished)
        showWindow();
}

void TForm7::Timer1Timer()
{
    // A bar starting at 0 goes to 19, then 38, and the third tick, about 1050 ms in, runs the
    // steps.
    if (ui->ProgressBar1->value() <= 30) {
        ui->ProgressBar1->setValue(ui->ProgressBar1->value() + 19);
        return;
    }
    // Stopped first: the bar stays above 30, so a further timeout would run the steps again.
    Timer1->stop();
    ui->Label1->setText(QStringLiteral("Проверка обновлений..."));
    runGuarded([this] {
        // Both calls share one guard, so an error thrown by UpdCheck() skips the links.
        UpdCheck();
        GetRekLinks();
    });
    // Whatever failed has been shown: the start goes on to the main window.
    m_finished = true;
    // Needs m_finished set: without it closeEvent() would return before FormClose() and
    // startupFinished.
    close();
}

void TForm7::UpdCheck()
{
    Handover::ShellExecute_AndWait(Updater::path());
    ui->Label1->setText(QStringLiteral("Обновлений не найдено!"));
    ui->ProgressBar1->setValue(100);
    if (QWidget *main = FormBase::mainWindow())
        main->show();
    if (Greeting::due())
        emit greetingDue();
}

void TForm7::GetRekLinks()
{
    const AdvertisedLinkRecords records = AdvertisedLinks::load(*m_links.http, Site::siteUrl());
    for (const AdvertisedLink &link : records.links)
        addRekLabel(link);
    // Thrown after the labels are made, so links that did load stay on the panel despite the
    // error.
    if (!records.error.isEmpty())
        throw Error(records.error);
}

void TForm7::addRekLabel(const AdvertisedLink &link)
{
    auto *label = new QLabel(m_links.panel);
    label->setObjectName(QStringLiteral("RekLabels%1").arg(m_rekLabels.size()));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setText(link.labelText());
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->move(link.left, link.top);
    // Measured after the bold font is set, since bold text is wider.
    label->adjustSize();
    // The handler is copied and the label is the context, so a click does not depend on this
    // window.
    connect(label, &QLabel::linkActivated, label,
            [clicked = m_links.linkClicked](const QString &target) { runGuarded([&] { clicked(target); }); });
    label->show();
    m_rekLabels.append(label);
}

void TForm7::closeEvent(QCloseEvent *event)
{
    FormBase::closeEvent(event);
    // Closed before its steps have run (the program ends): the last step finishes the start.
    if (!m_finished)
        return;
    runGuarded([this] { FormClose(); });
    // After the close has taken effect, when the main window is reachable again.
    QTimer::singleShot(0, this, &TForm7::startupFinished);
}

void TForm7::FormClose()
{
    IniFile settings = ProgramFolder::settings();
    if (!settings.readBool(QStringLiteral("General"), QStringLiteral("ShowKosh"), true))
        return;
    emit supportDue();
    settings.writeBool(QStringLiteral("General"), QStringLiteral("ShowKosh"), false);
}
