#include "platform/Look.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

int Twips(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

QColor InkColour()
{
    return QColor(0x56, 0x33, 0x11);
}

QColor ParchmentColour()
{
    return QColor(0xDD, 0xCC, 0x9E);
}

QPalette GreyedWhenDisabled(QPalette palette)
{
    // Ink soaked half into the paper: the Windows grey text, in this look.
    const auto faded = [&palette](QPalette::ColorRole ink, QPalette::ColorRole paper) {
        const QColor a = palette.color(QPalette::Active, ink);
        const QColor b = palette.color(QPalette::Active, paper);
        return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
    };
    const QColor text = faded(QPalette::Text, QPalette::Base);
    palette.setColor(QPalette::Disabled, QPalette::Text, text);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, faded(QPalette::WindowText, QPalette::Window));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, faded(QPalette::ButtonText, QPalette::Button));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, text);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Base));
    return palette;
}

QStringList ChanceryFamilies()
{
    return {QStringLiteral("BlackChancery"), QStringLiteral("Z003"), QStringLiteral("URW Chancery L"),
            QStringLiteral("TeX Gyre Chorus")};
}

QFont ChanceryFont(double points, bool bold, bool italic)
{
    QFont font;
    font.setFamilies(ChanceryFamilies());
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont TextFont(double points)
{
    QFont font;
    font.setFamilies({QStringLiteral("URW Bookman"), QStringLiteral("P052"), QStringLiteral("C059"),
                      QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
    font.setPointSizeF(points);
    return font;
}

namespace {

void PaintPaper(QPainter &p, const QSize &size, bool darkEdges)
{
    const QRectF all(QPointF(0, 0), size);
    // A warm paper a shade lighter than the boxes, so the boxes stand out.
    p.fillRect(all, QColor(0xEB, 0xDD, 0xB4));

    // Mottling: soft blotches in a fixed pattern, the same at every start.
    QRandomGenerator random(0x5EED);
    const int blotches = qMax(40, size.width() * size.height() / 2500);
    p.setPen(Qt::NoPen);
    // Each blotch fades to nothing at its rim, so smoothing the rim changes
    // no pixel that one could see, and without it the blotches paint in a
    // third of the time: the menu's sheet is painted while the user waits.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < blotches; ++i) {
        const QPointF centre(random.bounded(size.width() + 1), random.bounded(size.height() + 1));
        const qreal radius = 8 + random.bounded(40);
        QRadialGradient g(centre, radius);
        const bool darker = random.bounded(3) != 0;
        QColor c = darker ? QColor(0x9A, 0x7A, 0x40) : QColor(0xFF, 0xF6, 0xDC);
        c.setAlpha(darker ? 10 + random.bounded(14) : 18 + random.bounded(18));
        g.setColorAt(0, c);
        c.setAlpha(0);
        g.setColorAt(1, c);
        p.setBrush(g);
        p.drawEllipse(centre, radius, radius);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    // Fibres.
    for (int i = 0; i < blotches / 2; ++i) {
        QColor c(0x80, 0x60, 0x30, 14 + random.bounded(16));
        p.setPen(QPen(c, 0.7));
        const QPointF a(random.bounded(size.width() + 1), random.bounded(size.height() + 1));
        const QPointF b = a + QPointF(random.bounded(30) - 15, random.bounded(6) - 3);
        p.drawLine(a, b);
    }
    p.setPen(Qt::NoPen);

    if (darkEdges) {
        // Burnt, darkened edges that fade into the middle of the sheet.
        const qreal w = size.width();
        const qreal h = size.height();
        QRadialGradient edge(QPointF(w / 2, h / 2), qMax(w, h) * 0.72);
        edge.setColorAt(0.0, QColor(0, 0, 0, 0));
        edge.setColorAt(0.62, QColor(0x5A, 0x3A, 0x10, 0));
        edge.setColorAt(0.86, QColor(0x5A, 0x3A, 0x10, 70));
        edge.setColorAt(1.0, QColor(0x3A, 0x22, 0x08, 170));
        p.setBrush(edge);
        p.drawRect(all);
        for (int i = 0; i < 4; ++i) {
            QColor c(0x4A, 0x2C, 0x0C, 60 - i * 14);
            p.setPen(QPen(c, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(all.adjusted(i + 0.5, i + 0.5, -i - 0.5, -i - 0.5));
        }
    }
}

void PaintInkwell(QPainter &p, const QSize &size)
{
    const qreal x = size.width() - 110;
    const qreal y = 48;
    p.setRenderHint(QPainter::Antialiasing);
    // The well: a squat pot with a rim and a highlight.
    QLinearGradient glass(QPointF(x, 0), QPointF(x + 70, 0));
    glass.setColorAt(0, QColor(0x1A, 0x14, 0x10));
    glass.setColorAt(0.35, QColor(0x4A, 0x40, 0x38));
    glass.setColorAt(1, QColor(0x12, 0x0E, 0x0A));
    QPainterPath pot;
    pot.moveTo(x + 8, y + 62);
    pot.cubicTo(x - 6, y + 60, x - 4, y + 30, x + 14, y + 26);
    pot.lineTo(x + 56, y + 26);
    pot.cubicTo(x + 74, y + 30, x + 76, y + 60, x + 62, y + 62);
    pot.closeSubpath();
    p.setPen(QPen(QColor(0x10, 0x0A, 0x06), 1.2));
    p.setBrush(glass);
    p.drawPath(pot);
    p.setBrush(QColor(0x2A, 0x22, 0x1C));
    p.drawRoundedRect(QRectF(x + 18, y + 16, 34, 12), 3, 3);
    p.setBrush(QColor(0x08, 0x05, 0x03));
    p.drawEllipse(QRectF(x + 22, y + 14, 26, 6));
    p.setPen(QPen(QColor(255, 255, 255, 70), 2));
    p.drawLine(QPointF(x + 10, y + 36), QPointF(x + 9, y + 52));
    // Its shadow on the paper.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x28, 0x08, 50));
    p.drawEllipse(QRectF(x - 2, y + 56, 80, 12));

    // The quill: a curved shaft rising out of the well, with a vane of barbs.
    const QPointF tip(x + 34, y + 18);
    const QPointF top(x + 98, y - 22);
    QPainterPath shaft;
    shaft.moveTo(tip);
    shaft.quadTo(QPointF(x + 70, y - 2), top);
    QPainterPath vane;
    vane.moveTo(x + 48, y + 6);
    vane.cubicTo(QPointF(x + 66, y - 30), QPointF(x + 96, y - 40), top);
    vane.cubicTo(QPointF(x + 102, y - 6), QPointF(x + 80, y + 10), QPointF(x + 52, y + 10));
    vane.closeSubpath();
    QLinearGradient feather(QPointF(x + 50, y + 10), top);
    feather.setColorAt(0, QColor(0xF4, 0xEE, 0xE0));
    feather.setColorAt(1, QColor(0xD8, 0xCC, 0xB0));
    p.setPen(QPen(QColor(0x7A, 0x68, 0x50), 1));
    p.setBrush(feather);
    p.drawPath(vane);
    p.setPen(QPen(QColor(0x9A, 0x88, 0x6C, 140), 0.6));
    for (int i = 1; i < 12; ++i) {
        const qreal t = i / 12.0;
        const QPointF on = tip + (top - tip) * t;
        p.drawLine(on, on + QPointF(-10 + 14 * t, -10 + 4 * t));
        p.drawLine(on, on + QPointF(10 - 4 * t, 8 - 6 * t));
    }
    p.setPen(QPen(QColor(0x6A, 0x58, 0x40), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shaft);
}

} // namespace

QPixmap PaintBackground(const QSize &size, const Background &background)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    PaintPaper(p, size, background.darkEdges);
    if (background.inkwell)
        PaintInkwell(p, size);

    if (!background.title.isEmpty()) {
        const QFont font = ChanceryFont(30, true, true);
        p.setFont(font);
        const QRectF band(0, 12, size.width(), QFontMetricsF(font).height() + 8);
        // A faint shadow, as ink that soaked into the paper.
        p.setPen(QColor(0x56, 0x33, 0x11, 60));
        p.drawText(band.translated(1.5, 1.5), Qt::AlignHCenter | Qt::AlignTop, background.title);
        p.setPen(InkColour());
        p.drawText(band, Qt::AlignHCenter | Qt::AlignTop, background.title);
        const qreal lineY = band.bottom() + 2;
        p.setPen(QPen(QColor(0x56, 0x33, 0x11, 150), 1));
        p.drawLine(QPointF(size.width() * 0.2, lineY), QPointF(size.width() * 0.8, lineY));
    }
    p.setPen(InkColour());
    for (const BackgroundWord &word : background.words) {
        const QFont font = ChanceryFont(word.points, word.bold, word.italic);
        p.setFont(font);
        const QFontMetricsF metrics(font);
        p.drawText(QPointF(Twips(word.left), Twips(word.top) + metrics.ascent()), word.text);
    }
    if (background.singleBorder) {
        // Painted rather than asked of the window manager, which may draw
        // none for a window without a title bar, or may not be there at all.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(0x20, 0x14, 0x08), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
    }
    return pixmap;
}
