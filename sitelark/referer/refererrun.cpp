#include "referer/refererrun.h"

#include "base/clock.h"
#include "base/convert.h"
#include "base/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

namespace Referer {

namespace {

// The file's content is written in pieces of about this size.
constexpr qsizetype WriteChunkSize = 1 << 20;

// How many keyword lines share one reading of the clock: reading it costs microseconds, a line
// far less, and the log shows whole seconds.
constexpr qsizetype ClockReadInterval = 1024;

// Shown texts are cut to this length, so that a huge line does not make a huge message.
constexpr qsizetype ShownTextLength = 100;

QString shown(QStringView text)
{
    return text.size() <= ShownTextLength ? text.toString() : text.left(ShownTextLength).toString() + u'…';
}

bool fileNameCanHold(QChar c)
{
    return c.unicode() >= 0x20 && !QStringView(u"<>:\"/\\|?*").contains(c);
}

// The log's stamp, formatted again only when the second changes.
class LogClock
{
public:
    explicit LogClock(const QLocale &locale) : m_locale(locale) { }

    const QString &stamp(qsizetype lineIndex)
    {
        if (lineIndex % ClockReadInterval == 0) {
            const QDateTime now = Clock::now();
            const qint64 second = now.toSecsSinceEpoch();
            if (m_text.isEmpty() || second != m_second) {
                m_second = second;
                m_text = logStamp(now, m_locale);
            }
        }
        return m_text;
    }

private:
    QLocale m_locale;
    qint64 m_second = 0;
    QString m_text;
};

[[noreturn]] void throwWriteError(const QString &path, const QString &reason)
{
    throw Error(QCoreApplication::translate("Referer", "Не удалось записать файл \"%1\": %2")
                    .arg(QDir::toNativeSeparators(path), reason));
}

// The engine's output, written in pieces to a partial file beside its final place and renamed
// over it only when complete: a failed run leaves no half-written file. A failure to create or
// write the file is kept and reported by commit(), after the run's log.
class OutputFile
{
public:
    OutputFile(const QString &folder, const QString &namePiece)
        : m_file(folder + QDir::separator() + u'.' + namePiece + u'.'
                 + QString::number(QRandomGenerator::global()->generate64(), 36) + QStringLiteral(".part"))
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            m_error = m_file.errorString();
    }

    ~OutputFile()
    {
        if (m_file.isOpen() || !m_committed)
            m_file.remove();
    }

    void write(const char *data, qsizetype size)
    {
        if (m_error.isEmpty() && m_file.write(data, size) != size)
            m_error = m_file.errorString();
    }

    // Gives the file its name (see moveToFreeName).
    QString commit(const QString &base)
    {
        if (m_error.isEmpty() && !m_file.flush())
            m_error = m_file.errorString();
        if (!m_error.isEmpty())
            throwWriteError(base + QStringLiteral(".txt"), m_error);
        m_file.close();
        const QString path = moveToFreeName(m_file.fileName(), base);
        m_committed = true;
        return path;
    }

private:
    QFile m_file;
    QString m_error;
    bool m_committed = false;
};

} // namespace

QString moveToFreeName(const QString &file, const QString &base)
{
    for (int n = 1; n <= MaxSameNames; ++n) {
        const QString path = n == 1 ? base + QStringLiteral(".txt") : QStringLiteral("%1 (%2).txt").arg(base).arg(n);
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        // Renaming fails, never replaces, when the name has been taken meanwhile.
        QFile moved(file);
        if (moved.rename(path))
            return path;
        if (!QFileInfo::exists(path))
            throwWriteError(path, moved.errorString());
    }
    throwWriteError(base + QStringLiteral(".txt"),
                    QCoreApplication::translate("Referer", "слишком много файлов с таким именем"));
}

KeywordList::KeywordList(KeywordText lines) : m_lines(std::move(lines))
{
    m_parts.reserve(m_lines.lines.size());
    // Room for the most the characters can take, not cleared: room never written costs no memory.
    m_encoded.resize(size_t(MaxEncodedCharSize * m_lines.text.size() + 1));
    char *const start = m_encoded.data();
    char *end = start;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const KeywordLine line = splitKeywordLine(m_lines.line(i));
        end = writeEncodedKeyword(end, line.keyword);
        m_parts.push_back({end - start, line.keyword.size(), line.page, line.hasPage, line.pageValid});
        m_keywordSize += line.keyword.size();
    }
    m_encoded.resize(size_t(end - start));
}

KeywordList::KeywordList(const QStringList &lines) : KeywordList(joinKeywordLines(lines)) { }

void SaveRefWithOutHttp(QByteArray &MemoToSave)
{
    MemoToSave.truncate(SaveRefWithOutHttp(MemoToSave.data(), MemoToSave.size()));
}

qsizetype SaveRefWithOutHttp(char *data, qsizetype size)
{
    // One pass that moves every kept byte forward over the removed schemes.
    const QByteArrayView scheme("http://");
    const QByteArrayView text(data, size);
    qsizetype read = 0;
    qsizetype write = 0;
    while (read < size) {
        if (text.sliced(read).startsWith(scheme))
            read += scheme.size();
        qsizetype end = text.indexOf("\r\n", read);
        end = end < 0 ? size : end + 2;
        std::memmove(data + write, data + read, size_t(end - read));
        write += end - read;
        read = end;
    }
    return write;
}

QString longTimeFormat(const QLocale &locale)
{
    // Drop the time-zone letter "t" outside quoted literals, then the blanks left around it.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            result += c;
    }
    result = result.trimmed();
    return result.isEmpty() ? QStringLiteral("HH:mm:ss") : result;
}

QString GetDateSaveFile(const QDateTime &time, const QLocale &locale)
{
    QString stamp = u'[' + locale.toString(time.time(), longTimeFormat(locale)).replace(u':', u'-') + u'_'
        + locale.toString(time.date(), shortDateFormat(locale)) + u']';
    for (QChar &c : stamp) {
        if (!fileNameCanHold(c))
            c = u'-';
    }
    return stamp;
}

QString logStamp(const QDateTime &time, const QLocale &locale)
{
    return u'[' + locale.toString(time.date(), shortDateFormat(locale)) + u' '
        + locale.toString(time.time(), longTimeFormat(locale)) + QStringLiteral("] ");
}

QString GenRefs(Engine engine, const KeywordList &keywords, const RunOptions &options, QString &log)
{
    return GenRefs(engine, keywords, options, &log);
}

QString GenRefs(Engine engine, const KeywordList &keywords, const RunOptions &options, QString *log)
{
    const AddressTemplate addressTemplate(engine, options.zones);
    const QString engineLogText = logText(engine);
    const QString generated = QStringLiteral("\" сгенерирован.\n");
    LogClock clock(options.locale);

    OutputFile file(options.folder, siteDomain(engine, options.zones));
    // The addresses are plain ASCII, which every 8-bit system encoding writes as these same bytes.
    // They are written straight into the room of one buffer, sent whenever a chunk is full.
    std::vector<char, LargeBufferAllocator<char>> content;
    qsizetype used = 0;
    const auto writeContent = [&] {
        if (options.withoutHttp)
            used = SaveRefWithOutHttp(content.data(), used);
        file.write(content.data(), used);
        used = 0;
    };
    if (log) {
        log->reserve(log->size() + keywords.keywordSize()
                     + keywords.size() * (clock.stamp(0).size() + 4 + engineLogText.size() + generated.size()));
    }
    for (qsizetype i = 0; i < keywords.size(); ++i) {
        const KeywordLine line = keywords.line(i);
        if (!line.pageValid) {
            throw Error(QCoreApplication::translate("Referer",
                                                    "Строка %1 \"%2\": номер страницы \"%3\" не является целым числом.")
                            .arg(i + 1)
                            .arg(shown(keywords.text(i)), shown(line.pageText)));
        }
        const QByteArrayView encoded = keywords.encodedKeyword(i);
        const qsizetype room = used + addressTemplate.maxLength(encoded, line) + 2;
        if (qsizetype(content.size()) < room)
            content.resize(size_t(std::max(room, WriteChunkSize + 4096)));
        char *const start = content.data() + used;
        char *end = addressTemplate.write(start, encoded, line);
        if (options.lengthFilter && end - start > MaxAddressLength) {
            end = start;
        } else {
            *end++ = '\r';
            *end++ = '\n';
        }
        used = end - content.data();
        if (log) {
            *log += clock.stamp(i);
            *log += engineLogText;
            *log += line.keyword;
            *log += generated;
        }
        if (used >= WriteChunkSize)
            writeContent();
    }
    writeContent();

    return file.commit(options.folder + QDir::separator() + siteDomain(engine, options.zones)
                       + GetDateSaveFile(Clock::now(), options.locale));
}

} // namespace Referer
