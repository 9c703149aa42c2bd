#pragma once

#include <QByteArray>
#include <QCollator>
#include <QList>
#include <QLocale>
#include <QString>
#include <array>
#include <vector>

// Texts prepared to be ordered as the locale's collator orders them without regard to letter
// case. Texts of printable ASCII (nearly every address) compare through a rank per character
// taken from the collator itself; the collator is asked only for other texts, or for every text
// in a locale where characters do not sort one by one (contractions such as "ch").
class CollatedOrder
{
public:
    explicit CollatedOrder(const QLocale &locale);

    void reserve(qsizetype texts, qsizetype characters);
    // Adds a text; returns its index for compare().
    qsizetype add(const QString &text);
    // Negative, zero or positive as text a sorts before, with or after text b.
    int compare(qsizetype a, qsizetype b) const;

private:
    struct Entry
    {
        QString text;
        qsizetype offset = 0;  // of its ranks in m_ranks
        qsizetype length = -1; // -1: the text goes to the collator
    };

    // Appends the ranks of a text of printable ASCII to m_ranks; false for any other text.
    bool appendRanks(const QString &text);
    int compareRanks(const Entry &a, const Entry &b) const;

    QCollator m_collator;
    std::array<quint8, 128> m_rank{};
    bool m_ranksHold = false;
    std::vector<Entry> m_entries;
    QByteArray m_ranks;
};
