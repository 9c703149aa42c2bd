/*
 * Fills, grows and shrinks a vector that takes its memory from LargeBufferAllocator, at sizes on
 * both sides of the allocator's limit, and checks that the numbers survive each move.
 */
#include "base/largepages.h"

#include <QTest>
#include <cstdint>
#include <numeric>
#include <vector>

class TestLargePages : public QObject
{
    Q_OBJECT

private slots:
    void buffers_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("small, from the heap") << qsizetype(1000);
        QTest::newRow("just under a megabyte") << qsizetype(LargeBufferSize - 1);
        QTest::newRow("a megabyte") << qsizetype(LargeBufferSize);
        QTest::newRow("a large page and a bit") << qsizetype((2 << 20) + 3);
        QTest::newRow("several megabytes") << qsizetype(7 << 20);
    }
    // Filled to the last byte, grown and shrunk: the contents stay, and a buffer of a megabyte or
    // more starts at a large page.
    void buffers()
    {
        QFETCH(qsizetype, size);
        // Rounded up to whole elements: 1000 bytes become 251 numbers, or 1004 bytes.
        std::vector<quint32, LargeBufferAllocator<quint32>> buffer(size_t(size) / 4 + 1);
        std::iota(buffer.begin(), buffer.end(), 0u);
#if defined(Q_OS_LINUX)
        // Alignment to 2 MiB is checked on Linux only, and only from the limit upwards.
        if (buffer.size() * 4 >= LargeBufferSize)
            QCOMPARE(reinterpret_cast<std::uintptr_t>(buffer.data()) % (2 << 20), 0u);
#endif
        const size_t first = buffer.size();
        // More than double, so the contents normally move to a new buffer: 251 numbers become 507.
        buffer.resize(first * 2 + 5);
        buffer.back() = 7;
        for (size_t i = 0; i < first; ++i)
            QCOMPARE(buffer[i], quint32(i));
        buffer.resize(first / 3);
        buffer.shrink_to_fit();
        // Each number equals its index, so of 83 left the last is 82.
        QCOMPARE(buffer.back(), quint32(first / 3 - 1));
    }
};

QTEST_APPLESS_MAIN(TestLargePages)
#include "tst_largepages.moc"
