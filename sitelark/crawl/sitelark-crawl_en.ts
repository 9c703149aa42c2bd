<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>Crawl</name>
    <message>
        <source>Не удалось открыть базу обхода &quot;%1&quot;: %2</source>
        <translation>cannot open the crawl database &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Не удалось записать базу обхода &quot;%1&quot;: %2</source>
        <translation>cannot write the crawl database &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>База хранит обход другого сайта: %1</source>
        <translation>the database holds the crawl of another site: %1</translation>
    </message>
    <message>
        <source>Начальная страница перенаправляет на другой сайт: %1</source>
        <translation>the start page redirects to another site: %1</translation>
    </message>
    <message>
        <source>Начальная страница %1 не загрузилась: %2</source>
        <translation>the start page %1 did not load: %2</translation>
    </message>
    <message>
        <source>Страница не загрузилась за %1 с</source>
        <translation>The page did not load within %1 s</translation>
    </message>
    <message>
        <source>Страница не загрузилась в движке</source>
        <translation>The page did not load in the page engine</translation>
    </message>
    <message>
        <source>Начальная страница перенаправляет на %1: обходится этот сайт</source>
        <translation>The start page redirects to %1: that site is crawled</translation>
    </message>
</context>
<context>
    <name>HttpResponse</name>
    <message>
        <source>заголовок ответа больше %1 КБ</source>
        <translation>the head of the answer is larger than %1 KB</translation>
    </message>
    <message>
        <source>неверная строка состояния: %1</source>
        <translation>malformed status line: %1</translation>
    </message>
    <message>
        <source>неверное поле заголовка: %1</source>
        <translation>malformed header field: %1</translation>
    </message>
    <message>
        <source>неверная длина ответа: %1</source>
        <translation>malformed content length: %1</translation>
    </message>
    <message>
        <source>блок ответа длиннее своей длины</source>
        <translation>a chunk longer than its size</translation>
    </message>
    <message>
        <source>неверный блок ответа: %1</source>
        <translation>malformed chunk: %1</translation>
    </message>
</context>
</TS>
