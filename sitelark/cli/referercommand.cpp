#include "base/error.h"
#include "cli/commands.h"
#include "cli/interruption.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "referer/generatorrun.h"
#include "referer/keywordtext.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

namespace Cli {

namespace {

using Referer::Engine;

struct EngineName
{
    const char *name;
    Engine engine;
};

constexpr EngineName EngineNames[] = {
    {"google", Engine::Google}, {"yandex", Engine::Yandex}, {"mailru", Engine::MailRu}, {"rambler", Engine::Rambler},
    {"yahoo", Engine::Yahoo},   {"bing", Engine::Bing},     {"nigma", Engine::Nigma},   {"aport", Engine::Aport},
};

QString engineNameList()
{
    QStringList names;
    for (const EngineName &e : EngineNames)
        names << QString::fromLatin1(e.name);
    return names.join(u',');
}

// The chosen engines, in the order a run takes them.
QList<Engine> readEngines(const QString &value)
{
    QList<bool> chosen(qsizetype(Referer::AllEngines.size()), false);
    for (const QString &part : value.split(u',')) {
        const QString name = part.trimmed().toLower();
        if (name == u"all") {
            chosen.fill(true);
            continue;
        }
        const auto known
            = std::ranges::find_if(EngineNames, [&](const EngineName &e) { return name == QLatin1String(e.name); });
        if (known == std::end(EngineNames))
            throw Error(Text::tr("unknown engine '%1' in --engines (known: %2, all)").arg(part, engineNameList()));
        chosen[int(known->engine)] = true;
    }
    QList<Engine> result;
    for (Engine engine : Referer::AllEngines) {
        if (chosen[int(engine)])
            result << engine;
    }
    return result;
}

template <size_t N> QString readZone(const QString &value, const char *option, const std::array<const char *, N> &zones)
{
    QStringList known;
    for (const char *zone : zones)
        known << QString::fromLatin1(zone);
    if (!known.contains(value))
        throw Error(Text::tr("bad --%1 '%2' (one of %3)").arg(QString::fromLatin1(option), value, known.join(u", ")));
    return value;
}

using Referer::PageRange;

// "FROM-TO" within the window's boxes (from 1 to 30000, to 2 to 30000), FROM not past TO.
PageRange readPages(const QString &value)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,5})-(\\d{1,5})$"));
    const QRegularExpressionMatch match = form.match(value);
    const PageRange range{match.hasMatch() ? match.captured(1).toInt() : 0,
                          match.hasMatch() ? match.captured(2).toInt() : 0};
    if (range.from < 1 || range.from > 30000 || range.to < 2 || range.to > 30000 || range.from > range.to)
        throw Error(Text::tr("bad --pages '%1' (FROM-TO, FROM from 1 to 30000, TO from 2 to 30000, FROM not above TO)")
                        .arg(value));
    return range;
}

struct Request
{
    QList<Engine> engines;
    QString keywordFile;
    QString folder;
    std::optional<PageRange> pages;
    Referer::RunOptions options;
};

[[noreturn]] void fail(const QString &input, const QString &text)
{
    throw Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(input), text));
}

// Moves the finished files from the staging folder into the output folder, never replacing a
// file there ("name (2).txt" and so on); returns their new paths.
QStringList publish(const QStringList &files, const QString &folder)
{
    const Interruption::Shield whole;
    QStringList published;
    for (const QString &file : files) {
        const QString base = folder + QDir::separator() + QFileInfo(file).completeBaseName();
        published << QDir::toNativeSeparators(Referer::moveToFreeName(file, base));
    }
    return published;
}

int generate(Request request)
{
    Referer::Run run(Referer::splitKeywordText(Referer::readKeywordFile(request.keywordFile)), request.pages);
    if (!run.problem().isEmpty())
        fail(request.keywordFile, run.problem());

    const Interruption::Deferral deferred;
    const QString &folder = request.folder;
    Referer::Run::makeFolder(folder); // a failure shows just below
    // The files are made in a folder of their own inside the output folder and moved out when the
    // run ends, so that an interrupted run leaves nothing.
    QTemporaryDir staging(folder + QStringLiteral("/.sitelark-cli-"));
    if (!staging.isValid())
        fail(folder, Text::tr("cannot write into the folder: %1").arg(staging.errorString()));
    request.options.folder = staging.path();

    Progress progress;
    Referer::Run::Hooks hooks;
    hooks.starting = [&](Engine engine, qsizetype index, qsizetype count) {
        progress.show(QStringLiteral("%1 (%2/%3)")
                          .arg(Referer::siteDomain(engine, request.options.zones))
                          .arg(index + 1)
                          .arg(count));
    };
    hooks.stop = &Interruption::requested;
    try {
        if (!run.generate(request.engines, request.options, hooks))
            return Interruption::status();
    } catch (const Error &e) {
        // As in the window, the files of the engines before stay.
        publish(run.written(), folder);
        QString text = e.text();
        text.replace(QDir::toNativeSeparators(staging.path()), QDir::toNativeSeparators(folder));
        fail(request.keywordFile, text);
    }
    Output::writeLines(publish(run.written(), folder));
    return Success;
}

} // namespace

Command referersCommand()
{
    struct Options
    {
        QCommandLineOption engines{QStringLiteral("engines"),
                                   Text::tr("The engines, separated by commas: %1, or all.").arg(engineNameList()),
                                   Text::tr("LIST")};
        QCommandLineOption keywords{
            QStringLiteral("keywords"),
            Text::tr("The keyword file: one keyword a line, optionally \";\" and a result page."), Text::tr("FILE")};
        QCommandLineOption out{QStringLiteral("out"), Text::tr("The folder the files go to."), Text::tr("DIR")};
        QCommandLineOption pages{QStringLiteral("pages"),
                                 Text::tr("Give every keyword a random result page from FROM to TO."),
                                 Text::tr("FROM-TO")};
        QCommandLineOption max250{QStringLiteral("max250"), Text::tr("Leave out referers longer than 250 characters.")};
        QCommandLineOption noHttp{QStringLiteral("no-http"), Text::tr("Save without \"http://\".")};
        QCommandLineOption googleZone{QStringLiteral("google-zone"), Text::tr("Google's zone: ru, com.ua or com."),
                                      Text::tr("Z"), QStringLiteral("ru")};
        QCommandLineOption yandexZone{QStringLiteral("yandex-zone"), Text::tr("Yandex's zone: ru, ua or com."),
                                      Text::tr("Z"), QStringLiteral("ru")};
    };
    const auto o = std::make_shared<const Options>();
    return {QStringLiteral("referers"),
            Text::tr("Writes search-engine referer addresses for a keyword file, one file per engine."), false,
            [o](QCommandLineParser &parser) {
                parser.addOptions(
                    {o->engines, o->keywords, o->out, o->pages, o->max250, o->noHttp, o->googleZone, o->yandexZone});
            },
            [o](const QCommandLineParser &parser) -> Run {
                positionalArguments(parser, {});
                for (const QCommandLineOption *required : {&o->engines, &o->keywords, &o->out}) {
                    if (!parser.isSet(*required))
                        throw Error(Text::tr("missing --%1").arg(required->names().constFirst()));
                }
                Request request;
                request.engines = readEngines(parser.value(o->engines));
                request.keywordFile = parser.value(o->keywords);
                request.folder = parser.value(o->out);
                if (parser.isSet(o->pages))
                    request.pages = readPages(parser.value(o->pages));
                request.options.zones = {readZone(parser.value(o->googleZone), "google-zone", Referer::GoogleZones),
                                         readZone(parser.value(o->yandexZone), "yandex-zone", Referer::YandexZones)};
                request.options.lengthFilter = parser.isSet(o->max250);
                request.options.withoutHttp = parser.isSet(o->noHttp);
                return [request] { return generate(request); };
            }};
}

} // namespace Cli
