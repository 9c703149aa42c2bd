#pragma once

#include <QByteArray>
#include <QStringView>

// Percent-encoding of byte strings for addresses. Pure functions, safe from any thread.

// Letters, digits and ". / : _" pass unchanged; with option 1 also "& = ?". A space becomes "+",
// every other byte "%" and two upper-case hexadecimal digits.
QByteArray UrlEncode(const QByteArray &Str, qint8 option);

// Reverses UrlEncode: "%XY" (either letter case) gives its byte, "+" a space. A "%" that is not
// followed by two hexadecimal digits is kept as it is, and reading goes on with the byte after it
// ("50%+off" gives "50% off"). Reading stops at a byte of value 0.
QByteArray UrlDecode(const QByteArray &Str);

// The same two, appending to a buffer the caller keeps. A buffer reused from call to call (cut back
// with truncate(0), which keeps its room) is written without fresh memory, which large inputs
// otherwise pay for on first touch.
void UrlEncodeAppend(const QByteArray &Str, qint8 option, QByteArray &out);
void UrlDecodeAppend(const QByteArray &Str, QByteArray &out);

// The same two on raw bytes, for callers that keep their own room: each writes at out and returns
// the end of what it wrote. Encoding needs room for 3 * size + 1 bytes (the last byte's copy runs
// one past), decoding for size bytes.
char *UrlEncodeTo(const char *in, qsizetype size, qint8 option, char *out);
char *UrlDecodeTo(const char *in, qsizetype size, char *out);
// Decoding that also tells whether what it wrote is surely well-formed UTF-8: true when every byte
// from 0x80 up came as two escapes of one well-formed two-byte character (false proves nothing).
char *UrlDecodeTo(const char *in, qsizetype size, char *out, bool &surelyUtf8);
// The same two on text of many lines, ended by LF or CR LF: each line feed stays as it is, and each
// CR is dropped (not one of an escape). Encoding is for a text whose every CR comes before a LF;
// decoding refuses, with null, a text where one does not or where a byte 0 would stop a line.
char *UrlEncodeLinesTo(const char *in, qsizetype size, qint8 option, char *out);
char *UrlDecodeLinesTo(const char *in, qsizetype size, char *out, bool &surelyUtf8);

// The UTF-8 form of the text encoded, as UrlEncodeTo(text.toUtf8()) gives it, without that form in
// between: needs room for 9 * size + 1 bytes.
char *UrlEncodeUtf16To(QStringView text, qint8 option, char *out);

// "%" and the byte's value as two upper-case hexadecimal digits.
QByteArray CharToHex(char c);
// The byte two hexadecimal digits stand for (either letter case), or 0 when they are not digits.
char HexToChar(char high, char low);
// The byte at pos, or 0 past the end.
char GetCh(const QByteArray &Str, qsizetype pos);
