#pragma once

// The windows of Sitelark. Each is created once by the program start: Form1 and Form7 at start
// (Startup::createWindows), every other one when first asked for, so that its instance is null
// until then. They are hidden rather than destroyed on close, and reached through their
// instances only by the program start, which connects what one window asks of another
// (Startup::connectWindows). Their object names are the instance names.
//
// "Инструменты" is both the main menu's first entry and the pop-up menu of the main window's
// button of that name; the two hold the same seven entries.
//
// Form1   TForm1   frame/glavnaya
//     The main window: the site address, the link finder and its list. Shown at program start.
// Form2   TForm2   tools/ui/mask1
//     Mask finder: the common parts of two links. "Инструменты" > "Определение маски".
// Form3   TForm3   tools/ui/parxml
//     Sitemap link parser. "Инструменты" > "Парсер ссылок карты сайта (xml)".
// Form4   TForm4   frame/kosh
//     Support window: the developer's wallets. "Помощь" > "Поддержать разработчика" (as it was
//     left), the main window's label "Поддержать разработчика" (close button usable at once), and
//     the first start (with the countdown).
// Form5   TForm5   linkfinder/ui/searchset
//     Search settings of the link finder, beside the main window. The main window's button
//     "Настройки поиска", which also closes it; a search or a filter reads its options.
// Form6   TForm6   referer/ui/genref
//     Referer address generator. "Инструменты" > "Генератор поисковых HTTP-Referer'ов".
// Form7   TForm7   frame/loading
//     Start-up window: progress, the start-up update check, the advertised links. Modal over the
//     main window at its first showing.
// Form8   TForm8   thematic/ui/genthematic
//     Thematic site search through a search engine. "Инструменты" > "Подбор тематических сайтов
//     (Yandex)".
// Form9   TForm9   tools/ui/decodeencodecyrillic
//     Cyrillic address encoding and decoding. "Инструменты" > "Кодирование и декодирование
//     кириллицы".
// Form11  TForm11  frame/newyear
//     New-Year greeting, shown once within its dates by the start-up window's update check.
// FormSiteCrawl  TFormSiteCrawl  crawl/ui/sitecrawl
//     Site crawl and link check. "Инструменты" > "Проверка ссылок сайта".
// FormBacklinks  TFormBacklinks  backlinks/ui/backlinkcheck
//     Backlink check: are the links to the user's site still on the donor pages. "Инструменты" >
//     "Проверка обратных ссылок".

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm11;
class TFormSiteCrawl;
class TFormBacklinks;

extern TForm1 *Form1;
extern TForm2 *Form2;
extern TForm3 *Form3;
extern TForm4 *Form4;
extern TForm5 *Form5;
extern TForm6 *Form6;
extern TForm7 *Form7;
extern TForm8 *Form8;
extern TForm9 *Form9;
extern TForm11 *Form11;
extern TFormSiteCrawl *FormSiteCrawl;
extern TFormBacklinks *FormBacklinks;
