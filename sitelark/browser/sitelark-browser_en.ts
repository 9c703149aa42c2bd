<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>LoadFailure</name>
    <message>
        <source>сервер отклонил соединение</source>
        <translation>connection refused</translation>
    </message>
    <message>
        <source>сервер не найден</source>
        <translation>host not found</translation>
    </message>
    <message>
        <source>не удалось установить защищённое соединение (TLS)</source>
        <translation>secure connection failed (TLS)</translation>
    </message>
    <message>
        <source>сервер закрыл соединение</source>
        <translation>the server closed the connection</translation>
    </message>
    <message>
        <source>сервер ответил кодом HTTP %1</source>
        <translation>the server answered with HTTP status %1</translation>
    </message>
    <message>
        <source>страница не загрузилась за %1 с</source>
        <translation>time-out after %1 s</translation>
    </message>
    <message>
        <source>сервер не ответил вовремя</source>
        <translation>the server did not answer in time</translation>
    </message>
    <message>
        <source>ошибка сети: %1</source>
        <translation>network error: %1</translation>
    </message>
    <message>
        <source>слишком много перенаправлений (больше %1)</source>
        <translation>too many redirects (more than %1)</translation>
    </message>
</context>
<context>
    <name>WebEngineBrowser</name>
    <message>
        <source>Браузер не вернул документ страницы.</source>
        <translation>the browser gave no document of the page</translation>
    </message>
    <message>
        <source>Загруженный документ не является HTML-страницей (%1): %2</source>
        <translation>the loaded document is not an HTML page (%1): %2</translation>
    </message>
    <message>
        <source>Браузер не ответил за %1 с.</source>
        <translation>the browser did not answer within %1 s</translation>
    </message>
</context>
</TS>
