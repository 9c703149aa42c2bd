/*
 * Turns a robots.txt answer into a list of rules and tests paths against it. Control runs from
 * fromAnswer, which picks a result by status, to parse, which collects rule groups line by line,
 * and later to allows, which weighs each kept rule against one path. Both rule patterns and tested
 * paths go through normalised, so matches can compare plain bytes. After parsing the rules are
 * only read, and an empty list allows every path.
 */
#include "crawl/robotsrules.h"

#include "base/urlcodec.h"

#include <algorithm>
#include <cctype>

namespace {

bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

bool isHexDigit(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// One spelling for equal paths: escapes of unreserved characters decoded, the others in upper
// case, bytes outside printable ASCII escaped.
QByteArray normalised(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The bounds test lets an escape end exactly at the last byte; a "%" without two hex
        // digits after it is copied as it stands. So "%7e" becomes "~", while "%2f" stays an
        // escape and never turns into a path separator.
        if (byte == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2])) {
            const char value = HexToChar(text[i + 1], text[i + 2]);
            if (isUnreserved(value))
                out += value;
            else
                out += CharToHex(value);
            i += 2;
        } else if (byte <= 0x20 || byte >= 0x7f) {
            out += CharToHex(char(byte));
        } else {
            out += char(byte);
        }
    }
    return out;
}

// The pattern matches the start of the path ("*" any run of characters), or all of it when it ends
// with "$". Greedy with one point to go back to: linear in practice, never exponential.
bool matches(QByteArrayView pattern, QByteArrayView path)
{
    const bool anchored = pattern.endsWith('$');
    if (anchored)
        pattern.chop(1);
    qsizetype p = 0, s = 0, starAt = -1, resumeAt = 0;
    while (true) {
        // Without "$" a used-up pattern is a prefix match and the rest of the path does not
        // matter.
        if (p == pattern.size() && (!anchored || s == path.size()))
            return true;
        // Tested before the literal comparison, so that a "*" in the pattern stays a wildcard even
        // where the path holds a "*" too. It first stands for nothing.
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = s;
        } else if (p < pattern.size() && s < path.size() && pattern[p] == path[s]) {
            ++p;
            ++s;
        } else if (starAt >= 0 && resumeAt < path.size()) {
            p = starAt + 1;
            s = ++resumeAt;
        } else {
            return false;
        }
    }
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    // Lines are split at LF alone, so the CR of a CR LF file is dropped here.
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.chop(1);
    return text;
}

// The product token at the start of a user-agent value ("Sitelark/1.0" gives "Sitelark").
QByteArrayView productTokenOf(QByteArrayView value)
{
    if (value.startsWith('*'))
        return value.first(1);
    // Digits end the token as well: "Bot2" gives "Bot".
    const auto end = std::find_if_not(value.begin(), value.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
    });
    return value.first(end - value.begin());
}

} // namespace

RobotsRules RobotsRules::disallowAll()
{
    // A pattern without "$" matches as a prefix, so "/" covers every path that starts with a
    // slash.
    RobotsRules rules;
    rules.m_rules << Rule{QByteArrayLiteral("/"), false};
    return rules;
}

RobotsRules RobotsRules::fromAnswer(int status, QByteArrayView body, QByteArrayView productToken)
{
    if (status >= 200 && status < 300)
        return parse(body, productToken);
    if (status >= 400 && status < 500)
        return {};
    return disallowAll();
}

RobotsRules RobotsRules::parse(QByteArrayView text, QByteArrayView productToken)
{
    text = text.first(std::min(text.size(), MaxFileSize));
    QList<Rule> own, anyone;
    bool ownFound = false, anyoneFound = false;
    // The group being read: which agents it names, and whether its rules have begun.
    bool forOwn = false, forAnyone = false, inRules = false;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        if (const qsizetype hash = line.indexOf('#'); hash >= 0)
            line = line.first(hash);
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = trimmed(line.first(colon)).toByteArray().toLower();
        const QByteArrayView value = trimmed(line.sliced(colon + 1));
        if (key == "user-agent") {
            // User-agent lines in a row name one group together; the first one after a rule opens
            // a new group.
            if (inRules) {
                forOwn = forAnyone = inRules = false;
            }
            const QByteArrayView token = productTokenOf(value);
            if (token == "*") {
                forAnyone = anyoneFound = true;
            } else if (!token.isEmpty() && token.compare(productToken, Qt::CaseInsensitive) == 0) {
                // Set even if the group turns out to hold no rules. Such a group still replaces
                // that of "*", and the crawler is then free to request everything.
                forOwn = ownFound = true;
            }
        } else if (key == "allow" || key == "disallow") {
            // Set before the empty value is skipped, so that a bare "Disallow:" also ends the list
            // of agents.
            inRules = true;
            if (value.isEmpty())
                continue; // an empty rule forbids nothing
            const Rule rule{normalised(value), key == "allow"};
            if (forOwn)
                own << rule;
            if (forAnyone)
                anyone << rule;
        }
    }
    RobotsRules rules;
    if (ownFound)
        rules.m_rules = std::move(own);
    else if (anyoneFound)
        rules.m_rules = std::move(anyone);
    return rules;
}

bool RobotsRules::allows(QByteArrayView pathAndQuery) const
{
    if (pathAndQuery == "/robots.txt")
        return true;
    const QByteArray path = normalised(pathAndQuery.isEmpty() ? QByteArrayView("/") : pathAndQuery);
    qsizetype longest = -1;
    bool allowed = true;
    for (const Rule &rule : m_rules) {
        const qsizetype length = rule.pattern.size();
        // The cheap length tests come before the matching. With "Disallow: /a" and "Allow: /a/b",
        // the path "/a/b/c" matches both, and the longer rule (4 bytes against 2) allows it. At
        // equal length only an allow rule can replace a disallow rule.
        if (length < longest || (length == longest && allowed) || !matches(rule.pattern, path))
            continue;
        longest = length;
        allowed = rule.allow;
    }
    return allowed;
}
