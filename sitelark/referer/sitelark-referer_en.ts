<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>Referer</name>
    <message>
        <source>Не удалось открыть файл &quot;%1&quot;: %2</source>
        <translation>cannot open the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; слишком велик (%2 МБ): загружаются файлы не больше %3 МБ.</source>
        <translation>the file &quot;%1&quot; is too large (%2 MB): files of at most %3 MB are loaded</translation>
    </message>
    <message>
        <source>Укажите ключевые слова!</source>
        <translation>no keywords given (the first line is empty)</translation>
    </message>
    <message>
        <source>Слишком много ключевых слов: %1. За один запуск генерируется не более %2 строк.</source>
        <translation>too many keywords: %1; one run generates at most %2 lines</translation>
    </message>
    <message>
        <source>Не удалось записать файл &quot;%1&quot;: %2</source>
        <translation>cannot write the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Строка %1 &quot;%2&quot;: номер страницы &quot;%3&quot; не является целым числом.</source>
        <translation>line %1 &quot;%2&quot;: the page number &quot;%3&quot; is not a whole number</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; слишком велик: загружаются файлы не больше %2 МБ.</source>
        <translation>the file &quot;%1&quot; is too large: files of at most %2 MB are loaded</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл &quot;%1&quot;: %2</source>
        <translation>cannot read the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>слишком много файлов с таким именем</source>
        <translation>too many files of that name</translation>
    </message>
    <message>
        <source>Генерация прервана. %1</source>
        <translation>generation stopped: %1</translation>
    </message>
</context>
</TS>
