/*
 * Gives the fuzz targets a check that logs the failed condition with its place and then aborts,
 * whatever the build type, and a way to hand the fuzzer's raw bytes to Qt code.
 */
#pragma once

#include <QByteArray>
#include <QDebug>
#include <cstdint>
#include <cstdlib>

// An invariant that does not hold is a finding: the fuzzer stops and keeps the input that broke it.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            qCritical("Invariant broken at %s:%d: %s", __FILE__, __LINE__, #condition);                                \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    // The explicit length keeps zero bytes inside the input, and the constructor copies, so the
    // result doesn't depend on the fuzzer's buffer.
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}
