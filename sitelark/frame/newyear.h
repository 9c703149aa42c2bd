#pragma once

#include "widgets/formbase.h"

#include <memory>

namespace Ui {
class TForm11;
}

// The New-Year greeting: a picture and a verse, always on top and without a close box; each
// showing records in the settings file that it has been shown.
class TForm11 : public FormBase
{
    Q_OBJECT

public:
    explicit TForm11(QWidget *parent = nullptr);
    ~TForm11() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::TForm11> ui;
};
