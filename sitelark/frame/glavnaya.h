#pragma once

#include "base/colors.h"

#include <QMainWindow>
#include <memory>

class HttpClient;
class LinkListWidget;
struct LoadFailure;
class PageHarvest;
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

    QMenu *PopupMenu1;
    QMenu *PopupMenu2;
    QTimer *Timer1;
    HttpClient *IdHTTP1;

    void HorizontalScrollBar(LinkListWidget *ListBox);
    // Places the search settings window beside this one unless it is told not to follow.
    void FollowSearchSettings();

    // The link finder: its harvest, and the page it loads (created on first use).
    PageHarvest *pageHarvest() const { return m_harvest; }
    void Button1Click();
    void AddLinkColor(const QString &aStr, ColorValue aColor);
    // The filters of the link list: internal only, sort-and-unique, mask, exclusion.
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button9Click();
    // Saves the list to a file the user chooses.
    void Button2Click();

    static QString aboutText();
    // The click handler lent to link labels: opens only absolute http or https targets.
    void LinkLabel1LinkClick(const QString &link);
    // The bottom strip that holds the advertised links.
    QWidget *Panel1() const;
    // "Проверка обновлений": runs the updater whatever day the last check was; without a maker
    // site it says there is none.
    void N20Click();
    // "Справка": the help page of the data folder, with the desktop's opener.
    void N15Click();
    // The entries that open the maker's pages are usable only when there is a maker site.
    void updateSiteEntries();

signals:
    // The start-up window goes up over the main window at its first showing.
    void firstShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TForm1> ui;

    void connectMenus();
    void connectLinkList();
    void harvestFinished(const LoadFailure &failure);
    void setSearchControlsEnabled(bool enabled);
    void Edit1Click();

    PageHarvest *m_harvest = nullptr;
    bool m_shownBefore = false;
    QString m_saveFileName = QStringLiteral("links.txt");
    void Label1Click();
    void N6Click();
};

extern TForm1 *Form1;
