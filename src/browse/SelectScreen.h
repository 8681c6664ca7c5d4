#pragma once

#include "platform/Form.h"
#include "platform/Look.h"
#include "screenparts/DuplicateLookup.h"
#include "screenparts/IncrementalListLoader.h"
#include "screenparts/RiddleBodyLabels.h"
#include "screenparts/RiddleClipping.h"

#include <QString>
#include <QVector>
#include <memory>

class BoundLabel;
class DataStatus;
class MemoBox;
class PictureButton;
class SortedListBox;
class TextBox;

// One select screen as data: what the select-by-answer and select-by-author
// screens do not share. Everything else, the handlers above all, is one code
// for both, so the two cannot drift apart.
struct SelectScreenDesign
{
    QString name; // the name by which the run time finds the screen
    QString caption;
    int insideWidth = 0; // twips
    int insideHeight = 0;
    QVector<BackgroundWord> words;
    ScreenTables tables;
    ListLoaderRow loader;
    DuplicateLookupRow duplicates;
    ClippingLabels clipping;
    // The field the list holds, which every find compares with the entry.
    const char *keyField;
    // Shows the selected entry's 1-based position.
    const char *positionLabel;
    // The label of the riddle's second field on show (the author, or the
    // answer): detached with the body parts while the list loads, attached
    // to its field at each selection.
    const char *shownLabel;
    const char *shownField;
    // A box that takes the shown label's text at each selection and find,
    // and at no other time; null where the shown label is seen itself.
    const char *shownBox = nullptr;
    // After the load the list is held and Stop usable even when the list
    // cursor found no record at all; then only Stop releases the list.
    bool holdsListAfterLoad = false;
};

// The two select screens' designs, each beside its tables.
SelectScreenDesign SelectByAnswerDesign();
SelectScreenDesign SelectByAuthorDesign();

// A select screen: the sorted list of every key, filled in the background
// from start-up on; the first riddle of the key picked, how many riddles
// share it, and stepping through them.
class SelectScreen : public Form
{
    Q_OBJECT
public:
    explicit SelectScreen(const SelectScreenDesign &design);
    ~SelectScreen() override;

    const IncrementalListLoader &Loader() const { return *m_loader; }
    const RiddleClipping &Clipping() const { return *m_clipping; }

protected:
    void OnLoad() override;

private:
    void ListClick();
    void FindNext();
    void FindPrevious();
    void Step(const DataStatus &found, const QString &which);
    // The entry picked has no riddle stored under it: nothing is shown.
    void ShowNoRiddle();
    void ShowRiddle();
    QString KeyNoun() const;
    void Close();
    RecordCursor &DataDisplay1() const;

    // The controls the code uses, in the order of the tables; the labels
    // and the box that differ between the two designs are named for the
    // part they play.
    struct Ui
    {
        SortedListBox *lstAnswers = nullptr;
        MemoBox *txtRiddle = nullptr;
        // The select-by-author screen's answer box; null on the other.
        TextBox *shownBox = nullptr;
        BoundLabel *positionLabel = nullptr;
        BoundLabel *lblDups1 = nullptr;
        PictureButton *cmdFindPrevious = nullptr;
        PictureButton *cmdFindNext = nullptr;
        PictureButton *cmdStop = nullptr;
        PictureButton *cmdExport = nullptr;
        PictureButton *cmdCopy = nullptr;
        PictureButton *cmdHelp = nullptr;
        PictureButton *cmdClose = nullptr;
        BoundLabel *shownLabel = nullptr;
        RiddleBodyLabels lblRiddle{};
    };

    QString m_keyField;
    QString m_shownField;
    bool m_holdsListAfterLoad;

    Ui m_ui;

    std::unique_ptr<IncrementalListLoader> m_loader;
    std::unique_ptr<DuplicateLookup> m_duplicates;
    std::unique_ptr<RiddleClipping> m_clipping;
};
