/*
 * Parses HTML with Gumbo and walks the tree once in document order, gathering the links, the
 * robots directives and the canonical address. readHtml() does this work: parsedLength() first
 * limits how much text reaches the parser, then each link's address is cleaned by addressText()
 * and resolved against the base in force. The tree walks keep their own stack instead of
 * recursing, so that a deeply nested page cannot exhaust the call stack. htmlAsUtf8() stands apart
 * and turns a document's bytes into the UTF-8 that readHtml() expects.
 */
#include "crawl/htmllinks.h"

#include "base/windows1251.h"

#include <QRegularExpression>
#include <algorithm>
#include <gumbo.h>
#include <memory>
#include <vector>

namespace Crawl {

namespace {

// Null when the element lacks the attribute. The text belongs to the parse tree and is gone once
// the output is destroyed.
const char *attribute(const GumboElement &element, const char *name)
{
    const GumboAttribute *found = gumbo_get_attribute(&element.attributes, name);
    return found ? found->value : nullptr;
}

// The address text as the URL parser takes it: ASCII white space trimmed, tabs and line breaks
// inside dropped.
QString addressText(const char *value)
{
    QString text = QString::fromUtf8(value).trimmed();
    text.remove(u'\t');
    text.remove(u'\n');
    text.remove(u'\r');
    return text;
}

// The text under a node, and the alt of its images when it has no text of its own.
QString textUnder(const GumboNode *root)
{
    QString text, alt;
    std::vector<const GumboNode *> pending{root};
    while (!pending.empty()) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
            text += QString::fromUtf8(node->v.text.text);
        } else if (node->type == GUMBO_NODE_ELEMENT) {
            // The first image with an alt that is not empty supplies it; later ones are ignored.
            if (node->v.element.tag == GUMBO_TAG_IMG && alt.isEmpty()) {
                if (const char *value = attribute(node->v.element, "alt"))
                    alt = QString::fromUtf8(value);
            }
            const GumboVector &children = node->v.element.children;
            // Pushed from last to first, so that the first child is popped next and the text comes
            // out in document order. The test precedes the decrement, which keeps the unsigned
            // index from wrapping when there are no children.
            for (unsigned i = children.length; i-- > 0;)
                pending.push_back(static_cast<const GumboNode *>(children.data[i]));
        }
    }
    // White space alone counts as no text: a link holding a space and an image with the alt "Home"
    // gives "Home".
    return text.trimmed().isEmpty() ? alt : text;
}

// The attribute that holds an element's link. readHtml() stops at the first row with the element's
// tag, so a second row for the same tag would have no effect.
struct LinkTag
{
    GumboTag tag;
    const char *attribute;
    bool pageLink;
};

constexpr LinkTag LinkTags[] = {
    {GUMBO_TAG_A, "href", true},      {GUMBO_TAG_AREA, "href", true},  {GUMBO_TAG_IFRAME, "src", true},
    {GUMBO_TAG_FRAME, "src", true},   {GUMBO_TAG_LINK, "href", false}, {GUMBO_TAG_IMG, "src", false},
    {GUMBO_TAG_SCRIPT, "src", false},
};

// The parser's time grows with the square of the nesting depth: 100,000 unclosed elements take it
// half a minute. Pages are parsed up to the point where roughly this many elements are open, as
// counted by their tags; real pages stay far below it.
constexpr int MaxNesting = 4000;

// These have no closing tag; counted as open, they would add a level each that nothing takes away,
// and a long page full of images would reach the limit.
bool isVoidElement(QByteArrayView name)
{
    static const QByteArrayView voidElements[] = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                                  "input", "link", "meta", "param", "source", "track", "wbr"};
    return std::any_of(std::begin(voidElements), std::end(voidElements),
                       [&](QByteArrayView element) { return name.compare(element, Qt::CaseInsensitive) == 0; });
}

// Estimates the depth from the tags alone in one pass: an opening tag adds a level, a closing tag
// of whatever name takes one away. The result is the offset of the tag that would be the 4001st
// open, so the cut falls just before a "<", or the full size when the limit is not passed.
qsizetype parsedLength(QByteArrayView html)
{
    int depth = 0;
    for (qsizetype i = 0; i + 1 < html.size(); ++i) {
        if (html[i] != '<')
            continue;
        if (html[i + 1] == '/') {
            // Stray closing tags must not push the depth below zero, or they would hide real
            // nesting further on.
            depth = std::max(0, depth - 1);
            continue;
        }
        qsizetype end = i + 1;
        while (end < html.size()
               && ((html[end] >= 'a' && html[end] <= 'z') || (html[end] >= 'A' && html[end] <= 'Z')
                   || (html[end] >= '0' && html[end] <= '9')))
            ++end;
        // A "<" without a letter or digit after it, as in "a < b" or "<!--", opens nothing.
        if (end == i + 1 || isVoidElement(html.sliced(i + 1, end - i - 1)))
            continue;
        if (++depth > MaxNesting)
            return i;
    }
    return html.size();
}

} // namespace

// Compares whole words and exact case: "nofollow noopener" names nofollow, "nofollowed" does not.
bool relNames(const QString &rel, QStringView word)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return rel.split(space).contains(word);
}

namespace {

// The options tell Gumbo how to free the tree. readHtml() changes only the error limit in its
// copy, so the defaults fit here.
struct OutputDeleter
{
    void operator()(GumboOutput *output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

} // namespace

HtmlPage readHtml(QByteArrayView utf8, const QUrl &page)
{
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0; // a broken page would otherwise gather an error per fault
    const std::unique_ptr<GumboOutput, OutputDeleter> output(
        gumbo_parse_with_options(&options, utf8.data(), size_t(parsedLength(utf8))));

    QUrl base = page;
    bool baseSeen = false;
    HtmlPage result;
    QList<FoundLink> &links = result.links;
    std::vector<const GumboNode *> pending{output->root};
    while (!pending.empty()) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT)
            continue; // a template's content is not part of the document
        const GumboElement &element = node->v.element;
        if (element.tag == GUMBO_TAG_BASE && !baseSeen) {
            if (const char *href = attribute(element, "href")) {
                // The base may itself be relative: "sub/" on the page /a/x.html makes /a/sub/. One
                // without an href is passed over, and a later one can still set the base.
                base = page.resolved(QUrl(addressText(href)));
                baseSeen = true;
            }
        } else if (element.tag == GUMBO_TAG_META) {
            const char *name = attribute(element, "name");
            const char *content = attribute(element, "content");
            if (name && content && QByteArrayView(name).trimmed().compare("robots", Qt::CaseInsensitive) == 0) {
                if (!result.metaRobots.isEmpty())
                    result.metaRobots += QStringLiteral(", ");
                result.metaRobots += QString::fromUtf8(content).trimmed();
            }
        }
        for (const LinkTag &linkTag : LinkTags) {
            if (element.tag != linkTag.tag)
                continue;
            const char *value = attribute(element, linkTag.attribute);
            // An <a> without an href, for example, is no link.
            if (!value)
                break;
            FoundLink link;
            link.address = base.resolved(QUrl(addressText(value)));
            link.pageLink = linkTag.pageLink;
            link.isAnchor = element.tag == GUMBO_TAG_A || element.tag == GUMBO_TAG_AREA;
            // A missing rel arrives as null, which fromUtf8() turns into an empty string. The
            // lower case is needed because relNames() compares exactly.
            link.rel = QString::fromUtf8(attribute(element, "rel")).toLower();
            link.nofollow = relNames(link.rel, u"nofollow");
            if (element.tag == GUMBO_TAG_LINK && result.canonical.isEmpty() && relNames(link.rel, u"canonical"))
                result.canonical = link.address;
            // An <area> can have no content, so its text comes from its own alt.
            if (element.tag == GUMBO_TAG_A || element.tag == GUMBO_TAG_AREA)
                link.anchor
                    = element.tag == GUMBO_TAG_A ? textUnder(node) : QString::fromUtf8(attribute(element, "alt"));
            links << link;
            break;
        }
        // In reverse, so that the stack yields the children in document order, on which the first
        // base and the first canonical depend.
        for (unsigned i = element.children.length; i-- > 0;)
            pending.push_back(static_cast<const GumboNode *>(element.children.data[i]));
    }
    return result;
}

QList<FoundLink> htmlLinks(QByteArrayView utf8, const QUrl &page)
{
    return readHtml(utf8, page).links;
}

QByteArray htmlAsUtf8(const QByteArray &bytes, QByteArrayView contentType)
{
    // The quote is optional, so that one pattern fits a header's charset=utf-8, a <meta
    // charset="utf-8"> and the charset inside a meta's content value.
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch match = charset.match(QString::fromLatin1(contentType));
    // Latin-1 gives one character for each byte and cannot fail, so the ASCII name can be found
    // before the real encoding is known.
    if (!match.hasMatch())
        match = charset.match(QString::fromLatin1(bytes.first(std::min<qsizetype>(bytes.size(), 1024))));
    // Empty when neither place names a charset; the bytes then pass through unchanged.
    const QString name = match.captured(1).toLower();
    if (name == u"windows-1251" || name == u"cp1251" || name == u"x-cp1251")
        return fromWindows1251(bytes).toUtf8();
    if (name == u"iso-8859-1" || name == u"latin1" || name == u"us-ascii")
        return QString::fromLatin1(bytes).toUtf8();
    return bytes;
}

} // namespace Crawl
