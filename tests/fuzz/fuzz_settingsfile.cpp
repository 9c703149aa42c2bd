// The settings file on arbitrary file bytes: a written value reads back as the reader's rules say,
// the write changes the text of one line at most (every other byte stays), and another key reads
// the same before and after.
#include "base/error.h"
#include "base/inifile.h"
#include "fuzzcheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Names as the program and hand-edited files use them, with letter-case twins, Cyrillic and a
// leading U+FEFF.
const QStringList names
    = {QStringLiteral("Options"), QStringLiteral("options"), QStringLiteral("GenRef"), QStringLiteral("S"),
       QStringLiteral("s"),       QStringLiteral("\uFEFFS"), QStringLiteral("Ключ"),   QStringLiteral("ключ"),
       QStringLiteral("Color1"),  QStringLiteral("a b"),     QStringLiteral("k"),      QStringLiteral("\uFEFFk")};

QString pickName(FuzzedDataProvider &provider)
{
    return names[provider.ConsumeIntegralInRange<qsizetype>(0, names.size() - 1)];
}

// A value as it can be stored on one line: no line break, no blanks at its ends.
QString storableValue(const std::string &bytes)
{
    QString value = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    value.remove(u'\r');
    value.remove(u'\n');
    return value.trimmed();
}

// What reading gives back for a stored value: without a pair of quotes around it, at most 2047
// characters, never half of a surrogate pair.
QString readBack(QString value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    if (value.size() > IniFile::MaxValueLength) {
        const bool splitsPair = value.at(IniFile::MaxValueLength).isLowSurrogate();
        value.truncate(IniFile::MaxValueLength - (splitsPair ? 1 : 0));
    }
    return value;
}

QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The bytes that differ between before and after, seen from both ends, hold no line break of
// before: the write touched the text of one line, or only inserted.
bool changesOneLineAtMost(const QByteArray &before, const QByteArray &after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const QByteArray removed = before.mid(prefix, before.size() - suffix - prefix);
    return !removed.contains('\r') && !removed.contains('\n');
}

// Reading must never fail other than through Error (a colour that is no colour).
void readEveryType(const IniFile &ini, const QString &section, const QString &key)
{
    ini.readInteger(section, key, 7);
    ini.readDate(section, key, QDate());
    try {
        ini.readColor(section, key, 0);
    } catch (const Error &) { }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // In memory where there is such a folder: every write of the settings file is synced to disk.
    static QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                    ? QStringLiteral("/dev/shm/fuzz_settingsfile-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/fuzz_settingsfile-XXXXXX"));
    static const QString fileName = folder.filePath(QStringLiteral("Settings.ini"));

    FuzzedDataProvider provider(data, size);
    const QString section = pickName(provider);
    const QString key = pickName(provider);
    const QString otherSection = pickName(provider);
    const QString otherKey = pickName(provider);
    const QString value = storableValue(provider.ConsumeRandomLengthString(4096));
    const std::string rest = provider.ConsumeRemainingBytesAsString();
    const QByteArray before(rest.data(), qsizetype(rest.size()));
    {
        QFile file(fileName);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
    }

    IniFile ini(fileName);
    readEveryType(ini, section, key);
    const QString none = QStringLiteral("\n(none)");
    const QString otherBefore = ini.readString(otherSection, otherKey, none);

    ini.writeString(section, key, value);
    const QByteArray after = fileBytes(fileName);
    FUZZ_CHECK(ini.readString(section, key, none) == readBack(value));
    FUZZ_CHECK(after.contains((key + u'=' + value).toUtf8()));
    FUZZ_CHECK(changesOneLineAtMost(before, after));
    const bool sameKey
        = otherSection.compare(section, Qt::CaseInsensitive) == 0 && otherKey.compare(key, Qt::CaseInsensitive) == 0;
    if (!sameKey)
        FUZZ_CHECK(ini.readString(otherSection, otherKey, none) == otherBefore);

    // A second write of the same value changes nothing.
    ini.writeString(section, key, value);
    FUZZ_CHECK(fileBytes(fileName) == after);
    return 0;
}
