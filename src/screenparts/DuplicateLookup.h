#pragma once

#include <QString>

class BoundLabel;
class Form;
class PictureButton;
class QLabel;
class RecordCursor;

// One screen's duplicate test, by the names of its screen's controls: the
// duplicate cursor and its key field, the label of the shown riddle's key,
// the count label, and the pair of step buttons. Every screen has its
// duplicate key label `lblDups` and its figure `lblDups1`.
struct DuplicateLookupRow
{
    const char *cursor;
    const char *keyField;
    const char *shownKey;
    const char *count;
    bool attachCountAtMatch = false; // the count is attached at each match, not at design
    const char *next;
    const char *previous;
    const char *keyLabel = "lblDups";
    const char *figure = "lblDups1";
    // What the key is, in the words of a message.
    const char *keyNoun = "answer";
};

// Decides whether the selected key is shared: finds it in the duplicate
// source (without regard to case), then compares the row found with the key
// of the riddle shown exactly, letter case included. A match enables the two
// step buttons and shows the number; otherwise they are disabled and the
// figure reads "No". The caller has already moved its riddle cursor to the
// riddle with that key. A lookup that cannot read the file says so and
// leaves the key unshared, so that no step runs on a figure never read.
class DuplicateLookup
{
public:
    DuplicateLookup(const Form &screen, const DuplicateLookupRow &row);
    void Run(const QString &entry) const;

private:
    RecordCursor *m_duplicates;
    QString m_keyField;
    QString m_keyNoun;
    BoundLabel *m_duplicateKey;
    BoundLabel *m_shownKey;
    BoundLabel *m_count;
    bool m_attachCountAtMatch;
    QLabel *m_figure;
    PictureButton *m_next;
    PictureButton *m_previous;
};
