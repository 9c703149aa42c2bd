#include "base/inifile.h"

#include "base/convert.h"
#include "base/error.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <optional>

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");

struct Line
{
    qsizetype begin = 0; // first byte of the line
    qsizetype end = 0;   // end of its text, before the line break
    qsizetype next = 0;  // first byte after the line break
};

// Where a key lives in the file, or where it would be inserted.
struct Location
{
    bool sectionFound = false;
    std::optional<Line> key;
    Line lastEntry; // last non-blank line of the section (its header when empty)
    QString value;
};

class Profile
{
public:
    explicit Profile(QByteArray bytes) : m_bytes(std::move(bytes))
    {
        m_utf8 = m_bytes.startsWith(utf8Bom);
        m_start = m_utf8 ? utf8Bom.size() : 0;
    }

    const QByteArray &bytes() const { return m_bytes; }

    // A line's U+FEFF is a character of its text: only the file's own mark, skipped by the
    // constructor, is a byte-order mark.
    QString decode(QByteArrayView bytes) const
    {
        QStringDecoder decoder(m_utf8 ? QStringConverter::Utf8 : QStringConverter::System,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }

    QByteArray encode(const QString &text) const
    {
        QStringEncoder encoder(m_utf8 ? QStringConverter::Utf8 : QStringConverter::System);
        return encoder.encode(text);
    }

    Location locate(const QString &section, const QString &key) const
    {
        Location loc;
        bool inSection = false;
        for (qsizetype pos = m_start; pos < m_bytes.size();) {
            const Line line = lineAt(pos);
            pos = line.next;
            const QString text = decode(QByteArrayView(m_bytes).sliced(line.begin, line.end - line.begin)).trimmed();
            if (text.startsWith(u'[')) {
                if (inSection)
                    break;
                qsizetype close = text.indexOf(u']');
                const QString name = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
                inSection = name.compare(section, Qt::CaseInsensitive) == 0;
                if (inSection) {
                    loc.sectionFound = true;
                    loc.lastEntry = line;
                }
                continue;
            }
            if (!inSection || text.isEmpty())
                continue;
            loc.lastEntry = line;
            const qsizetype eq = text.indexOf(u'=');
            if (eq < 0 || text.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
                continue;
            loc.key = line;
            loc.value = text.mid(eq + 1).trimmed();
            return loc;
        }
        return loc;
    }

    Line lineAt(qsizetype pos) const
    {
        Line line;
        line.begin = pos;
        qsizetype i = pos;
        const qsizetype n = m_bytes.size();
        const char *data = m_bytes.constData();
        while (i < n && data[i] != '\n' && data[i] != '\r')
            ++i;
        line.end = i;
        if (i < n && data[i] == '\r')
            ++i;
        if (i < n && data[i] == '\n')
            ++i;
        line.next = i;
        return line;
    }

    QByteArray withValue(const QString &section, const QString &key, const QString &value) const
    {
        const Location loc = locate(section, key);
        const QByteArray entry = encode(key + u'=' + value);
        QByteArray out = m_bytes;
        if (loc.key) {
            out.replace(loc.key->begin, loc.key->end - loc.key->begin, entry);
        } else if (loc.sectionFound) {
            const Line &last = loc.lastEntry;
            const QByteArray insert = (last.next == last.end ? QByteArray("\r\n") : QByteArray()) + entry + "\r\n";
            out.insert(last.next, insert);
        } else {
            if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r') && out != utf8Bom)
                out += "\r\n";
            out += encode(u'[' + section + u']') + "\r\n" + entry + "\r\n";
        }
        return out;
    }

private:
    QByteArray m_bytes;
    bool m_utf8 = false;
    qsizetype m_start = 0;
};

// Only a regular file is read: opening a FIFO or a device could block for ever or never end.
bool isRegularOrAbsent(const QString &fileName)
{
    const QFileInfo info(fileName);
    return !info.exists() || info.isFile();
}

Profile load(const QString &fileName)
{
    if (!isRegularOrAbsent(fileName))
        return Profile(QByteArray());
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Profile(QByteArray());
    return Profile(file.readAll());
}

// A line break would start a new line, and with it perhaps a new key or section.
QString oneLine(QString value)
{
    for (QChar &c : value) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return value;
}

std::optional<QString> stored(const QString &fileName, const QString &section, const QString &key)
{
    const Location loc = load(fileName).locate(section, key);
    if (!loc.key)
        return std::nullopt;
    QString value = loc.value;
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    // The cut never leaves half of a surrogate pair behind.
    qsizetype length = std::min(value.size(), qsizetype(IniFile::MaxValueLength));
    if (length < value.size() && value.at(length - 1).isHighSurrogate() && value.at(length).isLowSurrogate())
        --length;
    value.truncate(length);
    return value;
}

} // namespace

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)) { }

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return stored(m_fileName, section, key).value_or(defaultValue);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const auto text = stored(m_fileName, section, key);
    if (!text)
        return defaultValue;
    return parseInteger(*text).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QDate IniFile::readDate(const QString &section, const QString &key, QDate defaultValue) const
{
    const QDate date = stringToDate(readString(section, key, QString()));
    return date.isValid() ? date : defaultValue;
}

ColorValue IniFile::readColor(const QString &section, const QString &key, ColorValue defaultValue) const
{
    return Colors::fromString(readString(section, key, Colors::toString(defaultValue)));
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const Error failed(QStringLiteral("Unable to write to %1").arg(QFileInfo(m_fileName).absoluteFilePath()));
    if (!isRegularOrAbsent(m_fileName))
        throw failed;
    // Another process (a second copy of the program, the updater's caller) may write at the same
    // time: the lock keeps its change from being lost between this read and this write.
    QLockFile lock(m_fileName + QStringLiteral(".lock"));
    // A writer that died at the wrong moment leaves a lock file that names no process.
    lock.setStaleLockTime(LockStaleMs);
    if (!lock.tryLock(LockTimeoutMs))
        throw failed;
    const QByteArray bytes = load(m_fileName).withValue(section, key, oneLine(value));
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw failed;
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeDate(const QString &section, const QString &key, QDate value)
{
    writeString(section, key, dateToString(value));
}

void IniFile::writeColor(const QString &section, const QString &key, ColorValue value)
{
    writeString(section, key, Colors::toString(value));
}
