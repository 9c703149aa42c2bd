#pragma once

#include "widgets/formbase.h"

#include <QByteArray>
#include <memory>

namespace Ui {
class TForm9;
}

// Encodes and decodes the lines of a text box for use in addresses.
class TForm9 : public FormBase
{
    Q_OBJECT

public:
    // Below this many lines the paste button always shows; from it on only under the pointer.
    static constexpr int ButtonLineLimit = 25;

    explicit TForm9(QWidget *parent = nullptr);
    ~TForm9() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QByteArray UrlEncode(const QByteArray &Str, qint8 option);
    static QByteArray UrlDecode(const QByteArray &Str);

    void Button1Click();
    void Button2Click();
    void Memo1Change();
    void Memo1MouseMove(const QPoint &pos);

    std::unique_ptr<Ui::TForm9> ui;
};
