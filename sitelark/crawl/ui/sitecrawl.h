#pragma once

#include "crawl/crawlstore.h"
#include "crawl/pagerenderer.h"
#include "widgets/formbase.h"

#include <functional>
#include <memory>

class CrawlFilterModel;
class CrawlResultsModel;
class CrawlRun;
class QMenu;

namespace Ui {
class TFormSiteCrawl;
}

// The site crawl window: the start address and the crawl's limits, Start (Stop while it runs),
// its progress, and the results as a table that the user filters, sorts, opens, copies from and
// saves. Its options are kept in the settings file, section "Crawl".
class TFormSiteCrawl : public FormBase
{
    Q_OBJECT

public:
    // Makes the renderer of a crawl whose pages are rendered, with that many engine pages.
    using RendererFactory = std::function<std::unique_ptr<PageRenderer>(int pages, QObject *parent)>;

    // Without a factory every crawl reads the pages as the server sends them.
    explicit TFormSiteCrawl(RendererFactory rendererFactory = {}, QWidget *parent = nullptr);
    ~TFormSiteCrawl() override;

protected:
    // Stops a crawl that runs.
    void closeEvent(QCloseEvent *event) override;

private:
    // Start, or Stop while a crawl runs.
    void Button1Click();
    void startCrawl();
    void crawlFinished(const QString &failure);
    void showProgress(const CrawlStore::Counts &counts);
    void setCrawling(bool crawling);
    // Saves the rows shown as CSV, and their addresses as a list.
    void Button2Click();
    void Button3Click();
    void openAddress(const QModelIndex &index);
    void showPopup(const QPoint &pos);
    // The address of the current row, or the page it was found on, to the clipboard.
    void copyCurrent(bool foundOn);

    void readWindowSettings() override;
    void writeWindowSettings() override;

    std::unique_ptr<Ui::TFormSiteCrawl> ui;
    RendererFactory m_rendererFactory;
    CrawlResultsModel *m_results;
    CrawlFilterModel *m_shown;
    QMenu *PopupMenu1;
    std::unique_ptr<CrawlRun> m_run;
    bool m_crawling = false;
    QString m_csvFileName = QStringLiteral("crawl.csv");
    QString m_listFileName = QStringLiteral("links.txt");
};
