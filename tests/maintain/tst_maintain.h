#pragma once

#include "data/RiddleRecord.h"

#include <QObject>
#include <QString>
#include <QVector>


// The maintenance screens: adding riddles and editing them.
class TestMaintain : public QObject
{
    Q_OBJECT

private slots:
    void init();

    // The add screen.
    void addTestsTheAnswerFirstThenTheBody_data();
    void addTestsTheAnswerFirstThenTheBody();
    void addStoresTheBodyInParts_data();
    void addStoresTheBodyInParts();
    void addAppendsWithoutAChangeOfTheAnswer();
    void twoAddsStoreTwoRiddles();
    void addStoresTheTextAsTyped();
    void refusalMessageStaysAfterAnAcceptedAdd();
    void addRefusedByTheDatabaseStoresNothing();
    void authorTooLongIsNamed_data();
    void authorTooLongIsNamed();
    void addToALockedFileSaysWhatWasNotDone();
    void pendingRowIsNeverStored();
    void authorListHoldsEachKnownAuthorOnce_data();
    void authorListHoldsEachKnownAuthorOnce();
    void authorListIsBuiltOnceOnly();
    void authorListUnreadableIsBuiltLater();
    void choosingAnAuthorFillsTheAuthorBox();
    void closeKeepsEveryState();

    // The edit screen.
    void updateTestsTheBodyFirstThenTheAnswer_data();
    void updateTestsTheBodyFirstThenTheAnswer();
    void refusedUpdateCanBeUndone();
    void updateRefusedByTheDatabaseStoresNothing();
    void firstRiddleIsShownWhileTheCursorStandsOnTheLast();
    void editsSurviveAnActivation();
    void listClickAndArrowsStepThroughAnAnswer();
    void answersDifferingInCaseKeepTheButtons();
    void unchangedUpdateLeavesTheRiddleAsItWas();
    void deletedRiddleIsNoLongerShown();
    void deletingTheOnlyRiddle();
    void riddleDeletedElsewhereIsReported_data();
    void riddleDeletedElsewhereIsReported();
    void lockedFileIsReportedAndKeepsTheEdit_data();
    void lockedFileIsReportedAndKeepsTheEdit();
    void lockedFileLeavesTheShownRiddle();
    void changedAnswerDoesNotEnterTheList();
    void loadingHoldsTheListAndTheButtons();
    void typingIsLimitedTo255Characters();
    void keysAndButtonsOfTheEditScreen();

    // The duplicate-check screen.
    void checkControlsStandAsDesigned_data();
    void checkControlsStandAsDesigned();
    void checkWindowKeysAndTabOrder();
    void checkShowsItselfWhileItsListOpens();
    void checkHoldsListAndDeleteWhileLoading();
    void checkClickInTheLastTickEndsLoading();
    void checkStepsThroughAnAnswer();
    void checkDeletesTheRiddleShown_data();
    void checkDeletesTheRiddleShown();
    void checkListOutlivesDeletedRiddles();
    void checkFirstRiddleInOtherCaseReadsNo();
    void checkComesBackFromHelpOnTheLastRiddle();
    void checkAndBackKeepEveryState();
    void checkRefusedDeleteKeepsTheRiddle_data();
    void checkRefusedDeleteKeepsTheRiddle();

    // With the whole program around them; it registers every screen, so it
    // comes last.
    void menuCountFollowsAddAndDelete();
};

// A screen that the user visits and leaves, so that the screen under test
// becomes active again.
inline const QString OtherScreen = QStringLiteral("frmOther");
void VisitOtherScreen();

QString Repeated(QChar c, qsizetype count);
// `count` characters outside the Basic Multilingual Plane: twice as many
// UTF-16 units as characters.
QString Astral(qsizetype count);
bool SameRiddle(const RiddleRecord &a, const RiddleRecord &b);
bool SameRiddles(const QVector<RiddleRecord> &a, const QVector<RiddleRecord> &b);
