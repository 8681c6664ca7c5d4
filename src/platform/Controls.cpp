#include "platform/Controls.h"

#include "data/TextCompare.h"
#include "platform/Look.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextDocument>
#include <QTextLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

// --- PictureButton ---------------------------------------------------------

PictureButton::PictureButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &PictureButton::Click);
}

QImage PictureButton::Render() const
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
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
    const bool greyed = !isEnabled() && m_hasDisabledPicture;
    const bool down = isDown();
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
    const qreal radius = qMin<qreal>(6, r.height() / 4);
    p.drawRoundedRect(r, radius, radius);
    // An inner line, as the tooled edge of a leather label.
    p.setPen(QPen(greyed ? QColor(255, 255, 255, 60) : QColor(255, 248, 225, 140), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), radius - 1, radius - 1);

    const QPointF shift = down ? QPointF(1, 1) : QPointF(0, 0);
    if (m_picture != Picture::Plate) {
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

// --- BoundLabel ------------------------------------------------------------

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
    if (m_measuredText != text() || m_measuredFont != font()) {
        m_measuredText = text();
        m_measuredFont = font();
        m_measuredWidth = int(std::ceil(Measure(text(), font()).width));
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

// --- TextBox ---------------------------------------------------------------

TextBox::TextBox(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        // Laying out a value given while hidden changes no value.
        if (!m_layingOutWaiting)
            emit Change();
    });
    // Typing is the user setting the text: a pending value.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) { BoundTextSet(text); });
}

QString TextBox::Text() const
{
    return m_isWaiting ? m_waiting : text();
}

void TextBox::SetText(const QString &value)
{
    ShowFromStart(value);
    BoundTextSet(value);
}

void TextBox::ShowBoundText(const QString &value)
{
    if (value != Text())
        ShowFromStart(value);
}

bool TextBox::HiddenByCode() const
{
    // Only a box hidden itself: one inside a window not shown yet may still
    // be read or typed into as a line edit by its screen.
    return testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden);
}

void TextBox::ShowFromStart(const QString &value)
{
    if (HiddenByCode()) {
        // Change runs as it would for the line edit's own text: only when
        // the value really changes.
        const bool changed = value != Text();
        m_waiting = value;
        m_isWaiting = true;
        if (changed)
            emit Change();
        return;
    }
    m_isWaiting = false;
    m_waiting.clear();
    // QLineEdit leaves the cursor at the end of a text it is given and
    // scrolls there; a Windows text box shows a text from its start, and a
    // long answer is read from its start.
    setText(value);
    setCursorPosition(0);
}

void TextBox::setVisible(bool visible)
{
    if (visible && m_isWaiting) {
        m_layingOutWaiting = true;
        m_isWaiting = false;
        setText(m_waiting);
        setCursorPosition(0);
        m_waiting.clear();
        m_layingOutWaiting = false;
    }
    QLineEdit::setVisible(visible);
}

// --- MemoBox ---------------------------------------------------------------

MemoBox::MemoBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // As in a Windows text box: Tab and Shift+Tab move through the screen's
    // tab order rather than putting a tab into the text.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &MemoBox::ContentsChanged);
}

void MemoBox::SetHorizontalScrollBar(bool on)
{
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setLineWrapMode(on ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

namespace {
// The document's text as typed: QTextDocument keeps a paragraph break as
// U+2029 and a Shift+Enter line break as U+2028; both are a line feed here.
// Unlike toPlainText() this leaves no-break spaces alone.
QString TypedText(const QTextDocument *document)
{
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}


// How the document shows one character of the text, and how many of the
// text's characters that is: a line break of any kind is one line feed.
struct Shown
{
    QChar shown;
    qsizetype length;
};

Shown ShownAt(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r'))
        return {QLatin1Char('\n'), i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n') ? 2 : 1};
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
        return {QLatin1Char('\n'), 1};
    return {c, 1};
}

// The whole text as the document shows it.
QString AsShown(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const Shown s = ShownAt(text, i);
        shown += s.shown;
        i += s.length;
    }
    return shown;
}

// The same for the character that ends just before `end`.
Shown ShownBefore(const QString &text, qsizetype end)
{
    if (text.at(end - 1) == QLatin1Char('\n') && end >= 2 && text.at(end - 2) == QLatin1Char('\r'))
        return {QLatin1Char('\n'), 2};
    return {ShownAt(text, end - 1).shown, 1};
}

// The text after an edit of the user's: what the document now shows in
// place of what it showed, the rest of the old text as it was, so that the
// carriage returns outside the edit stay where they stood.
QString AfterEdit(const QString &old, const QString &typed)
{
    qsizetype start = 0; // in old
    qsizetype typedStart = 0;
    while (start < old.size() && typedStart < typed.size()) {
        const Shown s = ShownAt(old, start);
        if (s.shown != typed.at(typedStart))
            break;
        start += s.length;
        ++typedStart;
    }
    qsizetype end = old.size();
    qsizetype typedEnd = typed.size();
    while (end > start && typedEnd > typedStart) {
        const Shown s = ShownBefore(old, end);
        if (end - s.length < start || s.shown != typed.at(typedEnd - 1))
            break;
        end -= s.length;
        --typedEnd;
    }
    return old.left(start) + typed.mid(typedStart, typedEnd - typedStart) + old.mid(end);
}
} // namespace

qsizetype MemoBox::TextIndex(int position) const
{
    qsizetype index = 0;
    for (int shown = 0; shown < position && index < m_text.size(); ++shown)
        index += ShownAt(m_text, index).length;
    return index;
}

bool MemoBox::canInsertFromMimeData(const QMimeData *source) const
{
    // With no program owning the clipboard, X hands over an object without
    // any format, which Qt's own paste does not survive.
    return source && source->hasText();
}

void MemoBox::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !canInsertFromMimeData(source))
        return;
    const QString pasted = source->text();
    QTextCursor cursor = textCursor();
    const QString next =
        m_text.left(TextIndex(cursor.selectionStart())) + pasted + m_text.mid(TextIndex(cursor.selectionEnd()));
    m_settingText = &next;
    cursor.insertText(pasted);
    m_settingText = nullptr;
    setTextCursor(cursor);
    ensureCursorVisible();
}

void MemoBox::ContentsChanged()
{
    // Text that code sets or pastes is held as given (carriage returns
    // included), so a riddle shown and saved unchanged is stored unchanged.
    QString now;
    if (m_settingText) {
        now = *m_settingText;
    } else {
        const QString typed = TypedText(document());
        // Undo or Redo of a whole replacement: the text it replaced, or
        // its own, comes back with its carriage returns where they stood.
        if (m_replaced && m_text == m_replacement && typed == AsShown(m_beforeReplacement))
            now = m_beforeReplacement;
        else if (m_replaced && m_text == m_beforeReplacement && typed == AsShown(m_replacement))
            now = m_replacement;
        else
            now = AfterEdit(m_text, typed);
    }
    if (now == m_text)
        return;
    m_text = now;
    if (!m_fromCursor)
        BoundTextSet(now);
    emit Change();
}

void MemoBox::SetText(const QString &value)
{
    if (value == m_text) {
        BoundTextSet(value);
        return;
    }
    m_replaced = false; // a text set anew leaves nothing to undo
    m_settingText = &value;
    setPlainText(value);
    m_settingText = nullptr;
}

void MemoBox::ReplaceTextUndoably(const QString &value)
{
    m_beforeReplacement = m_text;
    m_replacement = value;
    m_replaced = true;
    QTextCursor cursor(document());
    m_settingText = &value;
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(value);
    cursor.endEditBlock();
    m_settingText = nullptr;
}

void MemoBox::ShowBoundText(const QString &value)
{
    if (value == m_text)
        return;
    m_fromCursor = true;
    m_replaced = false;
    m_settingText = &value;
    setPlainText(value);
    m_settingText = nullptr;
    m_fromCursor = false;
}

// --- SortedListModel and SortedListBox ------------------------------------

namespace {
// Entries per block of a sorted list; a block that grows to twice this is
// split in two.
constexpr qsizetype ListBlock = 512;

bool SortsBefore(const QString &a, const QString &b)
{
    return SortOrder(a, b) < 0;
}
} // namespace

int SortedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_count);
}

QVariant SortedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_count)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return At(index.row());
    return QVariant();
}

qsizetype SortedListModel::RowsBefore(size_t block) const
{
    qsizetype rows = 0;
    for (size_t i = block; i > 0; i -= i & (~i + 1))
        rows += m_counts[i];
    return rows;
}

size_t SortedListModel::BlockOfRow(qsizetype row, qsizetype *start) const
{
    // The most blocks whose rows together do not reach past the row: the
    // block after them holds it. No block is ever empty.
    size_t before = 0;
    qsizetype rest = row;
    size_t step = 1;
    while (step * 2 <= m_blocks.size())
        step *= 2;
    for (; step > 0; step /= 2) {
        if (before + step <= m_blocks.size() && m_counts[before + step] <= rest) {
            before += step;
            rest -= m_counts[before];
        }
    }
    *start = row - rest;
    return before;
}

void SortedListModel::CountAdded(size_t block)
{
    for (size_t i = block + 1; i < m_counts.size(); i += i & (~i + 1))
        ++m_counts[i];
}

void SortedListModel::RecountBlocks()
{
    // Once for every few hundred entries: a block was made or split.
    m_counts.assign(m_blocks.size() + 1, 0);
    for (size_t i = 1; i < m_counts.size(); ++i) {
        m_counts[i] += m_blocks[i - 1].size();
        const size_t parent = i + (i & (~i + 1));
        if (parent < m_counts.size())
            m_counts[parent] += m_counts[i];
    }
}

QString SortedListModel::At(qsizetype row) const
{
    if (row < 0 || row >= m_count)
        return QString();
    if (row < m_hintStart || row >= m_hintStart + m_blocks[m_hintBlock].size()) {
        // Rows asked for in order mostly stay in the block of the last one,
        // or go on to the next.
        if (row >= m_hintStart && m_hintBlock + 1 < m_blocks.size()
            && row < m_hintStart + m_blocks[m_hintBlock].size() + m_blocks[m_hintBlock + 1].size()) {
            m_hintStart += m_blocks[m_hintBlock].size();
            ++m_hintBlock;
        } else {
            m_hintBlock = BlockOfRow(row, &m_hintStart);
        }
    }
    return m_blocks[m_hintBlock].at(row - m_hintStart);
}

const QStringList &SortedListModel::Entries() const
{
    if (!m_entriesValid) {
        m_entries.clear();
        m_entries.reserve(m_count);
        for (const QStringList &block : m_blocks)
            m_entries += block;
        m_entriesValid = true;
    }
    return m_entries;
}

int SortedListModel::Add(const QString &text)
{
    // After every entry that sorts before or equal to it, as a sorted list
    // box places an entry that it already holds.
    size_t block = 0;
    qsizetype start = 0; // the first row of the block
    qsizetype at = 0;    // the place inside the block
    bool newBlock = false;
    if (m_blocks.empty() || !SortsBefore(text, m_blocks.back().last())) {
        if (m_blocks.empty() || m_blocks.back().size() >= ListBlock) {
            m_blocks.emplace_back();
            newBlock = true;
        }
        block = m_blocks.size() - 1;
        at = m_blocks.back().size();
        start = m_count - at;
    } else {
        // The first block whose last entry sorts after the text holds its place.
        const auto found = std::upper_bound(m_blocks.cbegin(), m_blocks.cend(), text,
                                            [](const QString &t, const QStringList &b) { return SortsBefore(t, b.last()); });
        block = size_t(found - m_blocks.cbegin());
        start = RowsBefore(block);
        const QStringList &entries = m_blocks[block];
        at = std::upper_bound(entries.cbegin(), entries.cend(), text, SortsBefore) - entries.cbegin();
    }
    const int row = int(start + at);
    beginInsertRows(QModelIndex(), row, row);
    QStringList &entries = m_blocks[block];
    entries.insert(at, text);
    if (entries.size() >= 2 * ListBlock) {
        QStringList tail = entries.mid(ListBlock);
        entries.erase(entries.begin() + ListBlock, entries.end());
        m_blocks.insert(m_blocks.begin() + qsizetype(block) + 1, std::move(tail));
        newBlock = true;
    }
    if (newBlock)
        RecountBlocks();
    else
        CountAdded(block);
    ++m_count;
    m_entriesValid = false;
    m_hintBlock = 0;
    m_hintStart = 0;
    endInsertRows();
    return row;
}

bool SortedListModel::Contains(const QString &text) const
{
    // The entry equal to the text, if any, is the last one that does not
    // sort after it.
    const auto block = std::upper_bound(m_blocks.cbegin(), m_blocks.cend(), text,
                                        [](const QString &t, const QStringList &b) { return SortsBefore(t, b.first()); });
    if (block == m_blocks.cbegin())
        return false;
    const QStringList &entries = *(block - 1);
    const auto after = std::upper_bound(entries.cbegin(), entries.cend(), text, SortsBefore);
    return after != entries.cbegin() && *(after - 1) == text;
}

void SortedListModel::Clear()
{
    beginResetModel();
    m_blocks.clear();
    m_counts.clear();
    m_count = 0;
    m_entries.clear();
    m_entriesValid = true;
    m_hintBlock = 0;
    m_hintStart = 0;
    endResetModel();
}

namespace {
// How often a shown list's scroll bar catches up with entries added.
constexpr int ScrollBarCatchUpMs = 50;
} // namespace

SortedListBox::SortedListBox(QWidget *parent)
    : QAbstractItemView(parent)
    , m_model(new SortedListModel(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_scrollBarCatchUp.setSingleShot(true);
    m_scrollBarCatchUp.setInterval(ScrollBarCatchUpMs);
    connect(&m_scrollBarCatchUp, &QTimer::timeout, this, [this] { updateGeometries(); });
    // Click follows the selection, not the current entry: a list that takes
    // the focus makes its first entry current without selecting it, and
    // that is no choice of the user's.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected) { SelectionChanged(selected); });
}

QItemSelectionModel::SelectionFlags SortedListBox::selectionCommand(const QModelIndex &index, const QEvent *) const
{
    // As a Windows list box: a click or key selects an entry, and nothing the
    // user does (Ctrl+click included) leaves the list without one.
    return index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
}

int SortedListBox::RowHeight() const
{
    if (m_rowHeight <= 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.text = QStringLiteral("Xg");
        option.features |= QStyleOptionViewItem::HasDisplay;
        m_rowHeight = qMax(1, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
    }
    return m_rowHeight;
}

// Entries that fit whole into the list's area; at least one.
int SortedListBox::ShownRows() const
{
    return qMax(1, viewport()->height() / RowHeight());
}

int SortedListBox::TopIndex() const
{
    return verticalScrollBar()->value();
}

QRect SortedListBox::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != m_model)
        return QRect();
    return QRect(0, (index.row() - TopIndex()) * RowHeight(), viewport()->width(), RowHeight());
}

QModelIndex SortedListBox::indexAt(const QPoint &point) const
{
    if (!viewport()->rect().contains(point))
        return QModelIndex();
    const int row = TopIndex() + point.y() / RowHeight();
    return row < m_model->rowCount() ? m_model->index(row) : QModelIndex();
}

void SortedListBox::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    CatchUpScrollBar();
    const int row = index.row();
    const int shown = ShownRows();
    int top = TopIndex();
    switch (hint) {
    case EnsureVisible:
        if (row < top)
            top = row;
        else if (row >= top + shown)
            top = row - shown + 1;
        break;
    case PositionAtTop:
        top = row;
        break;
    case PositionAtBottom:
        top = row - shown + 1;
        break;
    case PositionAtCenter:
        top = row - shown / 2;
        break;
    }
    verticalScrollBar()->setValue(top);
}

QModelIndex SortedListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int count = m_model->rowCount();
    if (count == 0)
        return QModelIndex();
    CatchUpScrollBar();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return m_model->index(action == MoveEnd ? count - 1 : 0);
    int row = current.row();
    switch (action) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= ShownRows() - 1;
        break;
    case MovePageDown:
        row += ShownRows() - 1;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    return m_model->index(std::clamp(row, 0, count - 1));
}

int SortedListBox::horizontalOffset() const
{
    return 0;
}

int SortedListBox::verticalOffset() const
{
    return TopIndex() * RowHeight();
}

bool SortedListBox::isIndexHidden(const QModelIndex &) const
{
    return false;
}

void SortedListBox::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    const int count = m_model->rowCount();
    const int first = qMax(0, TopIndex() + qMax(0, rect.top()) / RowHeight());
    const int last = qMin(count - 1, TopIndex() + qMax(0, rect.bottom()) / RowHeight());
    if (first > last) {
        if (command & QItemSelectionModel::Clear)
            selectionModel()->clearSelection();
        return;
    }
    selectionModel()->select(QItemSelection(m_model->index(first), m_model->index(last)), command);
}

QRegion SortedListBox::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        const int top = range.top() - TopIndex();
        const int bottom = range.bottom() - TopIndex();
        if (bottom < 0 || top > ShownRows())
            continue;
        region += QRect(0, qMax(0, top) * RowHeight(), viewport()->width(), (qMin(bottom, ShownRows()) - qMax(0, top) + 1) * RowHeight());
    }
    return region;
}

void SortedListBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const QModelIndex current = currentIndex();
    const bool focus = hasFocus() && current.isValid();
    const int height = RowHeight();
    const int count = m_model->rowCount();
    const QRect dirty = event->rect();
    const int first = TopIndex() + qMax(0, dirty.top()) / height;
    const int last = qMin(count - 1, TopIndex() + dirty.bottom() / height);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = m_model->index(row);
        QStyleOptionViewItem option = base;
        option.rect = QRect(0, (row - TopIndex()) * height, viewport()->width(), height);
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegate()->paint(&painter, option, index);
    }
}

void SortedListBox::updateGeometries()
{
    m_scrollBarCatchUp.stop();
    const int shown = ShownRows();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(shown);
    verticalScrollBar()->setRange(0, qMax(0, m_model->rowCount() - shown));
    QAbstractItemView::updateGeometries();
}

void SortedListBox::CatchUpScrollBar()
{
    if (m_scrollBarCatchUp.isActive())
        updateGeometries();
}

void SortedListBox::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    if (!isVisible()) {
        // Showing the list brings the scroll bar up to date.
        return;
    }
    // An entry below the shown ones changes nothing that can be seen but
    // the scroll bar, which need not follow each entry one by one.
    if (start < TopIndex() + ShownRows() + 1)
        viewport()->update();
    if (!m_scrollBarCatchUp.isActive())
        m_scrollBarCatchUp.start();
}

void SortedListBox::scrollContentsBy(int, int)
{
    viewport()->update();
}

void SortedListBox::showEvent(QShowEvent *event)
{
    updateGeometries();
    QAbstractItemView::showEvent(event);
}

void SortedListBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_rowHeight = 0;
        updateGeometries();
    }
    QAbstractItemView::changeEvent(event);
}

void SortedListBox::AddItem(const QString &text)
{
    m_model->Add(text);
}

bool SortedListBox::Contains(const QString &text) const
{
    return m_model->Contains(text);
}

void SortedListBox::Clear()
{
    m_model->Clear();
}

qsizetype SortedListBox::ListCount() const
{
    return m_model->Count();
}

QString SortedListBox::List(qsizetype index) const
{
    return m_model->At(index);
}

qsizetype SortedListBox::ListIndex() const
{
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

QString SortedListBox::Text() const
{
    return List(ListIndex());
}

bool SortedListBox::SetListIndex(qsizetype index)
{
    if (index < 0 || index >= ListCount()) {
        if (index == -1)
            selectionModel()->clearCurrentIndex();
        return index == -1;
    }
    const QModelIndex target = m_model->index(int(index));
    if (ListIndex() == index) {
        // Setting the same entry again still runs Click, as code relies on.
        emit Click();
        return true;
    }
    m_settingByCode = true;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    m_settingByCode = false;
    scrollTo(target);
    emit Click();
    return true;
}

void SortedListBox::mousePressEvent(QMouseEvent *event)
{
    // A click on the entry already selected changes no selection, yet it is
    // a choice of the user's all the same, as in a Windows list box.
    const QModelIndex pressed = indexAt(event->position().toPoint());
    const bool again = event->button() == Qt::LeftButton && pressed.isValid() && pressed.row() == ListIndex();
    QAbstractItemView::mousePressEvent(event);
    if (again)
        emit Click();
}

void SortedListBox::SelectionChanged(const QItemSelection &selected)
{
    // A selection by the user; code's own selection emits Click itself.
    if (!m_settingByCode && !selected.isEmpty())
        emit Click();
}

// --- ComboBox --------------------------------------------------------------

ComboBox::ComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Enter in the edit field would pick the entry that matches the typed
    // text; the edit field's text is never a choice of the list.
    lineEdit()->installEventFilter(this);
    // So would leaving the edit field: QComboBox makes the entry that
    // matches the typed (or completed) text current and reports it as
    // activated when the field's editing finishes.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(this, &QComboBox::activated, this, [this] { emit Click(); });
}

bool ComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void ComboBox::showPopup()
{
    QComboBox::showPopup();
    // The list that drops down marks the chosen entry; with none chosen (a
    // prompt in the edit field) Qt's list still stands on its first entry,
    // so the first Down would go to the second. It stands on none, and the
    // first Down marks the first entry.
    if (currentIndex() < 0)
        view()->selectionModel()->clear();
}

void ComboBox::AddItem(const QString &text)
{
    const QString shown = currentText();
    int low = 0;
    int high = count();
    if (high > 0 && SortOrder(itemText(high - 1), text) <= 0)
        low = high; // after the last one: no search
    while (low < high) {
        const int mid = (low + high) / 2;
        if (SortOrder(itemText(mid), text) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    insertItem(low, text);
    // Adding an entry never changes what the edit field shows.
    SetText(shown);
}

void ComboBox::Clear()
{
    const QString shown = currentText();
    clear();
    SetText(shown);
}

bool ComboBox::SetListIndex(qsizetype index)
{
    if (index < -1 || index >= count())
        return false;
    setCurrentIndex(int(index));
    return true;
}

void ComboBox::SetText(const QString &text)
{
    setEditText(text);
    // Setting a text leaves the cursor at its end and the field scrolled
    // there; a prompt longer than the field is read from its start.
    lineEdit()->setCursorPosition(0);
}

// --- FormTimer -------------------------------------------------------------

FormTimer::FormTimer(QObject *parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FormTimer::Timer);
}

void FormTimer::SetEnabled(bool enabled)
{
    if (enabled == m_timer.isActive())
        return;
    if (enabled)
        m_timer.start();
    else
        m_timer.stop();
}

void FormTimer::Fire()
{
    emit Timer();
}
