/*
 * Turns the window's input into a generator run. The keyword text, checked engines and options go
 * into a Referer::Run, and the log text it hands back is appended to Memo4. One table ties engines
 * to check boxes, and both the run and the select-all box work from it. Two flags keep the
 * select-all box and the engine boxes from answering each other's signals. Stored settings are
 * read while the window is built and written back when it closes.
 */
#include "referer/ui/genref.h"

#include "base/programfolder.h"
#include "referer/folderclearing.h"
#include "referer/generatorrun.h"
#include "referer/keywordtext.h"
#include "ui_genref.h"
#include "widgets/dialogs.h"
#include "widgets/guard.h"
#include "widgets/memolines.h"
#include "widgets/savelocation.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QStyle>
#include <algorithm>


using Referer::Engine;

namespace {

// Reading and writing share this name; changing it leaves the values already stored unread.
const QString Section = QStringLiteral("GenRef");

QString defaultFolder()
{
#ifdef _WIN32
    return QStringLiteral("C:\\Referer");
#else
    // A drive-letter path means nothing here: the same folder name in the user's home.
    return QDir::homePath() + QStringLiteral("/Referer");
#endif
}

// Each engine's check box, in run order.
struct EngineBox
{
    Engine engine;
    // A pointer to member, so the table can be constexpr and serve any window: ui.get()->*box
    // gives that window's own check box.
    QCheckBox *Ui::TForm6::*box;
};

constexpr std::array<EngineBox, Referer::AllEngines.size()> EngineBoxes = {{
    {Engine::Google, &Ui::TForm6::CheckBox1},
    {Engine::Yandex, &Ui::TForm6::CheckBox2},
    {Engine::MailRu, &Ui::TForm6::CheckBox5},
    {Engine::Rambler, &Ui::TForm6::CheckBox6},
    {Engine::Yahoo, &Ui::TForm6::CheckBox7},
    {Engine::Bing, &Ui::TForm6::CheckBox10},
    {Engine::Nigma, &Ui::TForm6::CheckBox11},
    {Engine::Aport, &Ui::TForm6::CheckBox12},
}};

// Without this check, reordering AllEngines alone would let the table's run order drift from it
// unnoticed.
static_assert(std::ranges::equal(EngineBoxes, Referer::AllEngines, {}, &EngineBox::engine),
              "the check boxes follow the run order");

// Both edges count as inside: left 0 and right 171 cover 172 columns.
bool within(const QPoint &pos, int left, int top, int right, int bottom)
{
    return pos.x() >= left && pos.x() <= right && pos.y() >= top && pos.y() <= bottom;
}

// A label that takes whatever room it is given and ends a text too long for it with an ellipsis;
// text() keeps the whole text.
class ElidedLabel : public QLabel
{
public:
    using QLabel::QLabel;

    // QLabel would ask for the width of its whole text and so keep the panel from shrinking; here
    // one ellipsis plus the margins is enough. The height stays QLabel's.
    QSize minimumSizeHint() const override
    {
        const QMargins margins = contentsMargins();
        return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right(),
                QLabel::minimumSizeHint().height()};
    }

protected:
    // Replaces QLabel's painting, so a frame, a pixmap or rich text would not show. The text is
    // shortened anew at each paint, so a wider panel shows more of it without anyone setting it
    // again.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideRight, area.width()), foregroundRole());
    }
};

} // namespace

TForm6::TForm6(QWidget *parent) : FormBase(MainWindow::DisabledWhileShown, parent), ui(std::make_unique<Ui::TForm6>())
{
    ui->setupUi(this);
    // Set before FormCreate, which uses the box's current text as the fallback when no folder is
    // stored.
    ui->Edit1->setText(defaultFolder());

    const int panelWidths[] = {320, 57, 50};
    const char *const panelTexts[] = {"Ждем-с...", "0", "0"};
    StatusPanels = {new ElidedLabel(ui->StatusBar1), new QLabel(ui->StatusBar1), new QLabel(ui->StatusBar1)};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i]->setText(QString::fromUtf8(panelTexts[i]));
        StatusPanels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        // Fixes minimum and maximum alike. The first panel's minimum then goes back to 0, which
        // makes the layout ask minimumSizeHint(), while its maximum stays 320.
        StatusPanels[i]->setFixedWidth(panelWidths[i]);
    }
    // Together the panels are wider than the window: the first one takes what the two numbers
    // leave, up to its own width, and shortens its text.
    StatusPanels[0]->setMinimumWidth(0);
    ui->StatusBar1->addWidget(StatusPanels[0], 1);
    ui->StatusBar1->addWidget(StatusPanels[1]);
    ui->StatusBar1->addWidget(StatusPanels[2]);

    Action1 = new QAction(this);
    Action1->setObjectName(QStringLiteral("Action1"));
    Action1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1));
    Action2 = new QAction(this);
    Action2->setObjectName(QStringLiteral("Action2"));
    Action2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // A shortcut works only once its action belongs to a widget; these two are added to the window
    // itself.
    addActions({Action1, Action2});

    // "Убрать указанные страницы" lies over the lower left corner of the keyword list's text area.
    ui->Memo1->ensurePolished();
    const int frame = ui->Memo1->frameWidth();
    // The button's top lands at 262 below the frame, matching the strip from 263 to 279 that
    // Memo1MouseMove tests. Change both together.
    ui->Button5->move(ui->Memo1->x() + frame, ui->Memo1->y() + frame + 262);

    ui->Memo4->setUndoRedoEnabled(false); // a read-only log of up to millions of lines

    // Without tracking, move events come only while a mouse button is held, and the buttons that
    // appear under the pointer would not show.
    setMouseTracking(true);
    ui->Memo1->viewport()->setMouseTracking(true);
    ui->Edit1->setMouseTracking(true);
    // Runs after the status panels are made, so the search finds them too. It also finds Memo1's
    // viewport, the widget that receives the mouse moves over the text.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    setFixedBorder();
    connectHandlers();
    runGuarded([this] { FormCreate(); }, this);
    // Memo1 has sent no textChanged since the handlers were connected, so Button5's first
    // visibility is set by hand.
    Memo1Change();
}

// Defined here because the header only declares Ui::TForm6, and unique_ptr needs the complete type
// to delete it.
TForm6::~TForm6() = default;

void TForm6::connectHandlers()
{
    const auto on = [this](QPushButton *button, void (TForm6::*handler)()) {
        connect(button, &QPushButton::clicked, this, guarded([this, handler] { (this->*handler)(); }));
    };
    on(ui->Button1, &TForm6::Button1Click);
    on(ui->Button2, &TForm6::Button2Click);
    on(ui->Button3, &TForm6::Button3Click);
    on(ui->Button4, &TForm6::Button4Click);
    on(ui->Button5, &TForm6::Button5Click);
    on(ui->Button6, &TForm6::Button6Click);
    // stateChanged also fires when the program changes a box, which is why CheckBox and
    // CheckBox8Click need their flags.
    for (QCheckBox *box : engineBoxes())
        connect(box, &QCheckBox::stateChanged, this, guarded([this] { CheckBox(); }));
    connect(ui->CheckBox8, &QCheckBox::stateChanged, this, guarded([this] { CheckBox8Click(); }));
    connect(ui->Memo1, &QPlainTextEdit::textChanged, this, guarded([this] { Memo1Change(); }));
    connect(Action1, &QAction::triggered, this, guarded([this] { Action1Execute(); }));
    connect(Action2, &QAction::triggered, this, guarded([this] { Action2Execute(); }));
}

// Returns null for an engine that has no row in the table.
QCheckBox *TForm6::engineBox(Engine engine) const
{
    const auto entry = std::ranges::find(EngineBoxes, engine, &EngineBox::engine);
    return entry == EngineBoxes.end() ? nullptr : ui.get()->*entry->box;
}

std::array<QCheckBox *, Referer::AllEngines.size()> TForm6::engineBoxes() const
{
    std::array<QCheckBox *, Referer::AllEngines.size()> boxes{};
    std::ranges::transform(EngineBoxes, boxes.begin(), [this](const EngineBox &entry) { return ui.get()->*entry.box; });
    return boxes;
}

void TForm6::FormCreate()
{
    // The number boxes keep each stored value within their range.
    const IniFile settings = ProgramFolder::settings();
    ui->Edit1->setText(settings.readString(Section, QStringLiteral("GenHTTPPt"), ui->Edit1->text()));
    // No visible box limits this value, so it is clamped here: a stored 0 becomes 1 and 150
    // becomes 99.
    Poisk = std::clamp(settings.readInteger(Section, QStringLiteral("Poisk"), Poisk), 1, 99);
    ui->SpinEdit2->setValue(settings.readInteger(Section, QStringLiteral("Ot"), ui->SpinEdit2->value()));
    ui->SpinEdit3->setValue(settings.readInteger(Section, QStringLiteral("Do"), ui->SpinEdit3->value()));
    ui->CheckBox13->setChecked(settings.readBool(Section, QStringLiteral("Ov250Cs"), ui->CheckBox13->isChecked()));
}

// Must use the same keys as FormCreate. The keywords, zones, engine choice and CheckBox4 are not
// stored.
void TForm6::FormClose()
{
    IniFile settings = ProgramFolder::settings();
    settings.writeString(Section, QStringLiteral("GenHTTPPt"), ui->Edit1->text());
    settings.writeInteger(Section, QStringLiteral("Poisk"), Poisk);
    settings.writeInteger(Section, QStringLiteral("Ot"), ui->SpinEdit2->value());
    settings.writeInteger(Section, QStringLiteral("Do"), ui->SpinEdit3->value());
    settings.writeBool(Section, QStringLiteral("Ov250Cs"), ui->CheckBox13->isChecked());
}

void TForm6::closeEvent(QCloseEvent *event)
{
    // Saving comes first, so it happens whatever the base class then decides about the close.
    runGuarded([this] { FormClose(); }, this);
    FormBase::closeEvent(event);
}

// Run.

void TForm6::Button1Click()
{
    ui->Gauge1->setValue(0);
    ui->Gauge2->setValue(0);
    ui->Memo4->clear();
    // The controls go off before the input is checked, so the two early returns below must call
    // EnableObjs themselves; after them the scope guard does it.
    DisableObjs();
    ui->Memo4->clear();

    QList<Engine> engines;
    // Following the table rather than the order of clicking keeps the engines in run order.
    for (const EngineBox &entry : EngineBoxes) {
        if ((ui.get()->*entry.box)->isChecked())
            engines << entry.engine;
    }
    if (engines.isEmpty()) {
        Dialogs::showMessage(this, QStringLiteral("Выберите поисковик!"));
        EnableObjs();
        return;
    }
    {
        Referer::Run run(memoLines(ui->Memo1->toPlainText()));
        if (!run.problem().isEmpty()) {
            Dialogs::showMessage(this, run.problem());
            EnableObjs();
            return;
        }
        // The controls come back however the run ends, before its message shows.
        const auto finish = qScopeGuard([this] { EnableObjs(); });
        // The options are copied out of the widgets. Edit1 and the zone boxes are not disabled,
        // but later edits there cannot change this run's options.
        Referer::RunOptions options;
        options.zones = {ui->ComboBox1->currentText(), ui->ComboBox2->currentText()};
        options.lengthFilter = ui->CheckBox13->isChecked();
        options.withoutHttp = ui->CheckBox4->isChecked();
        options.folder = ui->Edit1->text();
        // GenRefs opens its partial file inside this folder and QFile creates no directories, so
        // the folder has to come first.
        Referer::Run::makeFolder(options.folder);
        Referer::Run::Hooks hooks;
        // Empty text is skipped because appending it would add a blank line to the log.
        hooks.logged = [this](const QString &log) {
            if (!log.isEmpty())
                ui->Memo4->appendPlainText(log);
        };
        run.generate(engines, options, hooks);
    }
    // Reached only when nothing was thrown. The guard has already run and EnableObjs has set both
    // gauges to 0, so the values of 100 must be set after the block.
    Dialogs::showMessage(this, QStringLiteral("Генерация прошла успешно!"));
    ui->Gauge1->setValue(100);
    ui->Gauge2->setValue(100);
    StatusPanels[0]->setText(QStringLiteral("Рефереры сгенерированы."));
}

// Keep this list in step with EnableObjs: a widget named only here would stay disabled after the
// first run.
void TForm6::DisableObjs()
{
    for (QWidget *widget : std::initializer_list<QWidget *>{ui->Memo1, ui->Button2, ui->Button3, ui->Button4,
                                                            ui->Button5, ui->CheckBox8, ui->CheckBox4, ui->CheckBox13,
                                                            ui->Label7, ui->SpinEdit2, ui->Label8, ui->SpinEdit3})
        widget->setEnabled(false);
    for (QCheckBox *box : engineBoxes())
        box->setEnabled(false);
    ui->Button1->setEnabled(true);
}

// Also resets the gauges and the last panel, so anything that should stay visible after a run must
// be set after this call.
void TForm6::EnableObjs()
{
    for (QWidget *widget : std::initializer_list<QWidget *>{
             ui->Button1, ui->Memo1, ui->Button2, ui->Button3, ui->Button4, ui->Button5, ui->CheckBox8, ui->CheckBox4,
             ui->CheckBox13, ui->Label7, ui->SpinEdit2, ui->Label8, ui->SpinEdit3})
        widget->setEnabled(true);
    for (QCheckBox *box : engineBoxes())
        box->setEnabled(true);
    ui->Gauge1->setValue(0);
    ui->Gauge2->setValue(0);
    StatusPanels[2]->setText(QStringLiteral("0"));
}

// Keyword list.

void TForm6::setKeywordText(const QString &text)
{
    // setPlainText emits textChanged, so Memo1Change checks the line count again; it also drops
    // the undo history.
    ui->Memo1->setPlainText(text);
}

void TForm6::Button3Click()
{
    const QString text = ui->Memo1->toPlainText();
    const QStringList lines = memoLines(text);
    if (lines.isEmpty() || lines.constFirst().isEmpty()) {
        Dialogs::showMessage(this, QStringLiteral("Не указаны ключевые слова!"));
        return;
    }
    // Captured by reference below, so one object draws the pages for the whole list.
    Referer::PageDraw draw(ui->SpinEdit2->value(), ui->SpinEdit3->value());
    setKeywordText(mapMemoLines(text, [&](QStringView line) { return draw(line); }));
}

void TForm6::Button5Click()
{
    setKeywordText(
        mapMemoLines(ui->Memo1->toPlainText(), [](QStringView line) { return Referer::withoutPage(line).toString(); }));
}

void TForm6::Button4Click()
{
    const QString fileName = Dialogs::port().openFileName(this, QStringLiteral("Выбор ключевых слов"), QString(),
                                                          QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
    // An empty name means no file was chosen and the list stays. The file is read before the text
    // is replaced, so a read that throws also leaves the old list.
    if (!fileName.isEmpty())
        setKeywordText(Referer::readKeywordFile(fileName));
}

void TForm6::Memo1Change()
{
    // With a limit of 20, a list of 19 lines shows the button and one of 20 hides it.
    ui->Button5->setVisible(memoLineCount(ui->Memo1) < Button5LineLimit);
}

void TForm6::Memo1MouseMove(const QPoint &pos)
{
    // The position is in viewport coordinates. Outside the strip only long lists hide the button;
    // for short ones it stays as Memo1Change left it.
    if (within(pos, 0, 263, 171, 279))
        ui->Button5->setVisible(true);
    else if (memoLineCount(ui->Memo1) >= Button5LineLimit)
        ui->Button5->setVisible(false);
}

void TForm6::Action2Execute()
{
    ui->Memo1->selectAll();
}

// Engine choice.

void TForm6::CheckBox()
{
    // CheckBox8Click is setting the boxes one by one; recounting now would gray CheckBox8 halfway
    // through.
    if (chbox8)
        return;
    // setCheckState below calls CheckBox8Click at once. Without the flag, 3 checked boxes of 8
    // would give the partial state, which that handler would take as "not all" and clear the
    // three.
    chbox = true;
    const auto boxes = engineBoxes();
    const auto checked = std::ranges::count_if(boxes, &QCheckBox::isChecked);
    const Qt::CheckState state = checked == std::ssize(boxes) ? Qt::Checked
        : checked == 0                                        ? Qt::Unchecked
                                                              : Qt::PartiallyChecked;
    ui->CheckBox8->setCheckState(state);
    // Grayed only by program: a click on the box goes between checked and unchecked.
    ui->CheckBox8->setTristate(state == Qt::PartiallyChecked);
    chbox = false;
}

void TForm6::CheckBox8Click()
{
    // A click on the grayed box makes it checked. Dropping the third state then keeps a later
    // click on the unchecked box from graying it.
    if (ui->CheckBox8->checkState() != Qt::PartiallyChecked)
        ui->CheckBox8->setTristate(false);
    if (chbox)
        return;
    chbox8 = true;
    const bool all = ui->CheckBox8->checkState() == Qt::Checked;
    for (QCheckBox *box : engineBoxes())
        box->setChecked(all);
    chbox8 = false;
}

// Output folder.

void TForm6::Button2Click()
{
    const QString folder = Dialogs::port().existingFolder(this, QStringLiteral("Выберите каталог"),
                                                          SaveLocation::startFolder(ui->Edit1->text()));
    if (!folder.isEmpty())
        ui->Edit1->setText(QDir::toNativeSeparators(folder));
}

void TForm6::Button6Click()
{
    const QString folder = ui->Edit1->text();
    if (!Referer::FolderClearing::isClearable(folder)) {
        Dialogs::port().message(this, windowTitle(), QStringLiteral("Папка не выбрана!"), QMessageBox::Warning);
        return;
    }
    // The folder was read from Edit1 once, so the count, the question and the clearing all concern
    // the same path.
    const Referer::FolderClearing clearing(folder);

    // Every file of the folder goes, not only generated ones: ask first.
    const QString question
        = QStringLiteral("Удалить все файлы (%1) из папки \"%2\"?").arg(clearing.fileCount()).arg(folder);
    // Anything but an explicit Yes keeps the files.
    if (Dialogs::port().question(this, windowTitle(), question) != QMessageBox::Yes)
        return;
    clearing.clear(Referer::listingFile());
    StatusPanels[0]->setText(QStringLiteral("Папка \"%1\" очищенна.").arg(folder));
}

void TForm6::Edit1MouseMove(const QPoint &pos)
{
    ui->Button6->setVisible(within(pos, 0, 0, 315, 15));
}

void TForm6::FormMouseMove(const QPoint &)
{
    ui->Button6->setVisible(false);
}

void TForm6::Action1Execute()
{
    // 716 is the height with the frame, while setFixedHeight wants it without: a 30-pixel frame
    // leaves 686. The resize then lets resizeEvent stretch the log before the run starts.
    const int frameHeight = frameGeometry().height() - height();
    setFixedHeight(716 - frameHeight);
    ui->Button1->click();
}

// Events.

void TForm6::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Moves that a child ignores are passed up to the form, so the pointer may still be over
    // Edit1; hiding Button6 then would undo Edit1MouseMove.
    if (!childAt(pos))
        runGuarded([&] { FormMouseMove(pos); }, this);
    FormBase::mouseMoveEvent(event);
}

void TForm6::resizeEvent(QResizeEvent *event)
{
    // The status bar stays at the bottom and the run log takes the height between.
    const int barHeight = ui->StatusBar1->height();
    ui->StatusBar1->setGeometry(0, height() - barHeight, width(), barHeight);
    // Uses the status bar's new position, so the bar must be placed first. With the bar at 580 and
    // the log at 300 the height is 277; it never falls below 20.
    ui->Memo4->resize(ui->Memo4->width(), std::max(20, ui->StatusBar1->y() - 3 - ui->Memo4->y()));
    FormBase::resizeEvent(event);
}

bool TForm6::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        // Relative to the watched widget, as the two handlers' limits expect. The move is not
        // consumed and still reaches the widget.
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (watched == ui->Memo1->viewport())
            runGuarded([&] { Memo1MouseMove(pos); }, this);
        else if (watched == ui->Edit1)
            runGuarded([&] { Edit1MouseMove(pos); }, this);
    } else if (event->type() == QEvent::ShortcutOverride
               && static_cast<QKeyEvent *>(event)->matches(QKeySequence::SelectAll)) {
        // A focused text field would otherwise claim the key for itself. Swallowing the event
        // unaccepted lets the shortcut go on to Action2.
        return true; // Ctrl+A selects the keyword list wherever the focus is
    }
    return FormBase::eventFilter(watched, event);
}
