#pragma once

#include "data/DataStatus.h"

#include <QString>
#include <functional>

class DuplicateLookup;
class IncrementalListLoader;
class RecordCursor;
class RecordSet;
class SortedListBox;

// What a maintenance screen's list of answers and its two arrows do: a click
// on an entry shows the first riddle with that answer, the arrows the next or
// the previous one.
//
// A find the file does not answer (another program holds it) moves no
// cursor. Showing the riddle then would show whatever riddle the cursor
// stood on, which need not have the answer asked for, and make it the riddle
// that Update or Delete acts on; so the user hears why nothing was shown and
// the screen keeps the riddle it shows. A failed find of the list cursor
// stops the handler too: the riddle cursor's find would wait for the same
// file again.
class AnswerFinder
{
public:
    struct Parts
    {
        SortedListBox *list;
        // The cursor the list is filled from, and the field that holds its
        // entries there.
        RecordCursor *listCursor;
        QString listKey;
        // Whether a click moves the list cursor to the entry too, after the
        // riddle cursor, or only the arrows move it.
        bool listCursorFollowsClick;
        // The cursor on the riddles, found by their `Answer`.
        RecordCursor *riddles;
        IncrementalListLoader *loader;
        DuplicateLookup *duplicates;
        // Shows the riddle cursor's riddle once a find has moved it.
        std::function<void()> show;
    };

    explicit AnswerFinder(Parts parts);
    void ListClick() const;
    void FindNext() const;
    void FindPrevious() const;

private:
    using Find = DataStatus (RecordSet::*)(const QString &field, const QString &key);
    void Step(Find find) const;

    Parts m_parts;
};
