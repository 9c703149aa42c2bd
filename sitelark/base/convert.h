#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

// Text-to-number and date conversions with the rules of the settings file.

// Decimal with optional sign, or hexadecimal after "$", "0x" or "0X" (up to 32 bits, wrapping to
// negative). Leading blanks are skipped; anything else makes the text not an integer.
std::optional<int> parseInteger(QStringView text);

// The locale's short date format with a two-digit year widened to four digits.
QString shortDateFormat(const QLocale &locale = QLocale());
QString dateToString(QDate date, const QLocale &locale = QLocale());
// An invalid date when the text cannot be read in the locale's format.
QDate stringToDate(const QString &text, const QLocale &locale = QLocale());
