#include "platform/Controls.h"

#include "data/TextCompare.h"
#include "platform/Look.h"

#include <QFontMetricsF>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTextDocument>
#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>
#include <algorithm>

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
    const bool changed = caption != text();
    setText(caption);
    CaptionChanged();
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
}

void BoundLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_growsDownwards && !m_growing) {
        // A font the screen gives replaces the one the label started from.
        if (m_givenHeight >= 0)
            m_givenFont = font();
        GrowToFit();
    }
}

BoundLabel::Fitted BoundLabel::FitToWidth() const
{
    Fitted fitted;
    fitted.font = font();
    const QRectF area = contentsRect();
    const QString caption = text();
    // The ink of an italic face may reach past the advance, and before it.
    const auto extent = [&caption](const QFont &font, qreal &inkLeft) {
        const QFontMetricsF metrics(font);
        const QRectF ink = metrics.boundingRect(caption);
        inkLeft = qMin<qreal>(0, ink.left());
        return qMax(metrics.horizontalAdvance(caption), ink.right()) - inkLeft;
    };
    qreal inkLeft = 0;
    qreal width = extent(fitted.font, inkLeft);
    const qreal points = fitted.font.pointSizeF();
    if (m_fitsWidth && width > area.width() && points > 0) {
        // Smaller first, down to two thirds of the given size; then narrower.
        fitted.font.setPointSizeF(qMax(points * area.width() / width, points * 2 / 3));
        width = extent(fitted.font, inkLeft);
        if (width > area.width())
            fitted.narrowing = area.width() / width;
    }
    width *= fitted.narrowing;
    const QFontMetricsF metrics(fitted.font);
    const Qt::Alignment align = alignment();
    qreal left = area.left();
    if (align & Qt::AlignRight)
        left = area.left() + area.width() - width;
    else if (align & Qt::AlignHCenter)
        left = area.left() + (area.width() - width) / 2;
    qreal top = area.top();
    if (align & Qt::AlignBottom)
        top = area.top() + area.height() - metrics.height();
    else if (align & Qt::AlignVCenter)
        top = area.top() + (area.height() - metrics.height()) / 2;
    fitted.origin = QPointF(left - inkLeft * fitted.narrowing, top + metrics.ascent());
    const QRectF ink = metrics.tightBoundingRect(caption);
    fitted.rect = QRectF(fitted.origin.x() + ink.left() * fitted.narrowing, fitted.origin.y() + ink.top(),
                         ink.width() * fitted.narrowing, ink.height());
    return fitted;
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
    const Fitted fitted = FitToWidth();
    QPainter painter(this);
    painter.setFont(fitted.font);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.translate(fitted.origin);
    painter.scale(fitted.narrowing, 1);
    painter.drawText(QPointF(0, 0), text());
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
    connect(this, &QLineEdit::textChanged, this, [this] { emit Change(); });
    // Typing is the user setting the text: a pending value.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) { BoundTextSet(text); });
}

void TextBox::SetText(const QString &value)
{
    setText(value);
    BoundTextSet(value);
}

void TextBox::ShowBoundText(const QString &value)
{
    if (value != text())
        setText(value);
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
} // namespace

void MemoBox::ContentsChanged()
{
    // Text that code sets is held as given (carriage returns included), so
    // a riddle shown and saved unchanged is stored unchanged.
    const QString now = m_settingText ? *m_settingText : TypedText(document());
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
    m_settingText = &value;
    setPlainText(value);
    m_settingText = nullptr;
}

void MemoBox::ReplaceTextUndoably(const QString &value)
{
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
    m_settingText = &value;
    setPlainText(value);
    m_settingText = nullptr;
    m_fromCursor = false;
}

// --- SortedListModel and SortedListBox ------------------------------------

int SortedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant SortedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_entries.at(index.row());
    return QVariant();
}

int SortedListModel::Add(const QString &text)
{
    // After every entry that sorts before or equal to it, as a sorted list
    // box places an entry that it already holds.
    const auto at = std::upper_bound(m_entries.cbegin(), m_entries.cend(), text,
                                     [](const QString &a, const QString &b) { return SortOrder(a, b) < 0; });
    const int row = int(at - m_entries.cbegin());
    beginInsertRows(QModelIndex(), row, row);
    m_entries.insert(row, text);
    endInsertRows();
    return row;
}

void SortedListModel::Clear()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

SortedListBox::SortedListBox(QWidget *parent)
    : QListView(parent)
    , m_model(new SortedListModel(this))
{
    setModel(m_model);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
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

void SortedListBox::AddItem(const QString &text)
{
    m_model->Add(text);
}

void SortedListBox::Clear()
{
    m_model->Clear();
}

qsizetype SortedListBox::ListCount() const
{
    return m_model->Entries().size();
}

QString SortedListBox::List(qsizetype index) const
{
    return m_model->Entries().value(index);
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
