#pragma once

#include "backlinks/donorreader.h"
#include "widgets/formbase.h"

#include <QHash>
#include <QModelIndex>
#include <QUrl>
#include <functional>
#include <memory>

class BacklinkChecker;
class BacklinkResultsModel;
class QSortFilterProxyModel;

namespace Ui {
class TFormBacklinks;
}

// The backlink check window: the user's site, the donor pages (typed or loaded from a file), Start
// (Stop while it runs), its progress, and the results as a table with the verdicts coloured, which
// the user filters by verdict, sorts, opens and saves as CSV. Its options are kept in the settings
// file, section "Backlinks".
class TFormBacklinks : public FormBase
{
    Q_OBJECT

public:
    // Makes the reader of a check whose pages are rendered, with that many engine pages.
    using ReaderFactory = std::function<std::unique_ptr<DonorReader>(int pages, int timeoutMs)>;
    // How long a donor page may take.
    static constexpr int PageTimeoutMs = 60000;

    // Without a factory every check reads the pages as the server sends them.
    explicit TFormBacklinks(ReaderFactory readerFactory = {}, QWidget *parent = nullptr);
    ~TFormBacklinks() override;

protected:
    // Stops a check that runs.
    void closeEvent(QCloseEvent *event) override;

private:
    // Start, or Stop while a check runs.
    void Button1Click();
    void startCheck();
    void stopCheck();
    void checkFinished();
    void showProgress();
    void setChecking(bool checking);
    // Saves the rows shown as CSV.
    void Button2Click();
    // Loads the donor pages from a file.
    void Button4Click();
    void filterChanged(int index);
    // A double click on a row opens its donor page.
    void openDonorPage(const QModelIndex &index);

    void readWindowSettings() override;
    void writeWindowSettings() override;

    std::unique_ptr<Ui::TFormBacklinks> ui;
    ReaderFactory m_readerFactory;
    BacklinkResultsModel *m_results;
    QSortFilterProxyModel *m_shown;
    // The checker reads through the reader: it goes first.
    std::unique_ptr<DonorReader> m_reader;
    std::unique_ptr<BacklinkChecker> m_checker;
    QHash<QUrl, int> m_order; // of the donor pages in their list
    int m_checked = 0;
    bool m_checking = false;
    bool m_stopped = false;
    QString m_csvFileName = QStringLiteral("backlinks.csv");
};
