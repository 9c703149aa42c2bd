/*
 * Reads fields from a signature's comment and orders dotted versions. isNewer has parts() split
 * and normalise both versions, then compares them from the left until two parts differ. Numbers
 * stay text throughout, so a long one cannot overflow.
 */
#include "releaseversion.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace ReleaseVersion {

QString commentField(const QString &trustedComment, QLatin1StringView name)
{
    static const QRegularExpression separators(QStringLiteral("[\t ]+"));
    const QStringList fields = trustedComment.split(separators, Qt::SkipEmptyParts);
    for (const QString &field : fields) {
        // The colon must follow the name at once, so "versions:1" does not match "version". The
        // size test keeps at() in range, and the first matching field wins.
        if (field.size() > name.size() && field.startsWith(name) && field.at(name.size()) == u':')
            return field.mid(name.size() + 1);
    }
    return {};
}

namespace {
// The parts without leading zeros; nothing when a part is empty or not all ASCII digits.
std::optional<QStringList> parts(const QString &version)
{
    QStringList result = version.split(u'.');
    for (QString &part : result) {
        if (part.isEmpty() || !std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        // One digit is kept, so "00" becomes "0" and not an empty part.
        while (part.size() > 1 && part.startsWith(u'0'))
            part.remove(0, 1);
    }
    return result;
}

// Numbers of any length, compared as digit strings without leading zeros.
int compareNumbers(const QString &a, const QString &b)
{
    // Without leading zeros the longer number is the larger: "10" beats "9", though it sorts first
    // as text.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}
} // namespace

bool isNewer(const QString &candidate, const QString &running)
{
    const std::optional<QStringList> a = parts(candidate);
    const std::optional<QStringList> b = parts(running);
    if (!a || !b)
        return false;
    const qsizetype count = std::max(a->size(), b->size());
    for (qsizetype i = 0; i < count; ++i) {
        // 121 against 121.0 is equal, so not newer; 121.0.1 against 121 wins on its third part, 1
        // against 0.
        const int order = compareNumbers(a->value(i, QStringLiteral("0")), b->value(i, QStringLiteral("0")));
        if (order != 0)
            return order > 0;
    }
    return false;
}

} // namespace ReleaseVersion
