/*
 * Holds the search settings form and hands its state to a harvest as SearchOptions. The
 * constructor sets default colours, then WriteParams() replaces them with stored values;
 * writeSettings() stores them again whenever the form closes. The form sits beside the main
 * window: showEvent() places it there and followMainWindow() keeps it there unless CheckBox5 is
 * ticked. The two filter buttons only emit requests and filter nothing themselves.
 */
#include "linkfinder/ui/searchset.h"

#include "base/programfolder.h"
#include "ui_searchset.h"
#include "widgets/dialogs.h"
#include "widgets/guard.h"

#include <QMouseEvent>

namespace {
const QString section = QStringLiteral("Options");
} // namespace

TForm5::TForm5(QWidget *parent) : FormBase(MainWindow::Untouched, parent), ui(std::make_unique<Ui::TForm5>())
{
    ui->setupUi(this);
    // These must come before WriteParams(), which passes the present selection as the fallback for
    // a missing setting.
    ui->ColorBox1->setSelected(Colors::MenuHighlight);
    ui->ColorBox2->setSelected(Colors::Fuchsia);
    ui->ColorBox3->setSelected(Colors::MoneyGreen);

    // Guarded, so that an unreadable setting does not keep the form from being built.
    runGuarded([this] { WriteParams(); }, this);

    ui->Label3->setText(QStringLiteral("Цвет ссылок, с параметром\nrel=nofillow:"));
    ui->Label4->setText(QStringLiteral("Цвет внешних ссылок\nс параметром rel=nofollow:"));
    setFixedBorder();

    connect(ui->CheckBox2, &QCheckBox::toggled, ui->Button1, &QWidget::setEnabled);
    connect(ui->CheckBox3, &QCheckBox::toggled, ui->Button2, &QWidget::setEnabled);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm5::maskFilterRequested);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm5::exclusionFilterRequested);
    connect(ui->Button3, &QPushButton::clicked, this, [this] { close(); });
    ui->Edit1->installEventFilter(this);
    ui->Edit2->installEventFilter(this);
    ui->Label1->installEventFilter(this);
}

TForm5::~TForm5() = default;

// Takes a snapshot of the controls. The mask and exclusion texts are copied even when their boxes
// are clear, so a reader must check useMask and useExclusion first.
SearchOptions TForm5::searchOptions() const
{
    SearchOptions options;
    options.internalOnly = ui->CheckBox1->isChecked();
    options.useMask = ui->CheckBox2->isChecked();
    options.mask = ui->Edit1->text();
    options.useExclusion = ui->CheckBox3->isChecked();
    options.exclusion = ui->Edit2->text();
    options.deleteRed = ui->CheckBox4->isChecked();
    options.dontFollowMain = ui->CheckBox5->isChecked();
    options.externalColor = ui->ColorBox1->selected();
    options.nofollowColor = ui->ColorBox2->selected();
    options.externalNofollowColor = ui->ColorBox3->selected();
    return options;
}

bool TForm5::dontFollowMain() const
{
    return ui->CheckBox5->isChecked();
}

void TForm5::showOrClose()
{
    // close() passes through closeEvent(), so hiding the form this way also saves its settings.
    if (isVisible())
        close();
    else
        showWindow();
}

void TForm5::followMainWindow()
{
    const QWidget *main = FormBase::mainWindow();
    // A hidden form needs no move, as showEvent() places it anew.
    if (main && isVisible() && !dontFollowMain())
        placeBeside(main);
}

void TForm5::placeBeside(const QWidget *window)
{
    // A window at 100, 50 puts the form at 475, 50.
    move(window->x() + 375, window->y());
}

// Reads the settings into the controls, despite its name; writeSettings() is its counterpart and
// must use the same keys.
void TForm5::WriteParams()
{
    // Each value is set as soon as it is read: an unreadable colour leaves it and the ones after it.
    ui->CheckBox5->setChecked(ProgramFolder::settings().readBool(section, QStringLiteral("RW"), dontFollowMain()));
    ui->ColorBox1->setSelected(
        ProgramFolder::settings().readColor(section, QStringLiteral("Color1"), ui->ColorBox1->selected()));
    ui->ColorBox2->setSelected(
        ProgramFolder::settings().readColor(section, QStringLiteral("Color2"), ui->ColorBox2->selected()));
    ui->ColorBox3->setSelected(
        ProgramFolder::settings().readColor(section, QStringLiteral("Color3"), ui->ColorBox3->selected()));
}

// Only CheckBox5 and the three colours are stored; the mask, the exclusion and the other boxes are
// not.
void TForm5::writeSettings()
{
    IniFile settings = ProgramFolder::settings();
    settings.writeBool(section, QStringLiteral("RW"), dontFollowMain());
    settings.writeColor(section, QStringLiteral("Color1"), ui->ColorBox1->selected());
    settings.writeColor(section, QStringLiteral("Color2"), ui->ColorBox2->selected());
    settings.writeColor(section, QStringLiteral("Color3"), ui->ColorBox3->selected());
}

void TForm5::Label1Click()
{
    Dialogs::port().message(this, QStringLiteral("Красные ссылки"),
                            QStringLiteral("Красными становятся ссылки, в которых имеется \"#\", \".exe\" и т.п."),
                            QMessageBox::Information);
}

void TForm5::showEvent(QShowEvent *event)
{
    // Applies even when CheckBox5 is ticked: that box stops the form from following, not from
    // opening beside the main window.
    if (const QWidget *main = FormBase::mainWindow())
        placeBeside(main);
    FormBase::showEvent(event);
}

void TForm5::closeEvent(QCloseEvent *event)
{
    // The write has its own guard, so an error in it does not skip the base class's handling of
    // the close.
    runGuarded([this] { writeSettings(); }, this);
    FormBase::closeEvent(event);
}

bool TForm5::eventFilter(QObject *watched, QEvent *event)
{
    // A press in a text field ticks its filter's box but is passed on, so the field still takes
    // the focus and the cursor.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == ui->Edit1) {
            ui->CheckBox2->setChecked(true);
            // toggled fires only when the box changes, so this line enables the button when the
            // box was ticked already.
            ui->Button1->setEnabled(true);
        } else if (watched == ui->Edit2) {
            ui->CheckBox3->setChecked(true);
            ui->Button2->setEnabled(true);
        }
    } else if (watched == ui->Label1 && event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        runGuarded([this] { Label1Click(); }, this);
        // The release on the label ends here, as the click has been answered with the message.
        return true;
    }
    return FormBase::eventFilter(watched, event);
}
