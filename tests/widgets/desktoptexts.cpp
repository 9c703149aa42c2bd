// Prints Qt's standard texts as a program shows them once DesktopSetup::apply has run, one
// "name=text" line each, so that a test can start it under different locales.
#include "desktop/desktopsetup.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>
#include <memory>

namespace {

QString acceptText(const QFileDialog &dialog)
{
    const QDialogButtonBox *buttons = dialog.findChild<QDialogButtonBox *>();
    for (QAbstractButton *button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return button->text();
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    DesktopSetup::apply(app);

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());

    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    out << "ok=" << box.button(QMessageBox::Ok)->text() << '\n';
    out << "cancel=" << box.button(QMessageBox::Cancel)->text() << '\n';
    out << "save=" << acceptText(dialog) << '\n';
    out << "selectAll=" << menu->actions().constLast()->text() << '\n';
    return 0;
}
