#pragma once

#include "net/httpoptions.h"
#include "widgets/formbase.h"

#include <memory>

class QMenu;

namespace Ui {
class TForm3;
}

// The sitemap link parser: downloads a sitemap, lists the addresses of its "<loc>" entries,
// filters them by a mask and saves them.
class TForm3 : public FormBase
{
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

    // How the download is made; tests shorten the transfer time-out.
    const HttpOptions &httpOptions() const { return m_httpOptions; }
    void setHttpOptions(const HttpOptions &options) { m_httpOptions = options; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The search: downloads the address of Edit1 and lists its entries, filtered when asked.
    void Button1Click();
    // Keeps the listed entries that contain the mask.
    void LinkFilter();
    // Saves the list to a file the user chooses.
    void Button2Click();
    void CheckBox1Click(bool checked);
    void Edit1Click();
    void Edit2Click();
    void setSearchControlsEnabled(bool enabled);

    QMenu *PopupMenu1;
    std::unique_ptr<Ui::TForm3> ui;
    HttpOptions m_httpOptions;
    QString m_saveFileName = QStringLiteral("links.txt");
};
