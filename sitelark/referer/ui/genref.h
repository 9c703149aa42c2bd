#pragma once

#include "referer/refererengines.h"
#include "widgets/formbase.h"

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;

namespace Ui {
class TForm6;
}

// The referer generator: engines, zones, keywords with optional pages, the output folder, and a
// run that writes one file per chosen engine.
class TForm6 : public FormBase
{
    Q_OBJECT

public:
    // From this many keyword lines on, "Убрать указанные страницы" shows only under the pointer.
    static constexpr int Button5LineLimit = 20;

    explicit TForm6(QWidget *parent = nullptr);
    ~TForm6() override;

    QCheckBox *engineBox(Referer::Engine engine) const;
    // The value of the hidden search depth field, kept in the settings.
    int searchDepth() const { return Poisk; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Run.
    void Button1Click();
    void DisableObjs();
    void EnableObjs();

    // Keyword list.
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Memo1Change();
    void Memo1MouseMove(const QPoint &pos);
    void Action2Execute();
    void setKeywordText(const QString &text);

    // Engine choice.
    void CheckBox();
    void CheckBox8Click();
    std::array<QCheckBox *, Referer::AllEngines.size()> engineBoxes() const; // in run order

    // Output folder.
    void Button2Click();
    void Button6Click();
    void Edit1MouseMove(const QPoint &pos);
    void FormMouseMove(const QPoint &pos);

    void Action1Execute();
    void FormCreate();
    void FormClose();
    void connectHandlers();

    std::unique_ptr<Ui::TForm6> ui;
    QAction *Action1 = nullptr;
    QAction *Action2 = nullptr;
    std::array<QLabel *, 3> StatusPanels{}; // objectNames StatusBar1Panel1 to 3
    int Poisk = 20;
    bool chbox = false;
    bool chbox8 = false;
};
