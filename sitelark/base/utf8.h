#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// The text of UTF-8 bytes, or nothing when they are not valid UTF-8 (as Qt's stateless decoder
// judges them; a byte-order mark is kept as a character). Runs of ASCII and the two-byte
// characters of Cyrillic, Greek and the other European scripts are decoded here, several times
// quicker than by Qt's decoder, which takes over at the first longer or invalid sequence.
std::optional<QString> decodeUtf8(QByteArrayView bytes);
