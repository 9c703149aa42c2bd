#pragma once

#include "thematic/searchdriver.h"
#include "widgets/formbase.h"

#include <memory>

class QMenu;

namespace Ui {
class TForm8;
}

// The thematic search window: a query, the depth and Start; the run drives the search engine in
// the window's own page (never shown) and fills the result list with one address per site, which
// the user opens, copies, deletes and saves.
class TForm8 : public FormBase
{
    Q_OBJECT

public:
    using BrowserFactory = SearchDriver::BrowserFactory;

    // The page comes from the factory on first use.
    explicit TForm8(BrowserFactory factory, QWidget *parent = nullptr);
    ~TForm8() override;

    SearchDriver &searchDriver() { return *m_driver; }
    Browser *WebBrowser1() { return m_driver->browser(); }

private:
    // Start: checks the choice and the depth, then runs the search.
    void Button1Click();
    // Saves the result list to a file the user chooses.
    void Button2Click();

    QMenu *PopupMenu1;
    std::unique_ptr<Ui::TForm8> ui;
    std::unique_ptr<SearchDriver> m_driver;
    QString m_saveFileName = QStringLiteral("sites.txt");

    void connectRun();
    void setInputsEnabled(bool enabled);
    void showResults(const QStringList &entries);
};
