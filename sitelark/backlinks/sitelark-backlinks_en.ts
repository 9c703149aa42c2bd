<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>Backlinks</name>
    <message>
        <source>Строка %1: не адрес страницы: %2</source>
        <translation>Line %1: not a page address: %2</translation>
    </message>
</context>
</TS>
