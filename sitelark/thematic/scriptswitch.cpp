/*
 * Reduces the option to one comparison, so 0, 2 and -1 all turn page scripts off.
 */
#include "thematic/scriptswitch.h"

#include "browser/browser.h"

void IEJS(Browser &browser, qint8 option)
{
    browser.setScriptsEnabled(option == 1);
}
