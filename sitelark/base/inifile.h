#pragma once

#include "base/colors.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// A settings file with private-profile semantics: every access reads the file anew, section and
// key names compare without letter case, the first of duplicated sections or keys counts, a
// write keeps every other line byte for byte and replaces the file atomically. Writes take a lock
// file ("<name>.lock") around their read and write, so that writers in several processes lose
// nothing. Only a regular file is used: anything else (a FIFO, a device) reads as missing and
// cannot be written.
class IniFile
{
public:
    static constexpr int MaxValueLength = 2047;
    // How long a write waits for another process's write to end.
    static constexpr int LockTimeoutMs = 10000;
    // A lock file this old is taken for the leftover of a writer that died (a write takes less).
    static constexpr int LockStaleMs = 2000;

    explicit IniFile(QString fileName);
    const QString &fileName() const { return m_fileName; }

    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    QDate readDate(const QString &section, const QString &key, QDate defaultValue) const;
    // Throws Error when the stored text is neither a colour name nor a number.
    ColorValue readColor(const QString &section, const QString &key, ColorValue defaultValue) const;

    // Each write throws Error("Unable to write to <full path>") when the file cannot be written.
    // Line breaks in a value are written as spaces.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void writeDate(const QString &section, const QString &key, QDate value);
    void writeColor(const QString &section, const QString &key, ColorValue value);

private:
    QString m_fileName;
};
