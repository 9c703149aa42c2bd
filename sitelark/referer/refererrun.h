#pragma once

#include "base/largepages.h"
#include "referer/keywordtext.h"
#include "referer/refererengines.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <vector>

// One referer generator run on given inputs: no window involved.
namespace Referer {

// Addresses longer than this are dropped by the length filter.
constexpr qsizetype MaxAddressLength = 250;

// The most keyword lines of one run: the run log takes eight lines a keyword, and more would not
// fit in memory and seconds.
inline constexpr qsizetype MaxRunLines = 200000;

// The keyword lines of a run, their keywords encoded once for all its engines into one buffer.
class KeywordList
{
public:
    explicit KeywordList(KeywordText lines);
    explicit KeywordList(const QStringList &lines);
    KeywordList(const KeywordList &) = delete;
    KeywordList &operator=(const KeywordList &) = delete;

    qsizetype size() const { return m_lines.size(); }
    QStringView text(qsizetype i) const { return m_lines.line(i); }
    KeywordLine line(qsizetype i) const
    {
        const Parts &parts = m_parts[size_t(i)];
        const QStringView whole = text(i);
        KeywordLine line;
        line.keyword = whole.first(parts.keywordSize);
        line.hasPage = parts.hasPage;
        if (parts.hasPage)
            line.pageText = whole.sliced(parts.keywordSize + 1);
        line.pageValid = parts.pageValid;
        line.page = parts.page;
        return line;
    }
    QByteArrayView encodedKeyword(qsizetype i) const
    {
        const qsizetype start = i == 0 ? 0 : m_parts[size_t(i - 1)].encodedEnd;
        return QByteArrayView(m_encoded.data() + start, m_parts[size_t(i)].encodedEnd - start);
    }
    qsizetype keywordSize() const { return m_keywordSize; }

private:
    // A line split once for every engine: what splitKeywordLine found, without the views.
    struct Parts
    {
        qsizetype encodedEnd; // where its keyword ends in m_encoded
        qsizetype keywordSize;
        int page;
        bool hasPage;
        bool pageValid;
    };

    KeywordText m_lines;
    std::vector<char, LargeBufferAllocator<char>> m_encoded; // every encoded keyword, one after another
    std::vector<Parts, LargeBufferAllocator<Parts>> m_parts;
    qsizetype m_keywordSize = 0; // of all keywords as written
};

struct RunOptions
{
    Zones zones;
    bool lengthFilter = false; // drop addresses longer than MaxAddressLength
    bool withoutHttp = false;  // save the addresses without their leading "http://"
    QString folder;
    QLocale locale; // date and time formats of the log and the file name
};

// Removes, in place, a leading "http://" from each address of a list of CR LF-ended lines.
void SaveRefWithOutHttp(QByteArray &MemoToSave);
// The same on the bytes at data; returns their new size.
qsizetype SaveRefWithOutHttp(char *data, qsizetype size);

// The locale's long time format without its time-zone part.
QString longTimeFormat(const QLocale &locale);
// The file name's time stamp, "[" time "_" date "]", holding only characters a file name can hold.
QString GetDateSaveFile(const QDateTime &time, const QLocale &locale);
// "[" date " " time "] ", the start of a run-log line.
QString logStamp(const QDateTime &time, const QLocale &locale);

// Runs in the same second in one folder: the names tried before giving up.
inline constexpr int MaxSameNames = 100;
// Moves the file to base + ".txt" or, when a file of that name exists (a run in the same second),
// to base + " (2).txt", " (3).txt"… up to MaxSameNames: an existing file is never replaced.
// Returns the new path; throws Error naming it when the file cannot be moved.
QString moveToFreeName(const QString &file, const QString &base);

// Runs one engine: appends a log line for every keyword line to log, then writes the engine's file
// (CR LF lines) into the folder, under a free name, and returns its path. Throws Error, with the lines logged so far
// kept, at a page part that is not a whole number or when the file cannot be written.
QString GenRefs(Engine engine, const KeywordList &keywords, const RunOptions &options, QString &log);
// The same without a log when log is null.
QString GenRefs(Engine engine, const KeywordList &keywords, const RunOptions &options, QString *log);

} // namespace Referer
