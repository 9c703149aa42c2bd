#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <vector>

// Texts ordered as the locale's collator orders them without regard to letter case. Texts of
// printable ASCII (nearly every address) compare through a rank per character taken from the
// collator itself; the collator is asked only for other texts, or for every text in a locale where
// characters do not sort one by one (contractions such as "ch"). The ranks of a locale are worked
// out once and shared by every order in it.
class CollatedOrder
{
public:
    explicit CollatedOrder(const QLocale &locale);

    void reserve(qsizetype texts);
    // Adds a text, which must outlive the order; returns its index for compare().
    qsizetype add(const QString &text);
    // Negative, zero or positive as text a sorts before, with or after text b.
    int compare(qsizetype a, qsizetype b) const;
    // The indexes of the texts in ascending order; texts that compare equal keep the order in
    // which they were added.
    std::vector<qsizetype> sorted() const;

private:
    // The same for texts that share their first sharedPrefix characters.
    int compare(qsizetype a, qsizetype b, qsizetype sharedPrefix) const;

    struct Collation;
    std::shared_ptr<const Collation> m_collation;
    std::vector<QStringView> m_texts;
    std::vector<char> m_ranked; // printable ASCII, compared through the ranks
    qsizetype m_shared = 0;     // how many characters every text starts with alike
};
