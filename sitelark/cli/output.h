#pragma once

#include "cli/interruption.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

// What the program writes: results on standard output, one a line in UTF-8; messages on
// standard error.
namespace Cli::Output {

// Writes the bytes whole: Ctrl+C waits until they are out.
void write(QByteArrayView bytes);
// Each text and a line feed, in UTF-8.
void writeLines(const QStringList &lines);

// Lines written as they come, gathered into large pieces; Ctrl+C waits from the first to the
// last, which the writer's end sends out.
class LineWriter
{
public:
    LineWriter();
    ~LineWriter();
    LineWriter(const LineWriter &) = delete;
    LineWriter &operator=(const LineWriter &) = delete;

    void add(QStringView line);

private:
    void send();

    Interruption::Shield m_shield;
    QStringEncoder m_encoder;
    QByteArray m_piece;
};

// "sitelark-cli: " and the text, on a line of standard error.
void error(const QString &text);

} // namespace Cli::Output
