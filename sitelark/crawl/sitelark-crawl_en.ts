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
</context>
</TS>
