/*
 * Paints a winter night into a pixmap from back to front: sky, moon, snowy ground, tree, baubles,
 * star and falling snow. Later shapes cover earlier ones, so the order of the steps is part of the
 * picture. Baubles and snow draw from one random generator, so adding a draw shifts those after
 * it.
 */
#include "frame/greetingpicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace GreetingPicture {

QPixmap draw()
{
    QPixmap picture(Width, Height);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, Height);
    sky.setColorAt(0, QColor(8, 18, 58));
    sky.setColorAt(0.75, QColor(40, 70, 140));
    p.fillRect(picture.rect(), sky);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 245, 210));
    p.drawEllipse(QPointF(180, 60), 22, 22);
    p.setBrush(QColor(20, 36, 92)); // the dark side of a waxing moon
    p.drawEllipse(QPointF(170, 54), 20, 20);

    p.setBrush(QColor(235, 242, 255));
    QPainterPath ground;
    ground.moveTo(0, 420);
    ground.quadTo(Width / 2.0, 395, Width, 425);
    ground.lineTo(Width, Height);
    ground.lineTo(0, Height);
    ground.closeSubpath();
    p.drawPath(ground);

    p.setBrush(QColor(100, 62, 30));
    p.drawRect(QRectF(104, 370, 22, 42));
    const QColor needles(18, 110, 52);
    for (int tier = 0; tier < 4; ++tier) {
        // Tiers start 60 apart but are 110 tall, so neighbours overlap by 50. The last has its top
        // at 300 and its base at 410, 106 to each side, and hides most of the trunk.
        const double top = 120 + tier * 60;
        const double half = 40 + tier * 22;
        QPolygonF branch({QPointF(115, top), QPointF(115 + half, top + 110), QPointF(115 - half, top + 110)});
        p.setBrush(needles.darker(100 + tier * 8));
        p.drawPolygon(branch);
    }

    // Baubles and snow from a fixed seed: the same picture every time.
    QRandomGenerator random(2012);
    const QColor baubles[] = {QColor(220, 30, 40), QColor(250, 200, 40), QColor(70, 160, 240), QColor(240, 240, 240)};
    for (int i = 0; i < 18; ++i) {
        const double y = 160 + random.bounded(250);
        // The half-width around the axis at 115 grows downwards: y 160 gives 29.5, so x runs from
        // 85.5 to 143.5.
        const double spread = 25 + (y - 150) * 0.45;
        const double x = 115 - spread + random.bounded(int(2 * spread));
        p.setBrush(baubles[i % 4]);
        p.drawEllipse(QPointF(x, y), 5, 5);
    }

    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Outer and inner corners alternate every 36 degrees, starting straight up: i = 0 lands on
        // (115, 97).
        const double radius = i % 2 ? 6 : 15;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(115 + radius * std::cos(angle), 112 + radius * std::sin(angle));
    }
    p.setBrush(QColor(255, 215, 0));
    p.drawPolygon(star);

    p.setBrush(QColor(255, 255, 255, 220));
    for (int i = 0; i < 120; ++i) {
        // Gives a radius of 1, 1.7 or 2.4.
        const double r = 1 + random.bounded(3) * 0.7;
        p.drawEllipse(QPointF(random.bounded(Width), random.bounded(Height)), r, r);
    }
    return picture;
}

} // namespace GreetingPicture
