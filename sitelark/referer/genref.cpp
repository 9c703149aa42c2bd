#include "referer/genref.h"

#include "base/clock.h"
#include "widgets/dialogs.h"
#include "base/error.h"
#include "widgets/guard.h"
#include "base/programfolder.h"
#include "referer/keywordtext.h"
#include "referer/refererrun.h"
#include "widgets/memolines.h"
#include "ui_genref.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringEncoder>

TForm6 *Form6 = nullptr;

using Referer::Engine;

namespace {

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

// Where "Очистить папку" writes the names it found.
QString listingFile()
{
#ifdef _WIN32
    if (QFileInfo(QStringLiteral("C:/")).isDir())
        return QStringLiteral("C:\\f.txt");
#endif
    return ProgramFolder::file(QStringLiteral("f.txt"));
}

bool within(const QPoint &pos, int left, int top, int right, int bottom)
{
    return pos.x() >= left && pos.x() <= right && pos.y() >= top && pos.y() <= bottom;
}

} // namespace

TForm6::TForm6(QWidget *parent) : FormBase(MainWindow::DisabledWhileShown, parent), ui(std::make_unique<Ui::TForm6>())
{
    ui->setupUi(this);
    ui->Edit1->setText(defaultFolder());

    const int panelWidths[] = {320, 57, 50};
    const char *const panelTexts[] = {"Ждем-с...", "0", "0"};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(QString::fromUtf8(panelTexts[i]), ui->StatusBar1);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        StatusPanels[i]->setFixedWidth(panelWidths[i]);
        ui->StatusBar1->addWidget(StatusPanels[i]);
    }

    Action1 = new QAction(this);
    Action1->setObjectName(QStringLiteral("Action1"));
    Action1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1));
    Action2 = new QAction(this);
    Action2->setObjectName(QStringLiteral("Action2"));
    Action2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    addActions({Action1, Action2});

    // "Убрать указанные страницы" lies over the lower left corner of the keyword list's text area.
    ui->Memo1->ensurePolished();
    const int frame = ui->Memo1->frameWidth();
    ui->Button5->move(ui->Memo1->x() + frame, ui->Memo1->y() + frame + 262);

    ui->Memo4->setUndoRedoEnabled(false); // a read-only log of up to millions of lines

    setMouseTracking(true);
    ui->Memo1->viewport()->setMouseTracking(true);
    ui->Edit1->setMouseTracking(true);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    setFixedBorder();
    connectHandlers();
    runGuarded([this] { FormCreate(); }, this);
    Memo1Change();
}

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
    for (Engine engine : Referer::AllEngines)
        connect(engineBox(engine), &QCheckBox::stateChanged, this, guarded([this] { CheckBox(); }));
    connect(ui->CheckBox8, &QCheckBox::stateChanged, this, guarded([this] { CheckBox8Click(); }));
    connect(ui->Memo1, &QPlainTextEdit::textChanged, this, guarded([this] { Memo1Change(); }));
    connect(Action1, &QAction::triggered, this, guarded([this] { Action1Execute(); }));
    connect(Action2, &QAction::triggered, this, guarded([this] { Action2Execute(); }));
}

QCheckBox *TForm6::engineBox(Engine engine) const
{
    switch (engine) {
    case Engine::Google: return ui->CheckBox1;
    case Engine::Yandex: return ui->CheckBox2;
    case Engine::MailRu: return ui->CheckBox5;
    case Engine::Rambler: return ui->CheckBox6;
    case Engine::Yahoo: return ui->CheckBox7;
    case Engine::Bing: return ui->CheckBox10;
    case Engine::Nigma: return ui->CheckBox11;
    case Engine::Aport: return ui->CheckBox12;
    }
    return nullptr;
}

void TForm6::FormCreate()
{
    // The number boxes keep each stored value within their range.
    const IniFile settings = ProgramFolder::settings();
    ui->Edit1->setText(settings.readString(Section, QStringLiteral("GenHTTPPt"), ui->Edit1->text()));
    Poisk = std::clamp(settings.readInteger(Section, QStringLiteral("Poisk"), Poisk), 1, 99);
    ui->SpinEdit2->setValue(settings.readInteger(Section, QStringLiteral("Ot"), ui->SpinEdit2->value()));
    ui->SpinEdit3->setValue(settings.readInteger(Section, QStringLiteral("Do"), ui->SpinEdit3->value()));
    ui->CheckBox13->setChecked(settings.readBool(Section, QStringLiteral("Ov250Cs"), ui->CheckBox13->isChecked()));
}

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
    runGuarded([this] { FormClose(); }, this);
    FormBase::closeEvent(event);
}

// Run.

void TForm6::Button1Click()
{
    ui->Gauge1->setValue(0);
    ui->Gauge2->setValue(0);
    ui->Memo4->clear();
    DisableObjs();
    ui->Memo4->clear();

    const bool anyEngine = std::any_of(Referer::AllEngines.begin(), Referer::AllEngines.end(),
                                       [this](Engine engine) { return engineBox(engine)->isChecked(); });
    if (!anyEngine) {
        Dialogs::showMessage(this, QStringLiteral("Выберите поисковик!"));
        EnableObjs();
        return;
    }
    QStringList lines = memoLines(ui->Memo1->toPlainText());
    if (lines.isEmpty() || lines.constFirst().isEmpty()) {
        Dialogs::showMessage(this, QStringLiteral("Укажите ключевые слова!"));
        EnableObjs();
        return;
    }
    if (lines.size() > MaxRunLines) {
        Dialogs::showMessage(this, QStringLiteral("Слишком много ключевых слов: %1. За один запуск генерируется не более %2 строк.")
                                       .arg(lines.size())
                                       .arg(MaxRunLines));
        EnableObjs();
        return;
    }
    const QString folder = ui->Edit1->text();
    if (!QDir(folder).exists())
        QDir().mkdir(folder); // a failure shows when the first engine writes its file

    const auto finish = [this] {
        m_keywords.reset();
        m_log = QString();
        EnableObjs();
    };
    try {
        m_keywords = std::make_unique<Referer::KeywordList>(std::move(lines));
        GenRef();
    } catch (const Error &e) {
        finish();
        throw Error(QStringLiteral("Генерация прервана. %1").arg(e.text()));
    } catch (...) {
        finish();
        throw;
    }
    finish();
    Dialogs::showMessage(this, QStringLiteral("Генерация прошла успешно!"));
    ui->Gauge1->setValue(100);
    ui->Gauge2->setValue(100);
    StatusPanels[0]->setText(QStringLiteral("Рефереры сгенерированы."));
}

void TForm6::GenRef()
{
    static constexpr std::array<void (TForm6::*)(), 8> generators = {
        &TForm6::GenRefsGoogle, &TForm6::GenRefsYandex,     &TForm6::GenRefsMailRu, &TForm6::GenRefsRamblerRu,
        &TForm6::GenRefsRuYahooCom, &TForm6::GenRefsBing, &TForm6::GenRefsNigma,  &TForm6::GenRefsAport};
    for (size_t i = 0; i < generators.size(); ++i) {
        if (engineBox(Referer::AllEngines[i])->isChecked())
            (this->*generators[i])();
    }
}

void TForm6::runEngine(Engine engine)
{
    Referer::RunOptions options;
    options.zones = {ui->ComboBox1->currentText(), ui->ComboBox2->currentText()};
    options.lengthFilter = ui->CheckBox13->isChecked();
    options.withoutHttp = ui->CheckBox4->isChecked();
    options.folder = ui->Edit1->text();

    // The engine's log lines go to the run log in one piece, also when the engine fails.
    const auto showLog = [this] {
        if (m_log.endsWith(u'\n'))
            m_log.chop(1);
        if (!m_log.isEmpty())
            ui->Memo4->appendPlainText(m_log);
        m_log.resize(0);
    };
    try {
        Referer::GenRefs(engine, *m_keywords, options, m_log);
    } catch (...) {
        showLog();
        throw;
    }
    showLog();
}

void TForm6::GenRefsGoogle() { runEngine(Engine::Google); }
void TForm6::GenRefsYandex() { runEngine(Engine::Yandex); }
void TForm6::GenRefsMailRu() { runEngine(Engine::MailRu); }
void TForm6::GenRefsRamblerRu() { runEngine(Engine::Rambler); }
void TForm6::GenRefsRuYahooCom() { runEngine(Engine::Yahoo); }
void TForm6::GenRefsBing() { runEngine(Engine::Bing); }
void TForm6::GenRefsNigma() { runEngine(Engine::Nigma); }
void TForm6::GenRefsAport() { runEngine(Engine::Aport); }

void TForm6::DisableObjs()
{
    for (QWidget *widget : std::initializer_list<QWidget *>{ui->Memo1, ui->Button2, ui->Button3, ui->Button4,
                                                            ui->Button5, ui->CheckBox8, ui->CheckBox4,
                                                            ui->CheckBox13, ui->Label7, ui->SpinEdit2,
                                                            ui->Label8, ui->SpinEdit3})
        widget->setEnabled(false);
    for (Engine engine : Referer::AllEngines)
        engineBox(engine)->setEnabled(false);
    ui->Button1->setEnabled(true);
}

void TForm6::EnableObjs()
{
    for (QWidget *widget : std::initializer_list<QWidget *>{ui->Button1, ui->Memo1, ui->Button2, ui->Button3,
                                                            ui->Button4, ui->Button5, ui->CheckBox8, ui->CheckBox4,
                                                            ui->CheckBox13, ui->Label7, ui->SpinEdit2,
                                                            ui->Label8, ui->SpinEdit3})
        widget->setEnabled(true);
    for (Engine engine : Referer::AllEngines)
        engineBox(engine)->setEnabled(true);
    ui->Gauge1->setValue(0);
    ui->Gauge2->setValue(0);
    StatusPanels[2]->setText(QStringLiteral("0"));
}

// Keyword list.

void TForm6::setKeywordText(const QString &text)
{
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
    QRandomGenerator random(quint32(Clock::now().toMSecsSinceEpoch()));
    const int from = ui->SpinEdit2->value();
    const int to = ui->SpinEdit3->value();
    setKeywordText(mapMemoLines(text, [&](QStringView line) {
        const QString page = QString::number(Referer::drawPage(random, from, to));
        return QString(Referer::withoutPage(line) % u';' % page);
    }));
}

void TForm6::Button5Click()
{
    setKeywordText(mapMemoLines(ui->Memo1->toPlainText(),
                                [](QStringView line) { return Referer::withoutPage(line).toString(); }));
}

void TForm6::Button4Click()
{
    const QString fileName = Dialogs::port().openFileName(this, QStringLiteral("Выбор ключевых слов"), QString(),
                                                          QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось открыть файл \"%1\": %2")
                        .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    if (file.size() > MaxKeywordFileSize)
        throw Error(QStringLiteral("Файл \"%1\" слишком велик (%2 МБ): загружаются файлы не больше %3 МБ.")
                        .arg(QDir::toNativeSeparators(fileName))
                        .arg((file.size() + (1 << 20) - 1) >> 20)
                        .arg(MaxKeywordFileSize >> 20));
    setKeywordText(Referer::decodeKeywordFile(file.readAll()));
}

void TForm6::Memo1Change()
{
    ui->Button5->setVisible(memoLineCount(ui->Memo1) < Button5LineLimit);
}

void TForm6::Memo1MouseMove(const QPoint &pos)
{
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
    if (chbox8)
        return;
    chbox = true;
    const auto checked = std::count_if(Referer::AllEngines.begin(), Referer::AllEngines.end(),
                                       [this](Engine engine) { return engineBox(engine)->isChecked(); });
    const Qt::CheckState state = checked == 8 ? Qt::Checked : checked == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
    ui->CheckBox8->setCheckState(state);
    // Grayed only by program: a click on the box goes between checked and unchecked.
    ui->CheckBox8->setTristate(state == Qt::PartiallyChecked);
    chbox = false;
}

void TForm6::CheckBox8Click()
{
    if (ui->CheckBox8->checkState() != Qt::PartiallyChecked)
        ui->CheckBox8->setTristate(false);
    if (chbox)
        return;
    chbox8 = true;
    const bool all = ui->CheckBox8->checkState() == Qt::Checked;
    for (Engine engine : Referer::AllEngines)
        engineBox(engine)->setChecked(all);
    chbox8 = false;
}

// Output folder.

void TForm6::Button2Click()
{
    const QString folder = Dialogs::port().existingFolder(this, QStringLiteral("Выберите каталог"), QString());
    if (!folder.isEmpty())
        ui->Edit1->setText(QDir::toNativeSeparators(folder));
}

void TForm6::Button6Click()
{
    const QString folder = ui->Edit1->text();
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::NoSort);
    const auto files = std::count_if(entries.begin(), entries.end(), [](const QFileInfo &entry) { return !entry.isDir(); });

    // Every file of the folder goes, not only generated ones: ask first.
    const QString question = QStringLiteral("Удалить все файлы (%1) из папки \"%2\"?").arg(files).arg(folder);
    if (Dialogs::port().question(this, windowTitle(), question) != QMessageBox::Yes)
        return;

    QStringEncoder toSystem(QStringConverter::System);
    QByteArray listing;
    for (const QFileInfo &entry : entries)
        listing += QByteArray(toSystem.encode(entry.fileName())) + "\r\n";
    const QString listingPath = listingFile();
    QSaveFile listingOut(listingPath);
    if (!listingOut.open(QIODevice::WriteOnly) || listingOut.write(listing) != listing.size() || !listingOut.commit())
        throw Error(QStringLiteral("Не удалось записать список файлов \"%1\": %2")
                        .arg(QDir::toNativeSeparators(listingPath), listingOut.errorString()));

    for (const QFileInfo &entry : entries) {
        if (!entry.isDir())
            QFile::remove(dir.filePath(entry.fileName())); // a failure is not reported
    }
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
    const int frameHeight = frameGeometry().height() - height();
    setFixedHeight(716 - frameHeight);
    ui->Button1->click();
}

// Events.

void TForm6::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (!childAt(pos))
        runGuarded([&] { FormMouseMove(pos); }, this);
    FormBase::mouseMoveEvent(event);
}

void TForm6::resizeEvent(QResizeEvent *event)
{
    // The status bar stays at the bottom and the run log takes the height between.
    const int barHeight = ui->StatusBar1->height();
    ui->StatusBar1->setGeometry(0, height() - barHeight, width(), barHeight);
    ui->Memo4->resize(ui->Memo4->width(), std::max(20, ui->StatusBar1->y() - 3 - ui->Memo4->y()));
    FormBase::resizeEvent(event);
}

bool TForm6::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (watched == ui->Memo1->viewport())
            runGuarded([&] { Memo1MouseMove(pos); }, this);
        else if (watched == ui->Edit1)
            runGuarded([&] { Edit1MouseMove(pos); }, this);
    } else if (event->type() == QEvent::ShortcutOverride
               && static_cast<QKeyEvent *>(event)->matches(QKeySequence::SelectAll)) {
        return true; // Ctrl+A selects the keyword list wherever the focus is
    }
    return FormBase::eventFilter(watched, event);
}
