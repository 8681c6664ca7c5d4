/*
 * Gives the maintenance tests their common ground: a fresh set of registered screens for each
 * test, a way to leave a screen and return, and helpers that build texts and compare riddles.
 */
#include "tst_maintain.h"

#include "AllScreens.h"
#include "platform/Form.h"

#include <QtTest>

namespace {
class OtherForm : public Form
{
public:
    OtherForm()
        : Form(OtherScreen)
    {
        SetInsideSize(1500, 1500);
    }
};
} // namespace

void TestMaintain::init()
{
    // QtTest calls init before each test function and each data row, so the reset must come first
    // to drop what an earlier test registered.
    Forms::ResetRegistrations();
    RegisterAllScreens();
    Forms::Register(OtherScreen, [] { return new OtherForm; });
}

void VisitOtherScreen()
{
    Forms::Show(OtherScreen);
    Forms::Hide(OtherScreen);
}

QString Repeated(QChar c, qsizetype count)
{
    return QString(count, c);
}

QString Astral(qsizetype count)
{
    QString text;
    for (qsizetype i = 0; i < count; ++i)
        text += QString::fromUcs4(U"\U0001F9E9");
    return text;
}

bool SameRiddle(const RiddleRecord &a, const RiddleRecord &b)
{
    return a.parts == b.parts && a.answer == b.answer && a.author == b.author;
}

bool SameRiddles(const QVector<RiddleRecord> &a, const QVector<RiddleRecord> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!SameRiddle(a[i], b[i]))
            return false;
    return true;
}

QTEST_MAIN(TestMaintain)
