#pragma once

#include "widgets/formbase.h"

#include <QList>
#include <functional>
#include <memory>

class HttpClient;
class QLabel;
class QTimer;
struct AdvertisedLink;

namespace Ui {
class TForm7;
}

// What the advertised links need of the main window: the HTTP client that fetches them, the panel
// that owns their labels, and the handler a clicked label runs.
struct LinkPanel
{
    HttpClient *http = nullptr;
    QWidget *panel = nullptr;
    std::function<void(const QString &)> linkClicked;
};

// The start-up window: a short progress animation, the start-up update check and the maker's
// advertised links, shown modally over the main window from its first showing.
class TForm7 : public FormBase
{
    Q_OBJECT

public:
    static constexpr int StepIntervalMs = 350;

    explicit TForm7(LinkPanel links, QWidget *parent = nullptr);
    ~TForm7() override;

    // Shows the window over all others until its steps have run; does nothing once they have.
    void showModal();
    bool finished() const { return m_finished; }
    // The labels of the advertised links made so far, in order.
    const QList<QLabel *> &RekLabels() const { return m_rekLabels; }

signals:
    void greetingDue();
    // The first start: the support window is to be shown with its countdown.
    void supportDue();
    // The window has closed after its steps: the main window takes input now.
    void startupFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Timer1Timer();
    void UpdCheck();
    // Loads the advertised links into labels on the main window's bottom panel.
    void GetRekLinks();
    void addRekLabel(const AdvertisedLink &link);
    void FormClose();

    std::unique_ptr<Ui::TForm7> ui;
    QTimer *Timer1;
    LinkPanel m_links;
    QList<QLabel *> m_rekLabels;
    bool m_finished = false;
};
