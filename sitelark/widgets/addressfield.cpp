#include "widgets/addressfield.h"

#include <QLineEdit>

namespace AddressField {

void selectAfterHttp(QLineEdit *edit)
{
    if (!edit->text().contains(QLatin1String("http://")))
        return;
    edit->setSelection(7, int(edit->text().size()) - 7);
    edit->setFocus();
}

} // namespace AddressField
