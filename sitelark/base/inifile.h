#pragma once

#include "base/colors.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// A settings file with private-profile semantics: every access reads the file anew, section and
// key names compare without letter case, the first of duplicated sections or keys counts, a
// write keeps every other line byte for byte and replaces the file atomically.
class IniFile
{
public:
    static constexpr int MaxValueLength = 2047;

    explicit IniFile(QString fileName);
    const QString &fileName() const { return m_fileName; }

    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    QDate readDate(const QString &section, const QString &key, QDate defaultValue) const;
    // Throws Error when the stored text is neither a colour name nor a number.
    ColorValue readColor(const QString &section, const QString &key, ColorValue defaultValue) const;

    // Each write throws Error("Unable to write to <full path>") when the file cannot be written.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void writeDate(const QString &section, const QString &key, QDate value);
    void writeColor(const QString &section, const QString &key, ColorValue value);

private:
    QString m_fileName;
};
