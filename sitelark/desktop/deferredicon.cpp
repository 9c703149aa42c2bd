/*
 * Puts a function that makes an icon behind an icon engine, so that the function runs at the first
 * request that needs the real pictures. The size list and the null check are answered without it;
 * actual sizes, pixmaps and painting go through icon(), which calls the function once and keeps
 * the result for the engine and its clones.
 */
#include "desktop/deferredicon.h"

#include <QIconEngine>
#include <QPainter>
#include <memory>
#include <optional>

namespace {

class DeferredIconEngine : public QIconEngine
{
public:
    DeferredIconEngine(const QList<QSize> &sizes, std::function<QIcon()> make)
        : m_sizes(sizes), m_make(std::move(make))
    { }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return m_sizes; }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // Answered without the made icon, because asking that icon would decode the pictures just for
    // a check.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("deferred"); }
    // Copies share the made icon.
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    QIcon &icon()
    {
        if (!m_icon->has_value())
            *m_icon = m_make();
        return **m_icon;
    }

    QList<QSize> m_sizes;
    std::function<QIcon()> m_make;
    // Held by a shared pointer so that the copy clone() makes points at the same slot, whichever
    // of them fills it first.
    std::shared_ptr<std::optional<QIcon>> m_icon = std::make_shared<std::optional<QIcon>>();
};

} // namespace

QIcon deferredIcon(const QList<QSize> &sizes, std::function<QIcon()> make)
{
    return QIcon(new DeferredIconEngine(sizes, std::move(make)));
}
