#pragma once

#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

class BoundLabel;
class FormTimer;
class PictureButton;
class QLabel;
class QWidget;
class RecordCursor;
class SortedListBox;

// What one screen's loader works on. The five loader screens differ only in
// these parts, so they share one loader.
struct ListLoaderParts
{
    RecordCursor *cursor = nullptr;  // the list cursor, moved one record per tick
    BoundLabel *label = nullptr;     // bound to the list key field of `cursor`
    SortedListBox *list = nullptr;
    FormTimer *timer = nullptr;      // 1 ms; its tag holds the stop mark
    bool keepsCount = false;         // the screen has a count of list entries
    QLabel *countLabel = nullptr;    // where that count is shown, if anywhere
    QVector<QWidget *> held;         // disabled while loading, in this order
    PictureButton *stopButton = nullptr;
    bool selectFirstAtEnd = false;   // the end of loading selects entry 0
    std::function<void()> extraWork; // run at every change of `label`
};

// What the screen's load handler hands to Start. The loader runs the steps
// in the order the screens rely on; the screen's own work fits between them.
struct ListLoaderStart
{
    // The screen's steps after the timer is switched off and before the
    // cursors get their database.
    std::function<void()> afterTimerOff;
    // Every cursor of the screen that gets DatabasePath at the start, in order.
    QVector<RecordCursor *> cursors;
    // The screen's repaint; a screen that shows itself first does it here.
    std::function<void()> repaint;
};

// Fills a sorted list with the values of one field without blocking the
// screen: each timer tick moves the list cursor one record; the bound label's
// change hands each new value to the list. Equal neighbouring values leave
// the label unchanged, so a source in key order yields each key once.
//
// The loader connects the label's Change, the timer's Timer and the stop
// button's Click itself; the screen only starts it from its load handler.
class IncrementalListLoader : public QObject
{
    Q_OBJECT
public:
    enum class State { NotStarted, Loading, Ended };

    static inline const QString StopMark = QStringLiteral("!");

    explicit IncrementalListLoader(ListLoaderParts parts, QObject *parent = nullptr);

    void Start(const ListLoaderStart &start);
    // One timer event.
    void Tick();
    // One change of the loader label.
    void Step();
    // The stop button.
    void Stop();

    State LoaderState() const { return m_state; }
    bool IsLoading() const { return m_state == State::Loading; }
    // listdex: the number of list entries, where the screen keeps it.
    qsizetype Count() const { return m_count; }
    const ListLoaderParts &Parts() const { return m_parts; }

signals:
    // Loading has ended, by Stop or by the tick after the last record.
    void Ended();

private:
    void End();
    void GiveLoadingSetting();
    void GiveFinishedSetting();

    ListLoaderParts m_parts;
    State m_state = State::NotStarted;
    qsizetype m_count = 0;
    // The cursor has moved past its last record while loading runs. A find
    // of the screen made before the next tick moves the cursor back onto a
    // record; ticking on from there would add its keys again.
    bool m_passedEnd = false;
};
