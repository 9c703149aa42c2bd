#pragma once

#include "linkfinder/harvest.h"
#include "widgets/formbase.h"

#include <memory>

namespace Ui {
class TForm5;
}

// The search settings window: the options the link harvest reads from its controls, the link
// colours kept in the settings file, and the two filters run on the links already found.
class TForm5 : public FormBase
{
    Q_OBJECT

public:
    explicit TForm5(QWidget *parent = nullptr);
    ~TForm5() override;

    // The options as the controls hold them now.
    SearchOptions searchOptions() const;
    // Shows the window, or closes it when it is shown.
    void showOrClose();
    // Moves beside the main window when shown, unless told not to follow it.
    void followMainWindow();

signals:
    // "Применить к найденным": the mask or the exclusion filter over the links already found.
    void maskFilterRequested();
    void exclusionFilterRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool dontFollowMain() const;
    // Left edge at the main window's left plus 375, top at its top.
    void placeBeside(const QWidget *window);
    // Reads "RW" and the three colours of section "Options" into the controls.
    void WriteParams();
    void writeSettings();
    void Label1Click();

    std::unique_ptr<Ui::TForm5> ui;
};
