// The update answer and the release versions of the updater. The answer follows its rules in
// their order and names a manual page only when it is an absolute http(s) address. Version order
// is a strict order (irreflexive, asymmetric, transitive) that ignores leading zeros and
// missing zero parts.
#include "fuzzcheck.h"
#include "releaseversion.h"
#include "updateanswer.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

QString consumeText(FuzzedDataProvider &provider)
{
    const std::string bytes = provider.ConsumeRandomLengthString(64);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

void checkAnswer(const QString &body)
{
    const QString line = firstLine(body);
    FUZZ_CHECK(body.startsWith(line) && !line.contains(u'\r') && !line.contains(u'\n'));
    FUZZ_CHECK(line.size() == body.size() || body[line.size()] == u'\r' || body[line.size()] == u'\n');

    const UpdateAnswer answer = readUpdateAnswer(line);
    if (line.contains(QLatin1String("NoNewVersion!")))
        FUZZ_CHECK(answer.kind == UpdateKind::NoUpdate);
    else if (line.contains(QLatin1String("<br>1")))
        FUZZ_CHECK(answer.kind == UpdateKind::Automatic);
    else // manual when a page is named, otherwise a failed check
        FUZZ_CHECK(answer.kind == (answer.page.isValid() ? UpdateKind::Manual : UpdateKind::NoUpdate));
    if (!answer.page.isEmpty()) {
        FUZZ_CHECK(answer.kind == UpdateKind::Manual);
        FUZZ_CHECK(answer.page.isValid() && !answer.page.isRelative() && !answer.page.host().isEmpty());
        FUZZ_CHECK(answer.page.scheme() == u"http" || answer.page.scheme() == u"https");
    }
}

void checkVersions(const QString &a, const QString &b, const QString &c)
{
    using ReleaseVersion::isNewer;
    FUZZ_CHECK(!isNewer(a, a));
    FUZZ_CHECK(!(isNewer(a, b) && isNewer(b, a)));
    if (isNewer(a, b) && isNewer(b, c))
        FUZZ_CHECK(isNewer(a, c));
    // A valid version (one that some version is newer than) equals itself with a zero part added
    // or a leading zero put in.
    if (isNewer(a + QStringLiteral(".1"), a)) {
        FUZZ_CHECK(!isNewer(a + QStringLiteral(".0"), a) && !isNewer(a, a + QStringLiteral(".0")));
        FUZZ_CHECK(!isNewer(u'0' + a, a) && !isNewer(a, u'0' + a));
        FUZZ_CHECK(isNewer(QStringLiteral("1") + a, a));
    }

    // The version field is found among other fields of a trusted comment, separated by tabs or spaces.
    const auto oneField = [](const QString &text) { return !text.contains(u'\t') && !text.contains(u' '); };
    if (oneField(a) && oneField(b) && !b.startsWith(QLatin1String("version:"))) {
        FUZZ_CHECK(ReleaseVersion::fromComment(b + QStringLiteral("\tversion:") + a + QStringLiteral("\tfile:x")) == a);
        FUZZ_CHECK(ReleaseVersion::fromComment(b + QStringLiteral(" version:") + a + QStringLiteral(" file:x")) == a);
    }
    const QString found = ReleaseVersion::fromComment(c);
    FUZZ_CHECK(found.isEmpty() || c.contains(QStringLiteral("version:") + found));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    const QString a = consumeText(provider);
    const QString b = consumeText(provider);
    const QString c = consumeText(provider);
    checkVersions(a, b, c);
    const std::string body = provider.ConsumeRemainingBytesAsString();
    checkAnswer(QString::fromUtf8(body.data(), qsizetype(body.size())));
    return 0;
}
