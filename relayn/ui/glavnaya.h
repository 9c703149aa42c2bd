#pragma once

#include "net/httpclient.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class RelaynPort;
namespace Ui {
class TForm1;
} // namespace Ui

// The updater's waits: the pause before the check, the pause after stopping Sitelark (stopped
// programs release their executable meanwhile), the transfer time-out of every request and the
// time the check may take in all.
struct RelaynTimings
{
    int checkDelayMs = 1000;
    int releaseDelayMs = 2000;
    int transferTimeoutMs = HttpOptions().stallTimeoutMs;
    int checkDeadlineMs = 30000;
};

// The updater's window: asks the update endpoint once, about a second after it is shown, then
// does nothing, sends the user to the page of a new version, or installs it; then it closes.
// Without a version it closes at once.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    TForm1(RelaynPort &port, std::optional<QString> version, QByteArray publicKey, const RelaynTimings &timings = {},
           QWidget *parent = nullptr);
    ~TForm1() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void UpdTimerTimer();
    void manualInstall(const QUrl &page);
    void automaticInstall();
    void closeSoon();

    std::unique_ptr<Ui::TForm1> ui;
    QTimer *UpdTimer;
    RelaynPort &m_port;
    std::optional<QString> m_version;
    QByteArray m_publicKey;
    RelaynTimings m_timings;
    HttpClient m_http;
    bool m_shown = false;
    bool m_busy = false;
};
