#include "platform/Form.h"

#include "data/RecordCursor.h"
#include "platform/BoundLabel.h"
#include "platform/ComboBox.h"
#include "platform/CursorEvents.h"
#include "platform/FormTimer.h"
#include "platform/LongTextMemo.h"
#include "platform/Look.h"
#include "platform/MemoBox.h"
#include "platform/MessageBox.h"
#include "platform/PictureButton.h"
#include "platform/SortedListBox.h"
#include "platform/TextBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <cmath>

// The keys that Windows gives a form's default and cancel buttons, and the
// activation it hands back when a window goes, done here for every screen.
class FormsRunTime : public QObject
{
public:
    static FormsRunTime &Instance()
    {
        static FormsRunTime *runTime = [] {
            auto *r = new FormsRunTime;
            qApp->installEventFilter(r);
            return r;
        }();
        return *runTime;
    }

    QHash<QString, Forms::Factory> factories;
    QHash<QString, QPointer<Form>> loaded;
    QSet<Form *> loading;
    QVector<QPointer<Form>> activationOrder;
    QPointer<Form> active;
    // The window the program last asked the window system to activate,
    // until the system reports an activation.
    QPointer<Form> requested;

    static void RunLoad(Form *form) { form->OnLoad(); }
    // The form has become the program's active window.
    static void Activated(Form *form)
    {
        auto &runTime = Instance();
        if (runTime.active == form)
            return;
        runTime.active = form;
        runTime.activationOrder.removeAll(form);
        runTime.activationOrder.append(form);
        RunActivate(form);
    }
    static void RunActivate(Form *form) { form->OnActivate(); }
    static void RunUnload(Form *form) { form->OnUnload(); }
    static void SetClosing(Form *form) { form->m_closing = true; }

    void HandBackActivation(Form *leaving)
    {
        if (active == leaving)
            active = nullptr;
        for (auto it = activationOrder.crbegin(); it != activationOrder.crend(); ++it) {
            Form *candidate = *it;
            if (candidate && candidate != leaving && candidate->isVisible() && !loading.contains(candidate)) {
                Forms::Activate(candidate);
                return;
            }
        }
    }

    void Forget(Form *form)
    {
        loaded.remove(form->Name());
        loading.remove(form);
        activationOrder.removeAll(form);
        if (active == form)
            active = nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        auto *form = qobject_cast<Form *>(widget->window());
        return form && form->HandleKey(key, widget);
    }
};

void InstallFormRunTime()
{
    FormsRunTime::Instance();
}

Form::Form(const QString &name)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                           | Qt::WindowMinimizeButtonHint)
{
    setObjectName(name);
    InstallFormRunTime();
    m_heldPaint.setSingleShot(true);
    connect(&m_heldPaint, &QTimer::timeout, this,
            [this] { QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest)); });
}

Form::~Form()
{
    FormsRunTime::Instance().Forget(this);
}

void Form::SetInsideSize(int widthTwips, int heightTwips)
{
    setFixedSize(Twips(widthTwips), Twips(heightTwips));
    m_picture = QPixmap();
}

void Form::SetScreenPlace(int leftTwips, int topTwips)
{
    move(Twips(leftTwips), Twips(topTwips));
}

void Form::SetBackground(const Background &background)
{
    m_background = background;
    m_wordShifts = QVector<int>(background.words.size(), 0);
    m_picture = QPixmap();
    PlaceFigures();
    update();
}

void Form::paintEvent(QPaintEvent *)
{
    if (m_picture.size() != size()) {
        Background shifted = m_background;
        for (qsizetype i = 0; i < shifted.words.size(); ++i)
            shifted.words[i].left += m_wordShifts.value(i) * TwipsPerPixel;
        m_picture = PaintBackground(size(), shifted);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void Form::Repaint()
{
    if (isVisible())
        repaint();
}

QRect Form::WordRect(int word, const QVector<int> &shifts) const
{
    const BackgroundWord &w = m_background.words.at(word);
    const QFontMetricsF metrics(ChanceryFont(w.points, w.bold, w.italic));
    return QRect(Twips(w.left) + shifts.value(word), Twips(w.top), int(std::ceil(metrics.horizontalAdvance(w.text))),
                 int(std::ceil(metrics.height())));
}

QVector<QRect> Form::PaintedWordRects() const
{
    QVector<QRect> rects;
    for (qsizetype i = 0; i < m_background.words.size(); ++i)
        rects.append(WordRect(int(i), m_wordShifts));
    return rects;
}

namespace {
// The parchment kept clear between a figure and what stands beside it.
constexpr int FigureGap = 3;

// Places given in twips may meet a pixel's width over one another: a box
// just below a figure is not on its line.
bool OnOneLine(const QRect &a, const QRect &b)
{
    return a.top() + 2 <= b.bottom() && b.top() + 2 <= a.bottom();
}
} // namespace

int Form::Widen(const BoundLabel *label, const QRect &place, int direction, int wanted, QVector<int> &shifts) const
{
    const QWidget *parent = label->parentWidget();
    // How far from the label's edge, on that side, a thing's near and far
    // edges stand; only what lies on that side counts.
    const auto near = [&](const QRect &r) {
        return direction > 0 ? r.left() - place.right() - 1 : place.left() - r.right() - 1;
    };
    const auto far = [&](const QRect &r) {
        return direction > 0 ? r.right() - place.right() : place.left() - r.left();
    };
    // Beside the label: starting past its middle on that side.
    const auto onThatSide = [&](const QRect &r) {
        return direction > 0 ? r.left() > place.center().x() : r.right() < place.center().x();
    };
    // The first fixed thing: the window's edge or another control.
    int room = direction > 0 ? parent->width() - 1 - place.right() : place.left();
    for (const QObject *child : parent->children()) {
        const auto *widget = qobject_cast<const QWidget *>(child);
        if (!widget || widget == label || widget->isHidden() || widget->isWindow())
            continue;
        const QRect r = widget->geometry();
        if (OnOneLine(r, place) && onThatSide(r))
            room = qMin(room, near(r) - FigureGap);
    }
    room = qMax(0, room);
    // The painted words between the label and that thing move along.
    QVector<int> pushed;
    int wordsNear = room;
    int wordsFar = 0;
    if (parent == this) {
        for (qsizetype i = 0; i < m_background.words.size(); ++i) {
            const QRect r = WordRect(int(i), shifts);
            if (OnOneLine(r, place) && onThatSide(r) && near(r) < room) {
                pushed.append(int(i));
                wordsNear = qMin(wordsNear, qMax(0, near(r) - FigureGap));
                wordsFar = qMax(wordsFar, far(r));
            }
        }
    }
    if (pushed.isEmpty())
        return qMin(wanted, room);
    const int grown = qMin(wanted, wordsNear + qMax(0, room + FigureGap - wordsFar));
    const int push = qMax(0, grown - wordsNear);
    for (int i : std::as_const(pushed))
        shifts[i] += direction * push;
    return grown;
}

void Form::PlaceFigures()
{
    QVector<int> shifts(m_background.words.size(), 0);
    for (const Figure &figure : std::as_const(m_figures)) {
        // Across from its given place; its height is the screen's to set.
        QRect place(figure.given.left(), figure.label->y(), figure.given.width(), figure.label->height());
        int wanted = figure.label->WantedWidth() - place.width();
        const bool rightAligned = figure.label->alignment() & Qt::AlignRight;
        for (const int direction : {rightAligned ? -1 : 1, rightAligned ? 1 : -1}) {
            if (wanted <= 0)
                break;
            const int grown = Widen(figure.label, place, direction, wanted, shifts);
            if (direction > 0)
                place.setRight(place.right() + grown);
            else
                place.setLeft(place.left() - grown);
            wanted -= grown;
        }
        if (figure.label->geometry() != place)
            figure.label->setGeometry(place);
    }
    if (shifts != m_wordShifts) {
        m_wordShifts = shifts;
        m_picture = QPixmap();
        update();
    }
}

void Form::Build(const ScreenTables &tables)
{
    CreateControls(tables.controls);
    for (const CursorSpec &row : tables.cursors) {
        auto cursor = std::make_unique<RecordCursor>(QString::fromLatin1(row.name));
        if (row.recordSource && *row.recordSource)
            cursor->SetRecordSource(QString::fromLatin1(row.recordSource));
        AddCursor(*cursor);
        m_ownCursors.push_back(std::move(cursor));
    }
    for (const TimerSpec &row : tables.timers) {
        auto *timer = new FormTimer(this);
        timer->setObjectName(QString::fromLatin1(row.name));
        timer->SetInterval(row.interval);
        AddControl(timer);
    }
    for (const BindingSpec &row : tables.bindings) {
        QObject *control = Control<QObject>(QString::fromLatin1(row.control));
        auto *binding = dynamic_cast<FieldBinding *>(control);
        if (!binding)
            UnknownName("bound control", control->objectName());
        binding->SetDataSource(&Cursor(QString::fromLatin1(row.cursor)));
        if (row.field && *row.field)
            binding->SetDataField(QString::fromUtf8(row.field));
    }
}

RecordCursor &Form::Cursor(const QString &name) const
{
    for (RecordCursor *cursor : m_cursors)
        if (cursor->Name() == name)
            return *cursor;
    UnknownName("cursor", name);
}

void Form::UnknownName(const char *what, const QString &name) const
{
    qFatal("Screen %s has no %s named %s", qPrintable(Name()), what, qPrintable(name));
}

void Form::AddControl(QObject *control)
{
    // The second of two controls of one name would replace the first, and
    // the screen's wiring would reach the wrong one.
    if (m_controls.contains(control->objectName()))
        qFatal("Screen %s has two controls named %s", qPrintable(Name()), qPrintable(control->objectName()));
    m_controls.insert(control->objectName(), control);
}

void Form::AddCursor(RecordCursor &cursor)
{
    m_cursors.append(&cursor);
    // An error of the cursor's own work that the screen does not answer
    // still reaches the user.
    cursor.SetUnansweredErrorReporter(
        [&cursor](const DataStatus &status) { MsgBox(UnansweredErrorText(cursor, status)); });
}

namespace {
// Both kinds of memo take the same settings from the table.
template <class Memo>
Memo *NewMemo(QWidget *parent, const ControlSpec &row, const QPalette &boxes)
{
    auto *memo = new Memo(parent);
    if (row.style & ControlStyle::InkOnParchment)
        memo->setPalette(GreyedWhenDisabled(boxes));
    memo->SetLocked(row.style & ControlStyle::Locked);
    memo->SetHorizontalScrollBar(row.style & ControlStyle::ScrollBoth);
    return memo;
}
} // namespace

void Form::CreateControls(std::span<const ControlSpec> table)
{
    QPalette boxes = palette();
    boxes.setColor(QPalette::Base, ParchmentColour());
    boxes.setColor(QPalette::Text, InkColour());
    boxes.setColor(QPalette::WindowText, InkColour());
    boxes.setColor(QPalette::Button, ParchmentColour());
    boxes.setColor(QPalette::ButtonText, InkColour());
    boxes.setColor(QPalette::Highlight, InkColour());
    boxes.setColor(QPalette::HighlightedText, ParchmentColour());

    QVector<std::pair<int, QWidget *>> tabbed;
    for (const ControlSpec &row : table) {
        QWidget *parent = row.parent ? Control<QWidget>(QString::fromLatin1(row.parent)) : this;
        const QString text = QString::fromUtf8(row.text);
        QWidget *widget = nullptr;
        switch (row.kind) {
        case ControlKind::PictureButton: {
            auto *button = new PictureButton(parent);
            button->setText(text);
            button->SetHasDisabledPicture(row.style & ControlStyle::DisabledPicture);
            if (row.style & ControlStyle::LeftArrow)
                button->SetPicture(PictureButton::Picture::LeftArrow);
            if (row.style & ControlStyle::RightArrow)
                button->SetPicture(PictureButton::Picture::RightArrow);
            widget = button;
            break;
        }
        case ControlKind::Label: {
            auto *label = new BoundLabel(parent);
            label->setText(text);
            QPalette ink = label->palette();
            ink.setColor(QPalette::WindowText, InkColour());
            label->setPalette(ink);
            label->setAutoFillBackground(false);
            label->setWordWrap(row.style & ControlStyle::WordWrap);
            label->SetFitsItsWidth((row.style & ControlStyle::Chancery) && !(row.style & ControlStyle::WordWrap));
            label->SetGrowsDownwards(row.style & ControlStyle::GrowDown);
            Qt::Alignment align = Qt::AlignTop;
            align |= (row.style & ControlStyle::AlignRight)    ? Qt::AlignRight
                     : (row.style & ControlStyle::AlignCentre) ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
            label->setAlignment(align);
            widget = label;
            break;
        }
        case ControlKind::TextBox: {
            auto *box = new TextBox(parent);
            box->setText(text);
            box->setPalette(GreyedWhenDisabled(boxes));
            box->SetLocked(row.style & ControlStyle::Locked);
            widget = box;
            break;
        }
        case ControlKind::MemoBox: {
            auto *memo = NewMemo<MemoBox>(parent, row, boxes);
            memo->setPlainText(text);
            widget = memo;
            break;
        }
        case ControlKind::LongTextMemo: {
            auto *memo = NewMemo<LongTextMemo>(parent, row, boxes);
            memo->SetText(text);
            widget = memo;
            break;
        }
        case ControlKind::SortedList: {
            auto *list = new SortedListBox(parent);
            list->setPalette(GreyedWhenDisabled(boxes));
            widget = list;
            break;
        }
        case ControlKind::ComboBox: {
            auto *combo = new ComboBox(parent);
            combo->setPalette(GreyedWhenDisabled(boxes));
            combo->SetText(text);
            widget = combo;
            break;
        }
        case ControlKind::Frame: {
            auto *frame = new QFrame(parent);
            frame->setFrameShape(QFrame::NoFrame);
            widget = frame;
            break;
        }
        }
        widget->setObjectName(QString::fromLatin1(row.name));
        widget->setGeometry(TwipsRect(row.place.left, row.place.top, row.place.width, row.place.height));
        if (row.toolTip && *row.toolTip)
            widget->setToolTip(QString::fromUtf8(row.toolTip));
        if (row.style & ControlStyle::Chancery)
            widget->setFont(ChanceryFont(row.points > 0 ? row.points : 12, row.style & ControlStyle::Bold,
                                         row.style & ControlStyle::Italic));
        else if (row.kind != ControlKind::PictureButton && row.kind != ControlKind::Frame)
            widget->setFont(TextFont(row.points > 0 ? row.points : 9));
        if (row.style & ControlStyle::SizeToText)
            widget->adjustSize(); // from its given left and top, as wide and high as its text
        // A figure; a label sized to its text at design needs no more room.
        if (auto *label = qobject_cast<BoundLabel *>(widget); label && (row.style & ControlStyle::Chancery)
            && !(row.style & ControlStyle::WordWrap) && !(row.style & ControlStyle::SizeToText)) {
            m_figures.append({label, label->geometry()});
            connect(label, &BoundLabel::WidthWanted, this, &Form::PlaceFigures);
        }
        if (row.style & ControlStyle::Disabled)
            widget->setEnabled(false);
        if (row.style & ControlStyle::Hidden)
            widget->setVisible(false);
        if (row.tab >= 0)
            tabbed.append({row.tab, widget});
        else if (row.kind == ControlKind::PictureButton)
            widget->setFocusPolicy(Qt::NoFocus);
        AddControl(widget);
        m_controlOrder.append(widget->objectName());
    }
    PlaceFigures();
    // Stable, so that a fault names the two controls in the table's order.
    std::stable_sort(tabbed.begin(), tabbed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (int i = 1; i < tabbed.size(); ++i) {
        // The table's order between the two would be left to chance.
        if (tabbed[i - 1].first == tabbed[i].first)
            qFatal("Screen %s gives tab index %d to both %s and %s", qPrintable(Name()), tabbed[i].first,
                   qPrintable(tabbed[i - 1].second->objectName()), qPrintable(tabbed[i].second->objectName()));
        QWidget::setTabOrder(tabbed[i - 1].second, tabbed[i].second);
    }
    if (!tabbed.isEmpty()) {
        // The focus starts on the first control in tab order that can take it.
        QVector<QWidget *> order;
        for (const auto &entry : tabbed)
            order.append(entry.second);
        m_tabOrder = order;
    }
}

void Form::GiveFirstFocus()
{
    for (QWidget *w : std::as_const(m_tabOrder)) {
        if (w->isEnabled() && w->isVisibleTo(this) && w->focusPolicy() != Qt::NoFocus) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void Form::OnCloseBox()
{
    if (auto *close = FindControl<PictureButton>(QStringLiteral("cmdClose")))
        close->click();
    else
        Forms::Unload(Name());
}

void Form::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    // The window frame's close box: the screen decides.
    event->ignore();
    if (CanClose())
        OnCloseBox();
}

bool Form::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        auto &runTime = FormsRunTime::Instance();
        // The system answers the program's requests late and in order. A
        // report of another window than the one last asked for is an answer
        // to an older request, which the program has overtaken: acting on
        // it would take the activation back, and asking again would set two
        // windows asking in turn for ever. Anything else is the user's doing.
        const bool stale = runTime.requested && runTime.requested != this;
        runTime.requested = nullptr;
        if (!stale && isVisible() && runTime.loaded.value(Name()) == this && !runTime.loading.contains(this))
            FormsRunTime::Activated(this);
    } else if (event->type() == QEvent::Show && !m_shownBefore) {
        m_shownBefore = true;
        PlaceFigures();
        GiveFirstFocus();
    } else if (event->type() == QEvent::LayoutRequest) {
        // A label whose text code sets directly asks its window for a new
        // layout; a figure among them may need another width.
        PlaceFigures();
    } else if (event->type() == QEvent::UpdateRequest && !PaintNow()) {
        return true;
    }
    return QWidget::event(event);
}

// A list that fills at a tick a millisecond changes its count, and so asks
// for a paint, a thousand times a second; the eye sees no more than a frame
// in 16 ms. A request within a frame of the last paint is held back and made
// again when the frame is over, so what changed meanwhile is painted at once.
bool Form::PaintNow()
{
    constexpr int FrameMs = 16;
    if (m_sincePaint.isValid() && m_sincePaint.elapsed() < FrameMs) {
        if (!m_heldPaint.isActive())
            m_heldPaint.start(int(FrameMs - m_sincePaint.elapsed()));
        return false;
    }
    m_sincePaint.start();
    return true;
}

bool Form::HandleKey(QKeyEvent *event, QWidget *receiver)
{
    const auto usable = [](PictureButton *b) { return b && b->isEnabled() && b->isVisible(); };
    if (event->key() == Qt::Key_Escape) {
        if (!usable(m_cancelButton))
            return false;
        m_cancelButton->click();
        return true;
    }
    // The key goes to the control that has the focus, or to an inner part of
    // it (a memo's viewport).
    for (QWidget *w = receiver; w && w != this; w = w->parentWidget()) {
        if (auto *button = qobject_cast<PictureButton *>(w)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        if (auto *memo = qobject_cast<MemoBox *>(w); memo && !memo->isReadOnly())
            return false; // a new line
        if (auto *memo = qobject_cast<LongTextMemo *>(w); memo && !memo->IsLocked())
            return false;
    }
    if (!usable(m_defaultButton))
        return false;
    m_defaultButton->click();
    return true;
}

namespace Forms {

void Register(const QString &name, Factory factory)
{
    FormsRunTime::Instance().factories.insert(name, std::move(factory));
}

void ResetRegistrations()
{
    FormsRunTime::Instance().factories.clear();
}

bool IsRegistered(const QString &name)
{
    return FormsRunTime::Instance().factories.contains(name);
}

Form *Find(const QString &name)
{
    return FormsRunTime::Instance().loaded.value(name);
}

bool IsLoaded(const QString &name)
{
    return Find(name) != nullptr;
}

Form *Load(const QString &name)
{
    auto &runTime = FormsRunTime::Instance();
    if (Form *form = Find(name))
        return form;
    const auto factory = runTime.factories.value(name);
    if (!factory)
        return nullptr;
    Form *form = factory();
    form->setObjectName(name);
    runTime.loaded.insert(name, form);
    runTime.loading.insert(form);
    FormsRunTime::RunLoad(form);
    runTime.loading.remove(form);
    // The screen's cursors are open once its load handling has returned. A
    // file that another program holds is said once: each cursor after the
    // first that met it would wait as long again and say the same, so those
    // open when first used.
    for (RecordCursor *cursor : form->Cursors())
        if (cursor->OpenAfterLoad().IsBusy())
            break;
    if (form->isVisible())
        Activate(form);
    return form;
}

void Show(const QString &name)
{
    Form *form = Load(name);
    if (!form)
        return;
    form->show();
    form->raise();
    if (!FormsRunTime::Instance().loading.contains(form))
        Activate(form);
}

void Hide(const QString &name)
{
    Form *form = Find(name);
    if (!form || !form->isVisible())
        return;
    form->hide();
    FormsRunTime::Instance().HandBackActivation(form);
}

void Unload(const QString &name)
{
    auto &runTime = FormsRunTime::Instance();
    Form *form = Find(name);
    if (!form)
        return;
    FormsRunTime::RunUnload(form);
    for (RecordCursor *cursor : form->Cursors())
        cursor->CloseForUnload();
    runTime.Forget(form);
    FormsRunTime::SetClosing(form);
    const bool wasVisible = form->isVisible();
    form->close();
    form->hide();
    if (wasVisible)
        runTime.HandBackActivation(form);
    form->deleteLater();
}

void Release(const QString &name)
{
    auto &runTime = FormsRunTime::Instance();
    Form *form = Find(name);
    if (!form)
        return;
    runTime.Forget(form);
    FormsRunTime::SetClosing(form);
    form->hide();
    form->deleteLater();
}

void ReleaseAll()
{
    const auto names = FormsRunTime::Instance().loaded.keys();
    for (const QString &name : names)
        Release(name);
}

Form *ActiveForm()
{
    return FormsRunTime::Instance().active;
}

void Activate(Form *form)
{
    auto &runTime = FormsRunTime::Instance();
    if (!form)
        return;
    // The window system is asked even when the form is the program's active
    // window already: a request it has not answered yet (Qt asks for the
    // activation of a window that a mouse press lands on) may be on its way
    // to another window, which would keep the keys when it closes.
    if (form->isVisible()) {
        runTime.requested = form;
        form->raise();
        form->activateWindow();
    }
    FormsRunTime::Activated(form);
}

} // namespace Forms
