#pragma once

#include "widgets/formbase.h"

#include <QList>
#include <memory>

class QLabel;
class QTimer;
struct AdvertisedLink;

namespace Ui {
class TForm7;
}

// The start-up window: a short progress animation, the start-up update check and the maker's
// advertised links, shown modally over the main window from its first showing.
class TForm7 : public FormBase
{
    Q_OBJECT

public:
    static constexpr int StepIntervalMs = 350;

    explicit TForm7(QWidget *parent = nullptr);
    ~TForm7() override;

    QTimer *Timer1;

    // Shows the window over all others until its steps have run; does nothing once they have.
    void showModal();
    bool finished() const { return m_finished; }

    void Timer1Timer();
    void UpdCheck();
    // Loads the advertised links into labels on the main window's bottom panel.
    void GetRekLinks();
    // The labels made so far, in order.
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
    void FormClose();
    void addRekLabel(const AdvertisedLink &link);

    std::unique_ptr<Ui::TForm7> ui;
    QList<QLabel *> m_rekLabels;
    bool m_finished = false;
};

extern TForm7 *Form7;
