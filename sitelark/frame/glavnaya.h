#pragma once

#include <QMainWindow>
#include <memory>

class HttpClient;
class QListWidget;
class QMenu;
class QTimer;

namespace Ui {
class TForm1;
}

// The main window: the site address, the link list and the menus that open every tool.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    std::unique_ptr<Ui::TForm1> ui;
    QMenu *PopupMenu1;
    QTimer *Timer1;
    HttpClient *IdHTTP1;

    void HorizontalScrollBar(QListWidget *ListBox);
    // Places the search settings window beside this one unless it is told not to follow.
    void FollowSearchSettings();

    static QString aboutText();
    // The click handler lent to link labels: opens only absolute http or https targets.
    void LinkLabel1LinkClick(const QString &link);

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectMenus();
    void Label1Click();
    void N6Click();
    void N15Click();
};

extern TForm1 *Form1;
