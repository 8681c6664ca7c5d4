#include "platform/BoundLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>

BoundLabel::BoundLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void BoundLabel::SetCaption(const QString &caption)
{
    // The same caption again changes nothing drawn or laid out, and the
    // label's text costs its layout and accessibility work each time it is
    // set: carriers passing empty body parts record after record skip it.
    // It is a pending value all the same.
    const bool changed = caption != text();
    if (changed) {
        setText(caption);
        CaptionChanged();
    }
    BoundTextSet(caption);
    if (changed)
        emit Change();
}

void BoundLabel::ShowBoundText(const QString &value)
{
    if (value == text())
        return;
    setText(value);
    CaptionChanged();
    emit Change();
}

void BoundLabel::SetFitsItsWidth(bool fits)
{
    m_fitsWidth = fits;
    m_wantedWidth = -1;
    if (fits)
        CaptionChanged();
    update();
}

void BoundLabel::SetGrowsDownwards(bool grows)
{
    m_growsDownwards = grows;
    GrowToFit();
}

void BoundLabel::CaptionChanged()
{
    if (m_growsDownwards)
        GrowToFit();
    if (m_fitsWidth) {
        // A count changes at every tick; its width only now and then.
        const int wanted = WantedWidth();
        if (wanted != m_wantedWidth) {
            m_wantedWidth = wanted;
            emit WidthWanted();
        }
    }
}

void BoundLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_fitsWidth)
        CaptionChanged();
    if (event->type() == QEvent::FontChange && m_growsDownwards && !m_growing) {
        // A font the screen gives replaces the one the label started from.
        if (m_givenHeight >= 0)
            m_givenFont = font();
        GrowToFit();
    }
}

namespace {
// The caption laid out once: its glyphs, how far it advances and where its
// ink reaches (an italic face may reach past the advance, and before it),
// relative to the top left of its line.
struct Measured
{
    QList<QGlyphRun> glyphs;
    qreal left = 0;
    qreal width = 0;
    QRectF ink;
};

Measured Measure(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    Measured measured;
    measured.glyphs = layout.glyphRuns();
    for (const QGlyphRun &run : std::as_const(measured.glyphs)) {
        const QRawFont face = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            measured.ink |= face.boundingRect(indexes.at(i)).translated(positions.at(i));
    }
    measured.left = qMin<qreal>(0, measured.ink.left());
    measured.width = qMax(line.naturalTextWidth(), measured.ink.right()) - measured.left;
    return measured;
}
} // namespace

const BoundLabel::Fitted &BoundLabel::FitToWidth() const
{
    Fitted &f = m_fitted;
    const QRect area = contentsRect();
    if (f.text == text() && f.labelFont == font() && f.area == area && f.alignment == alignment()
        && f.fits == m_fitsWidth && !f.glyphs.isEmpty())
        return f;
    f.text = text();
    f.labelFont = font();
    f.area = area;
    f.alignment = alignment();
    f.fits = m_fitsWidth;
    f.font = font();
    f.narrowing = 1;
    const Measured measured = Measure(f.text, f.font);
    // The figure keeps its font; narrower only where the screen had no
    // room to widen the label.
    if (m_fitsWidth && measured.width > area.width() && area.width() > 0)
        f.narrowing = area.width() / measured.width;
    f.glyphs = measured.glyphs;
    const qreal width = measured.width * f.narrowing;
    const qreal lineHeight = QFontMetricsF(f.font).height();
    qreal left = area.left();
    if (f.alignment & Qt::AlignRight)
        left = area.left() + area.width() - width;
    else if (f.alignment & Qt::AlignHCenter)
        left = area.left() + (area.width() - width) / 2;
    qreal top = area.top();
    if (f.alignment & Qt::AlignBottom)
        top = area.top() + area.height() - lineHeight;
    else if (f.alignment & Qt::AlignVCenter)
        top = area.top() + (area.height() - lineHeight) / 2;
    f.origin = QPointF(left - measured.left * f.narrowing, top);
    f.rect = QRectF(f.origin.x() + measured.ink.left() * f.narrowing, f.origin.y() + measured.ink.top(),
                    measured.ink.width() * f.narrowing, measured.ink.height());
    return f;
}

int BoundLabel::WantedWidth() const
{
    if (text().isEmpty())
        return 0;
    if (m_measuredFont != font()) {
        m_measuredFont = font();
        m_measuredText.clear();
        m_widestDigit = u'0';
        qreal widest = -1;
        for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
            const qreal advance = Measure(QString(QChar(digit)), font()).width;
            if (advance > widest) {
                widest = advance;
                m_widestDigit = QChar(digit);
            }
        }
    }
    // The chancery digits differ in width, so a count measured as it stands
    // would want another width at nearly every tick of its loader, and move
    // the words beside it each time. Measured with each digit as the widest,
    // it wants more room only when it gains a digit.
    QString widened = text();
    for (QChar &c : widened)
        if (c >= u'0' && c <= u'9')
            c = m_widestDigit;
    if (m_measuredText != widened) {
        m_measuredText = widened;
        m_measuredWidth = int(std::ceil(Measure(widened, font()).width));
    }
    return m_measuredWidth + width() - contentsRect().width();
}

QRectF BoundLabel::CaptionRect() const
{
    if (!wordWrap())
        return FitToWidth().rect;
    return QFontMetricsF(font()).boundingRect(QRectF(contentsRect()), int(alignment()) | Qt::TextWordWrap, text());
}

void BoundLabel::paintEvent(QPaintEvent *event)
{
    if (!m_fitsWidth || wordWrap() || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    const Fitted &fitted = FitToWidth();
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.translate(fitted.origin);
    painter.scale(fitted.narrowing, 1);
    for (const QGlyphRun &run : fitted.glyphs)
        painter.drawGlyphRun(QPointF(0, 0), run);
}

void BoundLabel::GrowToFit()
{
    if (m_growing || !parentWidget())
        return;
    if (m_givenHeight < 0) {
        // Not placed yet: the place the screen gives is the smallest size.
        if (!testAttribute(Qt::WA_Resized))
            return;
        m_givenHeight = height();
        m_givenFont = font();
    }
    m_growing = true;
    const int room = qMax(m_givenHeight, parentWidget()->height() - y());
    const int margins = height() - contentsRect().height();
    const QRect area(0, 0, contentsRect().width(), 1 << 20);
    const auto needed = [&](const QFont &font) {
        return QFontMetrics(font).boundingRect(area, int(alignment()) | Qt::TextWordWrap, text()).height() + margins;
    };
    QFont shown = m_givenFont;
    int wanted = needed(shown);
    for (qreal points = shown.pointSizeF(); wanted > room && points > 6;) {
        points -= 0.5;
        shown.setPointSizeF(points);
        wanted = needed(shown);
    }
    if (shown != font())
        setFont(shown);
    resize(width(), qBound(m_givenHeight, wanted, room));
    m_growing = false;
}
