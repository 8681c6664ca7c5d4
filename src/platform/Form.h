#pragma once

#include "platform/Look.h"

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>
#include <span>

class PictureButton;
class QKeyEvent;
class RecordCursor;

// What a screen's table says of one of its controls.
enum class ControlKind { PictureButton, Label, TextBox, MemoBox, SortedList, ComboBox, Frame };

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

struct ControlSpec
{
    const char *name;
    ControlKind kind;
    int left, top, width, height; // twips
    const char *text = "";
    const char *toolTip = "";
    int tabIndex = -1;            // -1: not in the tab order
    unsigned style = ControlStyle::None;
    double points = 0;            // 0: the default size
    const char *parent = nullptr; // a frame of the same table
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

    // The named control of the table, of the given kind.
    template <class T>
    T *Control(const QString &name) const
    {
        return qobject_cast<T *>(m_controls.value(name));
    }
    QWidget *ControlWidget(const QString &name) const { return m_controls.value(name); }
    QList<QString> ControlNames() const { return m_controlOrder; }
    const QVector<RecordCursor *> &Cursors() const { return m_cursors; }
    PictureButton *DefaultButton() const { return m_defaultButton; }
    PictureButton *CancelButton() const { return m_cancelButton; }

    // Redraw now, as the Windows program's Refresh of a form.
    void Repaint();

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
    void CreateControls(std::span<const ControlSpec> table);
    void AddCursor(RecordCursor &cursor);
    void SetDefaultButton(PictureButton *button) { m_defaultButton = button; }
    void SetCancelButton(PictureButton *button) { m_cancelButton = button; }

    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool HandleKey(QKeyEvent *event, QWidget *receiver);
    void GiveFirstFocus();

    QHash<QString, QWidget *> m_controls;
    QList<QString> m_controlOrder;
    QVector<RecordCursor *> m_cursors;
    PictureButton *m_defaultButton = nullptr;
    PictureButton *m_cancelButton = nullptr;
    Background m_background;
    QPixmap m_picture;
    QVector<QWidget *> m_tabOrder;
    bool m_closing = false;
    bool m_shownBefore = false;
};

// Sets up the run time's keys and activation; every Form does it, and so may
// a program or test before its first screen.
void InstallFormRunTime();

// The screens by name: load, show, hide, unload (close) and release, as the
// Windows form run time offered them, and the activation it handed back.
namespace Forms {
using Factory = std::function<Form *()>;
// A name keeps the first screen registered under it, so a test can put a
// stand-in in place before the start-up registers the program's own.
void Register(const QString &name, Factory factory);
bool IsRegistered(const QString &name);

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
