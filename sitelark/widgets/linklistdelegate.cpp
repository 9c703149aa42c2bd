#include "widgets/linklistdelegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <vector>

// Widths in 1/64 pixel, as text layout adds them up before rounding. A printable ASCII text's
// width is taken as the sum of its characters' widths and of the kerning between neighbours; each
// is measured once in the font, when first met, by laying out the character or the pair.
class TextWidths
{
public:
    explicit TextWidths(const QFont &font) : m_font(font), m_metrics(font)
    {
        m_first.fill(Unknown);
        m_step.fill(Unknown);
    }

    const QFont &font() const { return m_font; }

    // The estimate, or -1 when the text holds anything but printable ASCII.
    qint64 estimate(const QString &text)
    {
        const char16_t *c = reinterpret_cast<const char16_t *>(text.constData());
        const qsizetype n = text.size();
        if (n == 0)
            return 0;
        if (!printable(c[0]))
            return -1;
        qint64 sum = first(c[0]);
        for (qsizetype i = 1; i < n; ++i) {
            if (!printable(c[i]))
                return -1;
            sum += step(c[i - 1], c[i]);
        }
        return sum;
    }

    static int rounded(qint64 width64) { return int((width64 + 32) >> 6); }

private:
    static constexpr int TableSize = 128;
    static constexpr qint32 Unknown = std::numeric_limits<qint32>::min();

    static bool printable(char16_t c) { return c >= 0x20 && c < 0x7F; }
    qint32 measured(const QString &text) const { return qint32(qRound(m_metrics.horizontalAdvance(text) * 64)); }
    qint32 first(char16_t c)
    {
        qint32 &w = m_first[c];
        if (w == Unknown)
            w = measured(QString(QChar(c)));
        return w;
    }
    // What b adds after a: its own width and the kerning of the pair.
    qint32 step(char16_t a, char16_t b)
    {
        qint32 &w = m_step[a * TableSize + b];
        if (w == Unknown) {
            const QChar pair[2] = {QChar(a), QChar(b)};
            w = measured(QString(pair, 2)) - first(a);
        }
        return w;
    }

    QFont m_font;
    QFontMetricsF m_metrics;
    std::array<qint32, TableSize> m_first;
    std::array<qint32, TableSize * TableSize> m_step;
};

LinkListDelegate::~LinkListDelegate() = default;

int LinkListDelegate::widestText(const QFont &font, const QStringList &texts)
{
    if (!m_widths || m_widths->font() != font)
        m_widths = std::make_unique<TextWidths>(font);
    const QFontMetrics metrics(font);
    // Shaping a text costs microseconds; link texts (printable ASCII, nearly always) are estimated
    // and only those whose estimate can beat the widest measured so far are measured.
    int widest = 0;
    std::vector<std::pair<qint64, qsizetype>> estimated;
    estimated.reserve(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (const qint64 width64 = m_widths->estimate(texts.at(i)); width64 >= 0)
            estimated.emplace_back(width64, i);
        else
            widest = std::max(widest, metrics.horizontalAdvance(texts.at(i)));
    }
    // The estimate is exact where the font shapes ASCII pair by pair; every measured text checks
    // it, the first few always, and a miss has every remaining text measured.
    constexpr size_t Checked = 16;
    std::make_heap(estimated.begin(), estimated.end());
    for (size_t k = 0; !estimated.empty(); ++k) {
        const auto [width64, index] = estimated.front();
        if (k >= Checked && TextWidths::rounded(width64) <= widest)
            break;
        std::pop_heap(estimated.begin(), estimated.end());
        estimated.pop_back();
        const int width = metrics.horizontalAdvance(texts.at(index));
        widest = std::max(widest, width);
        if (width != TextWidths::rounded(width64)) {
            for (const auto &rest : estimated)
                widest = std::max(widest, metrics.horizontalAdvance(texts.at(rest.second)));
            break;
        }
    }
    return widest;
}

LinkListDelegate::LinkListDelegate(QObject *parent) : QStyledItemDelegate(parent) { }

void LinkListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    // A selected entry is drawn as selected text is, so it stays readable on the selection.
    const QVariant foreground = index.data(Qt::ForegroundRole);
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (opt.state & QStyle::State_Active)                                ? QPalette::Active
                                                                            : QPalette::Inactive;
    const QColor color = opt.state & QStyle::State_Selected ? opt.palette.color(group, QPalette::HighlightedText)
        : foreground.isValid()                              ? foreground.value<QBrush>().color()
                                                            : opt.palette.color(group, QPalette::Text);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(color);
    painter->drawText(opt.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

QSize LinkListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(m_extent, ItemHeight);
}
