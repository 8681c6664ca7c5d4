#pragma once

#include <QString>

class BoundLabel;
class PictureButton;
class QLabel;
class RecordCursor;

// The parts of one screen that the duplicate test works on.
struct DuplicateLookupParts
{
    RecordCursor *duplicates = nullptr; // on riddleDuplicate or riddleAuthorDuplicate
    QString keyField;                   // AnswerField or AuthorField
    BoundLabel *duplicateKey = nullptr; // lblDups, bound to keyField of `duplicates`
    BoundLabel *shownKey = nullptr;     // the key of the riddle the screen shows
    BoundLabel *count = nullptr;        // shows NumberOfDups of `duplicates`
    bool attachCountAtMatch = false;    // `count` is attached at each match, not at design
    QLabel *figure = nullptr;           // lblDups1: the number, or "No"
    PictureButton *next = nullptr;
    PictureButton *previous = nullptr;
};

// Decides whether the selected key is shared: finds it in the duplicate
// source (without regard to case), then compares the row found with the key
// of the riddle shown exactly, letter case included. A match enables the two
// step buttons and shows the number; otherwise they are disabled and the
// figure reads "No". The caller has already moved its riddle cursor to the
// riddle with that key.
void DuplicateLookup(const DuplicateLookupParts &parts, const QString &entry);
