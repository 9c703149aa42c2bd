#pragma once

#include "base/colors.h"
#include "linkfinder/pageharvest.h"

#include <QMainWindow>
#include <memory>

class HttpClient;
class LinkListWidget;
struct LinkPanel;
struct LoadFailure;
class QMenu;

namespace Ui {
class TForm1;
}

// The main window: the site address, the link list and the menus that open every tool. It reaches
// no other window: what it asks of one it signals, and the program start connects the signal.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The link finder: its harvest, and the page it loads (created on first use).
    PageHarvest *pageHarvest() const { return m_harvest; }
    void AddLinkColor(const QString &aStr, ColorValue aColor);
    // Where the harvest and the mask and exclusion filters read the search options; until it is
    // set, the defaults.
    void setSearchOptionsReader(PageHarvest::OptionsReader reader);
    // The mask and the exclusion filter over the links found (the hidden Button6 and Button9).
    void applyMaskFilter();
    void applyExclusionFilter();
    // What the start-up window's advertised links use of this window: IdHTTP1, Panel1 and the
    // handler of LinkLabel1.
    LinkPanel linkPanel();

signals:
    // The start-up window goes up over the main window at its first showing.
    void firstShown();
    // The window has moved: the search settings window follows it.
    void moved();
    // "Настройки поиска": the search settings window opens, or closes when it is shown.
    void searchSettingsToggled();
    // The entries of the "Инструменты" menu and pop-up menu, one per tool window.
    void maskFinderRequested();
    void sitemapParserRequested();
    void refererGeneratorRequested();
    void thematicSearchRequested();
    void cyrillicCodecRequested();
    void siteCrawlRequested();
    void backlinkCheckRequested();
    // "Поддержать разработчика": the menu entry shows the support window as it was left, the label
    // with its close button usable.
    void supportRequested();
    void supportClosableRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QString aboutText();

    void connectMenus();
    void connectLinkList();
    SearchOptions searchOptions() const;
    void harvestFinished(const LoadFailure &failure);
    void setSearchControlsEnabled(bool enabled);
    void HorizontalScrollBar(LinkListWidget *ListBox);

    void Button1Click();
    // The filters of the link list: internal only, sort-and-unique.
    void Button4Click();
    void Button5Click();
    // Saves the list to a file the user chooses.
    void Button2Click();
    void Edit1Click();
    void Label1Click();
    // The click handler lent to link labels: opens only absolute http or https targets.
    void LinkLabel1LinkClick(const QString &link);
    void N6Click();
    // "Проверка обновлений": runs the updater whatever day the last check was; without a maker
    // site it says there is none.
    void N20Click();
    // "Справка": the help page of the data folder, with the desktop's opener.
    void N15Click();
    // The entries that open the maker's pages are usable only when there is a maker site.
    void updateSiteEntries();

    std::unique_ptr<Ui::TForm1> ui;
    QMenu *PopupMenu1;
    QMenu *PopupMenu2;
    HttpClient *IdHTTP1;
    PageHarvest *m_harvest = nullptr;
    PageHarvest::OptionsReader m_searchOptions;
    bool m_shownBefore = false;
    QString m_saveFileName = QStringLiteral("links.txt");
};
