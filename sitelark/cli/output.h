#pragma once

#include "cli/interruption.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

// What the program writes: results on standard output, one a line in UTF-8; messages on
// standard error. A write to standard output that fails throws Error naming the reason (a full
// disk, a closed output); a reader that has gone (a broken pipe) ends the program quietly, by
// SIGPIPE, as command-line tools end.
namespace Cli::Output {

// Writes the bytes whole: Ctrl+C waits until they are out.
void write(QByteArrayView bytes);
// Each text and a line feed, in UTF-8.
void writeLines(const QStringList &lines);

// Lines written as they come, gathered into large pieces; Ctrl+C waits from the first to the
// last, which finish() sends out.
class LineWriter
{
public:
    LineWriter();
    ~LineWriter();
    LineWriter(const LineWriter &) = delete;
    LineWriter &operator=(const LineWriter &) = delete;

    void add(QStringView line);
    // Sends what is gathered; the writer takes no more lines.
    void finish();

private:
    void send();

    Interruption::Shield m_shield;
    QStringEncoder m_encoder;
    QByteArray m_piece;
};

// "sitelark-cli: " and the text, on a line of standard error.
void error(const QString &text);

// Makes sure that standard output is open, so that a closed one makes the writes fail instead of
// going into a file the program opens later. At the start.
void guardStandardOutput();
// Flushes and closes standard output at the end; returns status, or Failed with a message when
// the output could not be written.
int close(int status);

} // namespace Cli::Output
