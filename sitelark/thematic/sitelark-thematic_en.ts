<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>SearchDriver</name>
    <message>
        <source>Не удалось загрузить страницу поисковика %1: %2</source>
        <translation>cannot load the search engine&apos;s page %1: %2</translation>
    </message>
    <message>
        <source>(результаты запроса со страницы %1)</source>
        <translation>(the results of the query sent from %1)</translation>
    </message>
    <message>
        <source>На странице поисковика %1 нет поля запроса (элемента input с id &quot;text&quot;). Поиск остановлен.</source>
        <translation>the search engine&apos;s page %1 has no query box (an input element with the id &quot;text&quot;); search stopped</translation>
    </message>
    <message>
        <source>На странице поисковика %1 нет кнопки &quot;%2&quot; в первой форме. Поиск остановлен.</source>
        <translation>the search engine&apos;s page %1 has no &quot;%2&quot; button in its first form; search stopped</translation>
    </message>
</context>
<context>
    <name>SearchRequest</name>
    <message>
        <source>Глубина поиска не может быть равна 0: укажите, сколько страниц результатов просмотреть после первой.</source>
        <translation>the depth cannot be 0: give how many result pages to visit after the first</translation>
    </message>
</context>
</TS>
