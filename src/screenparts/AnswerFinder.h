#pragma once

#include "data/DataStatus.h"

#include <QObject>
#include <QString>
#include <functional>

class DuplicateLookup;
class Form;
class IncrementalListLoader;
class RecordCursor;
class RecordSet;
class SortedListBox;

// One screen's finds by answer, by the names of its screen's controls and
// cursors: the list of answers, the cursor it is filled from and the field
// of its entries there, the riddle cursor, and the pair of arrows.
struct AnswerFinderRow
{
    const char *list;
    const char *listCursor;
    const char *listKey;
    // Whether a click moves the list cursor to the entry too, after the
    // riddle cursor, or only the arrows move it.
    bool listCursorFollowsClick;
    const char *riddles;
    const char *next;
    const char *previous;
};

// What a maintenance screen's list of answers and its two arrows do: a click
// on an entry shows the first riddle with that answer (riddles are found by
// their `Answer`), the arrows the next or the previous one.
//
// A find the file does not answer (another program holds it) moves no
// cursor. Showing the riddle then would show whatever riddle the cursor
// stood on, which need not have the answer asked for, and make it the riddle
// that Update or Delete acts on; so the user hears why nothing was shown and
// the screen keeps the riddle it shows. A failed find of the list cursor
// stops the handler too: the riddle cursor's find would wait for the same
// file again.
class AnswerFinder : public QObject
{
    Q_OBJECT
public:
    // `show` shows the riddle cursor's riddle once a find has moved it.
    AnswerFinder(const Form &screen, const AnswerFinderRow &row, IncrementalListLoader &loader,
                 const DuplicateLookup &duplicates, std::function<void()> show);

private:
    using Find = DataStatus (RecordSet::*)(const QString &field, const QString &key);
    void ListClick() const;
    void Step(Find find) const;

    SortedListBox *m_list;
    RecordCursor *m_listCursor;
    QString m_listKey;
    bool m_listCursorFollowsClick;
    RecordCursor *m_riddles;
    IncrementalListLoader &m_loader;
    const DuplicateLookup &m_duplicates;
    std::function<void()> m_show;
};
