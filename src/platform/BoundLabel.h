#pragma once

#include "data/FieldBinding.h"

#include <QFont>
#include <QGlyphRun>
#include <QLabel>
#include <QList>
#include <QRectF>
#include <QString>

// A label that can be bound to a field. Its Change runs only when its
// caption really changes, whether the cursor or code changed it.
class BoundLabel : public QLabel, public FieldBinding
{
    Q_OBJECT
public:
    explicit BoundLabel(QWidget *parent = nullptr);
    QString Caption() const { return text(); }
    // Code setting the caption: a pending value while the cursor is open.
    void SetCaption(const QString &caption);

    // A figure: a single line at its given font whose screen widens the
    // label (see Form) when the caption needs more than its given width.
    // Only where the screen has no room left is the line drawn narrower.
    void SetFitsItsWidth(bool fits);
    // The width the whole caption needs at the label's font.
    int WantedWidth() const;
    // A word-wrapped label that grows downwards, as far as its window has
    // room, until its whole caption shows; where the room ends the font
    // gets smaller instead. It never shrinks below its given height.
    void SetGrowsDownwards(bool grows);
    // Where the caption's ink is drawn, in the label's coordinates.
    QRectF CaptionRect() const;

signals:
    void Change();
    // A figure's caption needs another width than before.
    void WidthWanted();

protected:
    QString BoundText() const override { return text(); }
    void ShowBoundText(const QString &text) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // How the caption is drawn when it must fit the width, worked out once
    // for each caption, font and size: a count changes at every tick.
    struct Fitted
    {
        QString text;
        QFont labelFont;
        QRect area;
        Qt::Alignment alignment;
        bool fits = false;
        QFont font;
        QList<QGlyphRun> glyphs;
        qreal narrowing = 1; // horizontal scale of the glyphs
        QRectF rect;         // where the ink goes
        QPointF origin;      // where the glyphs' line starts
    };
    const Fitted &FitToWidth() const;
    void CaptionChanged();
    void GrowToFit();
    mutable Fitted m_fitted;
    bool m_fitsWidth = false;
    bool m_growsDownwards = false;
    bool m_growing = false;
    int m_givenHeight = -1;
    QFont m_givenFont;
    int m_wantedWidth = -1; // as last reported by WidthWanted
    // The caption's width, measured once for each caption and font: the
    // window asks for it whenever any of its labels changes.
    mutable QString m_measuredText; // the caption with each digit as the widest
    mutable QChar m_widestDigit = u'0';
    mutable QFont m_measuredFont;
    mutable int m_measuredWidth = 0;
};
