#include "thematic/resultlinks.h"

#include "base/site.h"

#include <QHash>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <bit>
#include <deque>
#include <unordered_map>
#include <vector>

namespace ResultLinks {

namespace {

// Every site key of the list at once (Aho-Corasick), so that the entries containing a key are
// found in one pass over the list instead of one pass per key.
class KeyMatcher
{
public:
    KeyMatcher() : m_nodes(1) { }

    void add(QStringView key, int id)
    {
        int node = 0;
        for (const QChar c : key) {
            int next = child(node, c.unicode());
            if (next < 0) {
                next = int(m_nodes.size());
                m_nodes.emplace_back();
                m_edges.emplace(edge(node, c.unicode()), next);
                m_nodes[size_t(node)].children.push_back({c.unicode(), next});
            }
            node = next;
        }
        m_nodes[size_t(node)].key = id;
    }

    void build()
    {
        std::deque<int> queue;
        for (const auto &[c, next] : m_nodes[0].children)
            queue.push_back(next);
        while (!queue.empty()) {
            const int node = queue.front();
            queue.pop_front();
            for (const auto &[c, next] : m_nodes[size_t(node)].children) {
                int fail = m_nodes[size_t(node)].fail;
                while (fail > 0 && child(fail, c) < 0)
                    fail = m_nodes[size_t(fail)].fail;
                const int target = child(fail, c);
                Node &n = m_nodes[size_t(next)];
                n.fail = target >= 0 ? target : 0;
                const Node &f = m_nodes[size_t(n.fail)];
                n.output = f.key >= 0 ? n.fail : f.output;
                queue.push_back(next);
            }
        }
    }

    // Calls found(id) for every occurrence of a key in the text.
    template <class Found> void match(QStringView text, Found found) const
    {
        int node = 0;
        for (const QChar c : text) {
            while (node > 0 && child(node, c.unicode()) < 0)
                node = m_nodes[size_t(node)].fail;
            node = std::max(child(node, c.unicode()), 0);
            for (int o = m_nodes[size_t(node)].key >= 0 ? node : m_nodes[size_t(node)].output; o >= 0;
                 o = m_nodes[size_t(o)].output)
                found(m_nodes[size_t(o)].key);
        }
    }

private:
    struct Node
    {
        int fail = 0;
        int key = -1;    // the key that ends here
        int output = -1; // the nearest node on the fail chain where a key ends
        std::vector<std::pair<char16_t, int>> children;
    };

    static quint64 edge(int node, char16_t c) { return quint64(node) << 16 | c; }
    int child(int node, char16_t c) const
    {
        const auto found = m_edges.find(edge(node, c));
        return found == m_edges.end() ? -1 : found->second;
    }

    std::vector<Node> m_nodes;
    std::unordered_map<quint64, int> m_edges;
};

// The entries still in the list, by position (a Fenwick tree over "still there").
class Remaining
{
public:
    explicit Remaining(int n) : m_tree(size_t(n) + 1, 0), m_there(size_t(n), true), m_count(n)
    {
        for (int i = 1; i <= n; ++i) {
            m_tree[size_t(i)] += 1;
            if (const int parent = i + (i & -i); parent <= n)
                m_tree[size_t(parent)] += m_tree[size_t(i)];
        }
    }
    int count() const { return m_count; }
    bool there(int entry) const { return m_there[size_t(entry)]; }
    void remove(int entry)
    {
        m_there[size_t(entry)] = false;
        --m_count;
        for (size_t i = size_t(entry) + 1; i < m_tree.size(); i += i & (~i + 1))
            m_tree[i] -= 1;
    }
    // The entry now at the position (counted from 0); the position must be below count().
    int at(int position) const
    {
        size_t index = 0;
        int rest = position + 1;
        for (size_t step = std::bit_floor(m_tree.size() - 1); step > 0; step >>= 1) {
            if (index + step < m_tree.size() && m_tree[index + step] < rest) {
                index += step;
                rest -= m_tree[index];
            }
        }
        return int(index);
    }

private:
    std::vector<int> m_tree;
    std::vector<bool> m_there;
    int m_count;
};

} // namespace

LinkFilter::LinkFilter(const QString &makerHost)
    : m_texts{QStringLiteral("yandex."), QStringLiteral(".ya."), QStringLiteral("google."), QStringLiteral("bing.")}
{
    // An empty text is contained in every address.
    if (!makerHost.isEmpty())
        m_texts.append(makerHost);
}

bool LinkFilter::passes(QStringView address) const
{
    for (const QString &text : m_texts) {
        if (address.contains(text))
            return false;
    }
    return true;
}

QString makerHost()
{
    const QString site = Site::siteUrl();
    return site.isEmpty() ? QString() : QUrl::fromUserInput(site).host();
}

void removeRepeats(QStringList &list)
{
    QSet<QString> seen;
    seen.reserve(list.size());
    QStringList kept;
    kept.reserve(list.size());
    for (const QString &entry : std::as_const(list)) {
        const qsizetype before = seen.size();
        seen.insert(entry.toCaseFolded());
        if (seen.size() != before)
            kept.append(entry);
    }
    list = std::move(kept);
}

QStringView siteKey(QStringView entry)
{
    if (entry.size() <= 7)
        return {};
    const QStringView rest = entry.mid(7);
    const qsizetype slash = rest.indexOf(u'/');
    return slash < 0 ? rest : rest.left(slash);
}

// The steps keep the order of the position-by-position loop, so the result is that loop's: the
// entries each key deletes are found beforehand, and the entry at a position is looked up in the
// tree of remaining entries.
void DelDupLinks(QStringList &list)
{
    const int n = int(list.size());
    QHash<QStringView, int> keyIds;
    std::vector<int> keyOf(size_t(n), -1);
    KeyMatcher matcher;
    for (int i = 0; i < n; ++i) {
        const QStringView key = siteKey(list.at(i));
        if (key.isEmpty())
            continue;
        auto id = keyIds.constFind(key);
        if (id == keyIds.constEnd()) {
            id = keyIds.insert(key, int(keyIds.size()));
            matcher.add(key, id.value());
        }
        keyOf[size_t(i)] = id.value();
    }
    if (keyIds.isEmpty())
        return;
    matcher.build();

    std::vector<std::vector<int>> containing(size_t(keyIds.size()));
    for (int entry = 0; entry < n; ++entry) {
        matcher.match(list.at(entry), [&](int id) {
            std::vector<int> &entries = containing[size_t(id)];
            if (entries.empty() || entries.back() != entry)
                entries.push_back(entry);
        });
    }

    Remaining remaining(n);
    for (int position = 0; position < n && position < remaining.count(); ++position) {
        const int entry = remaining.at(position);
        const int id = keyOf[size_t(entry)];
        if (id < 0)
            continue;
        for (const int other : containing[size_t(id)]) {
            if (other != entry && remaining.there(other))
                remaining.remove(other);
        }
    }

    QStringList kept;
    kept.reserve(remaining.count());
    for (int i = 0; i < n; ++i) {
        if (remaining.there(i))
            kept.append(list.at(i));
    }
    list = std::move(kept);
}

QString resultPageAddress(const QString &base, int page)
{
    return base + QStringLiteral("&p=") + QString::number(page);
}

} // namespace ResultLinks
