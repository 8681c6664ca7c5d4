#pragma once

#include "data/DataStatus.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <array>
#include <functional>

class BoundLabel;
class Form;
class FormTimer;
class PictureButton;
class QLabel;
class QWidget;
class RecordCursor;
class SortedListBox;

// One screen's loader, by the names of its screen's controls: the list
// cursor, its key field, the hidden label bound to that field, the list, the
// timer, the count, the controls held while loading runs, the stop button and
// what the end of loading does. The five loader screens differ only in this.
struct ListLoaderRow
{
    enum class End { SelectsNothing, SelectsFirstEntry };

    const char *cursor;
    const char *listKey;
    const char *label;
    const char *list;
    const char *timer;
    bool keepsCount = false;            // listdex
    const char *countLabel = nullptr;   // where listdex is shown, if anywhere
    std::array<const char *, 3> held{}; // disabled while loading, in this order
    const char *stopButton = nullptr;
    End atEnd = End::SelectsNothing;
    // The source keeps equal keys together but for their letter case, so a
    // spelling can come back after another one ("Sky", "SKY", "Sky"): it is
    // listed once all the same. A list in stored order lists each run.
    bool eachSpellingOnce = false;
};

// The row's controls, found on the screen.
struct ListLoaderParts
{
    RecordCursor *cursor = nullptr;
    QString listKey;
    BoundLabel *label = nullptr;
    SortedListBox *list = nullptr;
    FormTimer *timer = nullptr; // 1 ms; its tag holds the stop mark
    bool keepsCount = false;
    QLabel *countLabel = nullptr;
    QVector<QWidget *> held;
    PictureButton *stopButton = nullptr;
    bool selectFirstAtEnd = false;
    bool eachSpellingOnce = false;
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
// button's Click itself; the screen starts it from its load handler and
// tells it when the user has picked an entry.
class IncrementalListLoader : public QObject
{
    Q_OBJECT
public:
    enum class State { NotStarted, Loading, Ended };

    static inline const QString StopMark = QStringLiteral("!");

    // `extraWork` runs at every change of the loader label once started.
    IncrementalListLoader(const Form &screen, const ListLoaderRow &row, std::function<void()> extraWork = {});

    void Start(const ListLoaderStart &start);
    // One timer event.
    void Tick();
    // One change of the loader label.
    void Step();
    // The stop button.
    void Stop();
    // The user picked an entry (or drew a riddle): the held controls are
    // usable, the stop button is not, and no further key enters the list.
    void EntryPicked();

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
    // A read failed: loading ends, and the user learns that the list is
    // incomplete and why.
    void EndIncomplete(const DataStatus &failure);
    // The first open or one move, without waiting on a file that another
    // program holds.
    DataStatus ReadWithoutWaiting(bool open);
    void GiveLoadingSetting();
    void GiveFinishedSetting();

    ListLoaderParts m_parts;
    std::function<void()> m_extraWork;
    State m_state = State::NotStarted;
    qsizetype m_count = 0;
    // The cursor has moved past its last record while loading runs. A find
    // of the screen made before the next tick moves the cursor back onto a
    // record; ticking on from there would add its keys again.
    bool m_passedEnd = false;
};
