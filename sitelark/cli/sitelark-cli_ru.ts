<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Gunzip</name>
    <message>
        <source>Cannot start inflating gzip data</source>
        <translation>Не удалось начать распаковку данных gzip</translation>
    </message>
    <message>
        <source>Inflated data larger than %1 bytes</source>
        <translation>Распакованные данные больше %1 байт</translation>
    </message>
    <message>
        <source>Damaged gzip data</source>
        <translation>Повреждённые данные gzip</translation>
    </message>
    <message>
        <source>Gzip data cut short</source>
        <translation>Данные gzip обрываются</translation>
    </message>
</context>
<context>
    <name>SitemapDownload</name>
    <message>
        <source>Not an http or https address: %1</source>
        <translation>Это не адрес http или https: %1</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>Не удалось открыть %1: %2</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB</source>
        <translation>%1 больше %2 МБ</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Не удалось прочитать %1: %2</translation>
    </message>
</context>
<context>
    <name>Text</name>
    <message>
        <source>standard input: %1</source>
        <translation>стандартный ввод: %1</translation>
    </message>
    <message>
        <source>Let &quot;&amp;&quot;, &quot;=&quot; and &quot;?&quot; pass unchanged, as in a query.</source>
        <translation>Оставлять «&amp;», «=» и «?» без изменений, как в запросе.</translation>
    </message>
    <message>
        <source>Percent-encodes each line of standard input as UTF-8 (a space becomes &quot;+&quot;).</source>
        <translation>Кодирует каждую строку стандартного ввода процентными escape-последовательностями в UTF-8 (пробел становится «+»).</translation>
    </message>
    <message>
        <source>Turns the escapes and &quot;+&quot; of each line of standard input back into text.</source>
        <translation>Превращает escape-последовательности и «+» каждой строки стандартного ввода обратно в текст.</translation>
    </message>
    <message>
        <source>Lists the links of a page, loaded in the page engine.</source>
        <translation>Выводит ссылки страницы, загруженной в движок страниц.</translation>
    </message>
    <message>
        <source>Collects one address per site that the search engine finds for a query.</source>
        <translation>Собирает по одному адресу с каждого сайта, который поисковик находит по запросу.</translation>
    </message>
    <message>
        <source>Loading %1</source>
        <translation>Загрузка %1</translation>
    </message>
    <message>
        <source>Keep only the links to the page&apos;s own site.</source>
        <translation>Оставить только ссылки на сайт самой страницы.</translation>
    </message>
    <message>
        <source>Keep only the links that contain the text.</source>
        <translation>Оставить только ссылки, содержащие текст.</translation>
    </message>
    <message>
        <source>TEXT</source>
        <translation>ТЕКСТ</translation>
    </message>
    <message>
        <source>Leave out the links that contain the text.</source>
        <translation>Исключить ссылки, содержащие текст.</translation>
    </message>
    <message>
        <source>Leave out anchors and file links (the red links).</source>
        <translation>Не выводить якоря и ссылки на файлы («красные» ссылки).</translation>
    </message>
    <message>
        <source>Print the links without a leading &quot;http://&quot;.</source>
        <translation>Выводить ссылки без начального «http://».</translation>
    </message>
    <message>
        <source>Add a tab and the link&apos;s class: red, external, external-nofollow, internal-nofollow or internal.</source>
        <translation>Добавить табуляцию и класс ссылки: red, external, external-nofollow, internal-nofollow или internal.</translation>
    </message>
    <message>
        <source>Give up when the page has not loaded in this time (60 by default).</source>
        <translation>Прекратить, если страница не загрузилась за это время (по умолчанию 60).</translation>
    </message>
    <message>
        <source>SECONDS</source>
        <translation>СЕКУНДЫ</translation>
    </message>
    <message>
        <source>The page&apos;s address.</source>
        <translation>Адрес страницы.</translation>
    </message>
    <message>
        <source>empty URL</source>
        <translation>пустой адрес</translation>
    </message>
    <message>
        <source>bad --timeout &apos;%1&apos; (seconds, more than 0)</source>
        <translation>неверное значение --timeout «%1» (секунды, больше 0)</translation>
    </message>
    <message>
        <source>Lists the parts two links have in common, one a line.</source>
        <translation>Выводит общие части двух ссылок, по одной в строке.</translation>
    </message>
    <message>
        <source>The first link.</source>
        <translation>Первая ссылка.</translation>
    </message>
    <message>
        <source>The second link.</source>
        <translation>Вторая ссылка.</translation>
    </message>
    <message>
        <source>Sitelark&apos;s tools on the command line.</source>
        <translation>Инструменты Sitelark в командной строке.</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Команды:</translation>
    </message>
    <message>
        <source>Each command has its own help: %1 COMMAND --help</source>
        <translation>У каждой команды своя справка: %1 COMMAND --help</translation>
    </message>
    <message>
        <source>Try &apos;%1 %2&apos;.</source>
        <translation>Попробуйте «%1 %2».</translation>
    </message>
    <message>
        <source>cannot start %1: %2</source>
        <translation>не удалось запустить %1: %2</translation>
    </message>
    <message>
        <source>missing %1</source>
        <translation>не указано: %1</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>лишний аргумент «%1»</translation>
    </message>
    <message>
        <source>The command to run, with its own options.</source>
        <translation>Выполняемая команда и её параметры.</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>не указана команда</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>неизвестная команда «%1»</translation>
    </message>
    <message>
        <source>unknown engine &apos;%1&apos; in --engines (known: %2, all)</source>
        <translation>неизвестный поисковик «%1» в --engines (известны: %2, all)</translation>
    </message>
    <message>
        <source>bad --%1 &apos;%2&apos; (one of %3)</source>
        <translation>неверное значение --%1 «%2» (одно из: %3)</translation>
    </message>
    <message>
        <source>bad --pages &apos;%1&apos; (FROM-TO, FROM from 1 to 30000, TO from 2 to 30000, FROM not above TO)</source>
        <translation>неверное значение --pages «%1» (ОТ-ДО: ОТ от 1 до 30000, ДО от 2 до 30000, ОТ не больше ДО)</translation>
    </message>
    <message>
        <source>cannot write into the folder: %1</source>
        <translation>не удалось записать в папку: %1</translation>
    </message>
    <message>
        <source>The engines, separated by commas: %1, or all.</source>
        <translation>Поисковики через запятую: %1 или all.</translation>
    </message>
    <message>
        <source>LIST</source>
        <translation>СПИСОК</translation>
    </message>
    <message>
        <source>The keyword file: one keyword a line, optionally &quot;;&quot; and a result page.</source>
        <translation>Файл ключевых слов: по одному в строке, при желании с «;» и страницей результатов.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>ФАЙЛ</translation>
    </message>
    <message>
        <source>The folder the files go to.</source>
        <translation>Папка для файлов.</translation>
    </message>
    <message>
        <source>DIR</source>
        <translation>ПАПКА</translation>
    </message>
    <message>
        <source>Give every keyword a random result page from FROM to TO.</source>
        <translation>Дать каждому ключевому слову случайную страницу результатов от ОТ до ДО.</translation>
    </message>
    <message>
        <source>FROM-TO</source>
        <translation>ОТ-ДО</translation>
    </message>
    <message>
        <source>Leave out referers longer than 250 characters.</source>
        <translation>Не сохранять рефереры длиннее 250 символов.</translation>
    </message>
    <message>
        <source>Save without &quot;http://&quot;.</source>
        <translation>Сохранять без «http://».</translation>
    </message>
    <message>
        <source>Google&apos;s zone: ru, com.ua or com.</source>
        <translation>Зона Google: ru, com.ua или com.</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>ЗОНА</translation>
    </message>
    <message>
        <source>Yandex&apos;s zone: ru, ua or com.</source>
        <translation>Зона Яндекса: ru, ua или com.</translation>
    </message>
    <message>
        <source>Writes search-engine referer addresses for a keyword file, one file per engine.</source>
        <translation>Создаёт адреса рефереров поисковиков для файла ключевых слов, по файлу на поисковик.</translation>
    </message>
    <message>
        <source>missing --%1</source>
        <translation>не указан --%1</translation>
    </message>
    <message>
        <source>Keep only the addresses that contain the text.</source>
        <translation>Оставить только адреса, содержащие текст.</translation>
    </message>
    <message>
        <source>Lists the &lt;loc&gt; addresses of a sitemap (an address or a file; gzip is inflated).</source>
        <translation>Выводит адреса &lt;loc&gt; карты сайта (адрес или файл; gzip распаковывается).</translation>
    </message>
    <message>
        <source>The sitemap&apos;s http or https address, or a file.</source>
        <translation>Адрес карты сайта (http или https) или файл.</translation>
    </message>
    <message>
        <source>no &lt;loc&gt; entry found</source>
        <translation>не найдено ни одной записи &lt;loc&gt;</translation>
    </message>
    <message>
        <source>Searching: %1</source>
        <translation>Поиск: %1</translation>
    </message>
    <message>
        <source>Searching: %1 (%2%)</source>
        <translation>Поиск: %1 (%2%)</translation>
    </message>
    <message>
        <source>How many further result pages to visit after the first (%1 by default, as in the window).</source>
        <translation>Сколько страниц результатов просмотреть после первой (по умолчанию %1, как в окне).</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>The search query.</source>
        <translation>Поисковый запрос.</translation>
    </message>
    <message>
        <source>bad --depth &apos;%1&apos; (a whole number)</source>
        <translation>неверное значение --depth «%1» (целое число)</translation>
    </message>
    <message>
        <source>standard input: a line longer than %1 MB</source>
        <translation>стандартный ввод: строка длиннее %1 МБ</translation>
    </message>
    <message>
        <source>bad --%1 &apos;%2&apos; (a whole number from %3 to %4)</source>
        <translation>неверное значение --%1 «%2» (целое число от %3 до %4)</translation>
    </message>
    <message>
        <source>cannot make a temporary folder: %1</source>
        <translation>не удалось создать временную папку: %1</translation>
    </message>
    <message>
        <source>%1 holds a crawl already: add --resume to go on with it, or name another file</source>
        <translation>%1 уже хранит обход: добавьте --resume, чтобы продолжить его, или укажите другой файл</translation>
    </message>
    <message>
        <source>%1 done, %2 queued, %3 broken, %4 a second</source>
        <translation>проверено %1, в очереди %2, битых %3, %4 в секунду</translation>
    </message>
    <message>
        <source>Clicks from the start page (3 by default; 0: the start page only).</source>
        <translation>Глубина в переходах от начальной страницы (по умолчанию 3; 0 — только начальная страница).</translation>
    </message>
    <message>
        <source>Load at most N pages (10000 by default).</source>
        <translation>Загрузить не более N страниц (по умолчанию 10000).</translation>
    </message>
    <message>
        <source>Requests at once to one host (4 by default).</source>
        <translation>Одновременных запросов к одному хосту (по умолчанию 4).</translation>
    </message>
    <message>
        <source>Read the pages as the server sends them, without the page engine.</source>
        <translation>Читать страницы так, как их отдаёт сервер, без движка страниц.</translation>
    </message>
    <message>
        <source>Check the links to other sites too.</source>
        <translation>Проверять и ссылки на другие сайты.</translation>
    </message>
    <message>
        <source>Crawl what robots.txt forbids.</source>
        <translation>Обходить и то, что запрещает robots.txt.</translation>
    </message>
    <message>
        <source>Give up on a request after this time (60 by default).</source>
        <translation>Прекращать запрос по истечении этого времени (по умолчанию 60).</translation>
    </message>
    <message>
        <source>Keep the crawl in this database file (a temporary one by default).</source>
        <translation>Хранить обход в этом файле базы (по умолчанию во временном).</translation>
    </message>
    <message>
        <source>Go on with the interrupted crawl of --db.</source>
        <translation>Продолжить прерванный обход из --db.</translation>
    </message>
    <message>
        <source>csv (by default), tsv or jsonl.</source>
        <translation>csv (по умолчанию), tsv или jsonl.</translation>
    </message>
    <message>
        <source>FORMAT</source>
        <translation>ФОРМАТ</translation>
    </message>
    <message>
        <source>List only the broken addresses (status 400 or above, or none).</source>
        <translation>Выводить только битые адреса (код 400 и выше или без ответа).</translation>
    </message>
    <message>
        <source>Crawls a site from a page and checks every link it finds.</source>
        <translation>Обходит сайт от страницы и проверяет каждую найденную ссылку.</translation>
    </message>
    <message>
        <source>The start page&apos;s address.</source>
        <translation>Адрес начальной страницы.</translation>
    </message>
    <message>
        <source>not an http or https address: &apos;%1&apos;</source>
        <translation>не адрес http или https: «%1»</translation>
    </message>
    <message>
        <source>--resume needs --db</source>
        <translation>для --resume нужен --db</translation>
    </message>
    <message>
        <source>bad --format &apos;%1&apos; (csv, tsv or jsonl)</source>
        <translation>неверный --format «%1» (csv, tsv или jsonl)</translation>
    </message>
    <message>
        <source>Engine pages at once (4 by default); with --no-render, requests at once (16 by default).</source>
        <translation>Страниц движка одновременно (по умолчанию 4); с --no-render — одновременных запросов (по умолчанию 16).</translation>
    </message>
    <message>
        <source>this program cannot render pages: add --no-render</source>
        <translation>эта программа не отображает страницы: добавьте --no-render</translation>
    </message>
    <message>
        <source>no donor pages in %1</source>
        <translation>в %1 нет страниц-доноров</translation>
    </message>
    <message>
        <source>%1 of %2 pages checked</source>
        <translation>проверено страниц: %1 из %2</translation>
    </message>
    <message>
        <source>The site the links should lead to (its www. form and both schemes alike).</source>
        <translation>Сайт, на который должны вести ссылки (с www. и без, http и https одинаково).</translation>
    </message>
    <message>
        <source>HOST</source>
        <translation>ХОСТ</translation>
    </message>
    <message>
        <source>The donor pages, one a line (&quot;page;expected target&quot; too).</source>
        <translation>Страницы-доноры, по одной в строке (можно «страница;ожидаемая цель»).</translation>
    </message>
    <message>
        <source>Pages at once (4 by default).</source>
        <translation>Страниц одновременно (по умолчанию 4).</translation>
    </message>
    <message>
        <source>Give up on a page after this time (60 by default).</source>
        <translation>Сколько ждать страницу (по умолчанию 60).</translation>
    </message>
    <message>
        <source>Checks that donor pages still carry their links to a site.</source>
        <translation>Проверяет, что страницы-доноры по-прежнему ссылаются на сайт.</translation>
    </message>
    <message>
        <source>missing --site</source>
        <translation>не задан --site</translation>
    </message>
    <message>
        <source>missing --pages</source>
        <translation>не задан --pages</translation>
    </message>
    <message>
        <source>bad --site &apos;%1&apos; (a host such as mysite.ru)</source>
        <translation>неверный --site «%1» (нужен хост, например mysite.ru)</translation>
    </message>
</context>
</TS>
