#pragma once

#include "platform/Look.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class BoundLabel;
class PictureButton;
class QKeyEvent;
class RecordCursor;

// What a screen's table says of one of its controls.
enum class ControlKind { PictureButton, Label, TextBox, MemoBox, LongTextMemo, SortedList, ComboBox, Frame };

namespace ControlStyle {
enum : unsigned {
    None = 0,
    Hidden = 1u << 0,
    AlignRight = 1u << 1,
    AlignCentre = 1u << 2,
    Chancery = 1u << 3, // the chancery face at `points`
    Bold = 1u << 4,
    Italic = 1u << 5,
    DisabledPicture = 1u << 6,
    LeftArrow = 1u << 7,
    RightArrow = 1u << 8,
    Locked = 1u << 9,
    WordWrap = 1u << 10,
    SizeToText = 1u << 11, // a label as wide and high as its caption
    ScrollBoth = 1u << 12, // a memo with both scroll bars
    InkOnParchment = 1u << 13,
    Disabled = 1u << 14,
    GrowDown = 1u << 15, // a word-wrapped label that grows downwards to show its whole caption
};
}

// A place in twips: left and top inside the window (or the frame), width and
// height.
struct TwipsPlace
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct ControlSpec
{
    const char *name;
    ControlKind kind;
    TwipsPlace place;
    const char *text = "";
    const char *toolTip = "";
    int tab = -1; // -1: not in the tab order
    unsigned style = ControlStyle::None;
    double points = 0;            // 0: the default size
    const char *parent = nullptr; // a frame of the same table
};

// A record cursor of the screen. Its record source may also be set later,
// where the screen's load names it.
struct CursorSpec
{
    const char *name;
    const char *recordSource = "";
};

// A label or text box bound to a cursor at design; with no field it is bound
// to the cursor but attached to nothing until the screen names a field.
struct BindingSpec
{
    const char *control;
    const char *cursor;
    const char *field = "";
};

struct TimerSpec
{
    const char *name;
    int interval; // milliseconds; a timer is disabled at design
};

// Everything a screen declares about itself, apart from its handlers.
struct ScreenTables
{
    std::span<const ControlSpec> controls = {};
    std::span<const CursorSpec> cursors = {};
    std::span<const TimerSpec> timers = {};
    std::span<const BindingSpec> bindings = {};
};

// A screen: one window with its controls, its record cursors and its
// handlers. Screens exist once each and are reached by name (see Forms).
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(const QString &name);
    ~Form() override;
    QString Name() const { return objectName(); }

    // The named control (or timer) of the screen's tables, of the given
    // kind. A name that the tables do not hold, or a control of another
    // kind, is a fault of the program: it stops at once with both names.
    template <class T>
    T *Control(const QString &name) const
    {
        T *control = qobject_cast<T *>(m_controls.value(name));
        if (!control)
            UnknownName("control", name);
        return control;
    }
    // The same, for a control the screen may not have: null then.
    template <class T>
    T *FindControl(const QString &name) const
    {
        return qobject_cast<T *>(m_controls.value(name));
    }
    QWidget *ControlWidget(const QString &name) const { return Control<QWidget>(name); }
    QList<QString> ControlNames() const { return m_controlOrder; }
    // The named cursor of the screen's table; an unknown name stops the
    // program as an unknown control does.
    RecordCursor &Cursor(const QString &name) const;
    const QVector<RecordCursor *> &Cursors() const { return m_cursors; }
    PictureButton *DefaultButton() const { return m_defaultButton; }
    PictureButton *CancelButton() const { return m_cancelButton; }

    // Redraw now, as the Windows program's Refresh of a form.
    void Repaint();
    // Where each word of the background picture stands now, in pixels, in
    // the order of the background's words.
    QVector<QRect> PaintedWordRects() const;

protected:
    friend class FormsRunTime;
    virtual void OnLoad() {}
    virtual void OnActivate() {}
    virtual void OnUnload() {}
    // The close box of the window frame. By default it does what the
    // screen's own close button does.
    virtual void OnCloseBox();
    // Whether the user may close the window at all.
    virtual bool CanClose() const { return true; }

    void SetInsideSize(int widthTwips, int heightTwips);
    void SetScreenPlace(int leftTwips, int topTwips);
    void SetBackground(const Background &background);
    // Creates the controls, cursors and timers of the tables and binds the
    // controls to their cursors, all in the tables' order.
    void Build(const ScreenTables &tables);
    void CreateControls(std::span<const ControlSpec> table);
    void AddCursor(RecordCursor &cursor);
    void SetDefaultButton(PictureButton *button) { m_defaultButton = button; }
    void SetCancelButton(PictureButton *button) { m_cancelButton = button; }

    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    // A figure that needs more than its given width takes the free
    // parchment beside its place: first away from its aligned edge, then
    // beyond it, pushing the painted words of its line ahead of it, never
    // over another control or out of the window.
    void PlaceFigures();
    int Widen(const BoundLabel *label, const QRect &place, int direction, int wanted, QVector<int> &shifts) const;
    QRect WordRect(int word, const QVector<int> &shifts) const;
    bool HandleKey(QKeyEvent *event, QWidget *receiver);
    void GiveFirstFocus();
    [[noreturn]] void UnknownName(const char *what, const QString &name) const;
    // A name the screen's tables give twice stops the program as an
    // unknown one does.
    void AddControl(QObject *control);
    bool PaintNow();

    QHash<QString, QObject *> m_controls;
    QList<QString> m_controlOrder;
    QVector<RecordCursor *> m_cursors;
    std::vector<std::unique_ptr<RecordCursor>> m_ownCursors;
    PictureButton *m_defaultButton = nullptr;
    PictureButton *m_cancelButton = nullptr;
    Background m_background;
    QVector<int> m_wordShifts; // pixels rightwards, one for each word
    struct Figure
    {
        BoundLabel *label;
        QRect given;
    };
    QVector<Figure> m_figures;
    QPixmap m_picture;
    QVector<QWidget *> m_tabOrder;
    bool m_closing = false;
    bool m_shownBefore = false;
    QElapsedTimer m_sincePaint;
    QTimer m_heldPaint;
};

// Sets up the run time's keys and activation; every Form does it, and so may
// a program or test before its first screen.
void InstallFormRunTime();

// The screens by name: load, show, hide, unload (close) and release, as the
// Windows form run time offered them, and the activation it handed back.
namespace Forms {
using Factory = std::function<Form *()>;
// A later registration under a name replaces the earlier one, so a test can
// put a stand-in in place of one of the program's screens.
void Register(const QString &name, Factory factory);
bool IsRegistered(const QString &name);
// Forgets every registration; tests start from nothing with it.
void ResetRegistrations();

// Creates the screen when it is not loaded and runs its load handling; its
// cursors open when that has returned. Null for a screen not registered.
Form *Load(const QString &name);
Form *Find(const QString &name);
bool IsLoaded(const QString &name);
// Loads when needed, shows and activates. Does nothing for an unknown name.
void Show(const QString &name);
void Hide(const QString &name);
// Runs the unload handling, writes the cursors' pending values, closes the
// window; the next use loads the screen anew.
void Unload(const QString &name);
// Gives up the program's hold on the screen without closing it: its
// unload handling does not run and its cursors write nothing.
void Release(const QString &name);
void ReleaseAll();

Form *ActiveForm();
// Makes the form the program's active window; its Activate runs when it
// was not active already.
void Activate(Form *form);
} // namespace Forms
