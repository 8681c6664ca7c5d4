/*
 * Draws a push button entirely by hand, as a gradient plate carrying either its label or an arrow.
 * Painting on screen and rendering to an image share one drawing routine, so both give the same
 * picture for the same state. That routine reads the enabled, pressed and focus state afresh at
 * each call and keeps nothing between calls.
 */
#include "platform/PictureButton.h"

#include "platform/Look.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <utility>

PictureButton::PictureButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Passes the base class's signal on and drops its checked argument, which Click does not take.
    connect(this, &QAbstractButton::clicked, this, &PictureButton::Click);
}

QImage PictureButton::Render() const
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the plate leaves the corners and a thin rim
    // uncovered.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Draw(painter);
    return image;
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Draw(painter);
}

void PictureButton::Draw(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    // A disabled button without a second picture keeps its normal colours.
    const bool greyed = !isEnabled() && m_hasDisabledPicture;
    const bool down = isDown();
    // Half of the 1.4 wide outline falls outside r, so the inset of 1 keeps it from being clipped.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);

    QColor top = greyed ? QColor(0xD4, 0xD0, 0xC8) : QColor(0xF1, 0xE4, 0xBE);
    QColor bottom = greyed ? QColor(0xB4, 0xB0, 0xA8) : QColor(0xC8, 0xAE, 0x72);
    if (down)
        std::swap(top, bottom);
    QLinearGradient plate(r.topLeft(), r.bottomLeft());
    plate.setColorAt(0, top);
    plate.setColorAt(1, bottom);
    const QColor ink = greyed ? QColor(0x8C, 0x88, 0x80) : InkColour();
    p.setPen(QPen(ink, 1.4));
    p.setBrush(plate);
    // A 16 pixel high button has r 14 high and a radius of 3.5; from 26 pixels up it stays 6.
    const qreal radius = qMin<qreal>(6, r.height() / 4);
    p.drawRoundedRect(r, radius, radius);
    // An inner line, as the tooled edge of a leather label.
    p.setPen(QPen(greyed ? QColor(255, 255, 255, 60) : QColor(255, 248, 225, 140), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), radius - 1, radius - 1);

    const QPointF shift = down ? QPointF(1, 1) : QPointF(0, 0);
    if (m_picture != Picture::Plate) {
        // With r 100 wide the arrow is 52 wide, and its notch cuts 13 in from the tail.
        const QRectF a = r.adjusted(r.width() * 0.24, r.height() * 0.26, -r.width() * 0.24, -r.height() * 0.26)
                             .translated(shift);
        QPainterPath arrow;
        if (m_picture == Picture::LeftArrow) {
            arrow.moveTo(a.left(), a.center().y());
            arrow.lineTo(a.right(), a.top());
            arrow.lineTo(a.right() - a.width() * 0.25, a.center().y());
            arrow.lineTo(a.right(), a.bottom());
        } else {
            arrow.moveTo(a.right(), a.center().y());
            arrow.lineTo(a.left(), a.top());
            arrow.lineTo(a.left() + a.width() * 0.25, a.center().y());
            arrow.lineTo(a.left(), a.bottom());
        }
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(arrow);
    } else {
        // The largest chancery size, up to 13 points, at which the label fits.
        QFont font = ChanceryFont(13, true, false);
        const QRectF textArea = r.adjusted(4, 1, -4, -1);
        // The last size tried is 6.5, which stays in use even if the label does not fit.
        for (double points = 13; points > 6; points -= 0.5) {
            font.setPointSizeF(points);
            const QFontMetricsF m(font);
            if (m.horizontalAdvance(text()) <= textArea.width() && m.height() <= textArea.height() + 4)
                break;
        }
        p.setFont(font);
        p.setPen(ink);
        p.drawText(textArea.translated(shift), Qt::AlignCenter, text());
    }
    if (hasFocus()) {
        QPen focus(ink, 1, Qt::DotLine);
        p.setPen(focus);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(4, 4, -4, -4), radius - 2, radius - 2);
    }
}
