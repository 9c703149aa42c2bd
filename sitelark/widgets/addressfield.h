#pragma once

class QLineEdit;

namespace AddressField {

// A click into an address field that holds "http://" selects what follows the first 7
// characters, so that typing replaces the site and keeps the scheme.
void selectAfterHttp(QLineEdit *edit);

} // namespace AddressField
