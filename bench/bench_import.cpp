// The import of 10,000 exchange records through both steps of the import
// screen, against a bare SQLite insert of the same 10,000 riddles in one
// transaction, measured in the same run.
//
// The records are generated (always the same ones): bodies of varied
// lengths, a few of them longer than the 1530 characters a riddle keeps, so
// that the over-length warning comes up. Each run works on a fresh copy of
// the delivered file. Reported, each with its goal and PASS or MISS:
//   - the whole import (Process Imports and Process Riddles) against the bare
//     insert: within 2 times;
//   - the longest the screen is frozen by one thing the user does: pasting
//     the memo, each of the two steps, each with the repaint that follows;
//     under a second. The paste is measured twice: the text as an export
//     writes it, all on one line, and with each record on a line of its own,
//     as a text editor may have left it; Process Imports also once more on
//     the same file, when it first clears the 10,000 rows staged before.
// It always exits 0: it reports, it decides nothing.

#include "BenchClock.h"
#include "RiddleGenerator.h"
#include "data/DatabasePath.h"
#include "data/RiddleRecord.h"
#include "data/TextCompare.h"
#include "import/ExchangeRecords.h"
#include "import/ImportScreens.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "screenparts/RiddleClipboardText.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int Records = 10000;
constexpr int OverLong = 12;
const int Runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BENCH_RUNS") : 3;
constexpr double TargetRatio = 2.0;
constexpr double FreezeTargetMs = 1000;

struct Generated
{
    QString text;                      // the exchange text as pasted
    QString lines;                     // the same records, one per line
    std::vector<RiddleRecord> riddles; // what the import must store
    int warned = 0;                    // records whose body is cut, which earn the warning
};

// The shared word list has Ä and Æ, which are the exchange text's own
// separator and terminator: no exported riddle can hold them.
QString Exportable(QString text)
{
    return text.replace(ExchangeFieldSeparator, u'A').replace(ExchangeRecordTerminator, u'E');
}

Generated Generate()
{
    Random random(0x496D706F7274ull);
    Generated made;
    for (int i = 0; i < Records; ++i) {
        // Every so often a body longer than a riddle keeps.
        const bool overLong = i % (Records / OverLong) == Records / OverLong / 2;
        const int length = overLong ? int(random.Between(1600, 2400)) : BodyLength(random);
        const QString body = Exportable(Body(random, length));
        RiddleRecord riddle;
        riddle.parts = SplitRiddleBody(body);
        riddle.answer = Exportable(Phrase(random, int(random.Between(1, 3))));
        riddle.author = Exportable(Phrase(random, 2));
        const QString record = body + ExchangeFieldSeparator + QStringLiteral("Answer:   ") + riddle.answer
                               + ExchangeFieldSeparator + QStringLiteral("Author:   ") + riddle.author;
        made.text += record + ExchangeRecordTerminator;
        made.lines += (i ? QStringLiteral("\n") : QString()) + record + ExchangeRecordTerminator;
        made.warned += CharacterCount(body) > RiddleBodyLimit;
        made.riddles.push_back(riddle);
    }
    return made;
}

bool FreshCopy(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    if (!QFile::copy(QStringLiteral(ENIGMORA_DELIVERED_DB), path))
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

void BindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The anchor: the riddles, already cut, inserted with one prepared
// statement in one transaction.
double BareInsertMs(const QString &path, const std::vector<RiddleRecord> &riddles)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    RegisterCaseFreeCollation(db);
    const Clock::time_point start = Clock::now();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO crypticdb (Riddle, Riddle2, Riddle3, Riddle4, Riddle5, Riddle6, Answer, Author)"
                       " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                       -1, &stmt, nullptr);
    for (const RiddleRecord &r : riddles) {
        for (int p = 0; p < 6; ++p)
            BindText(stmt, p + 1, r.parts[size_t(p)]);
        BindText(stmt, 7, r.answer);
        BindText(stmt, 8, r.author);
        if (sqlite3_step(stmt) != SQLITE_DONE)
            std::printf("bare insert failed: %s\n", sqlite3_errmsg(db));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = Milliseconds(Clock::now() - start);
    sqlite3_close(db);
    return ms;
}

qint64 StoredRiddles(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    RegisterCaseFreeCollation(db); // the count reads the smallest index
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM crypticdb", -1, &stmt, nullptr);
    const qint64 count = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

// Lets the screen paint what the last action changed.
void Repaint()
{
    QCoreApplication::processEvents();
}

// As the user leaves it: Close puts the placeholder back into the memo row.
void CloseScreen(Form *screen)
{
    screen->Control<PictureButton>(QStringLiteral("cmdClose"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Repaint();
}

struct ImportRun
{
    double pasteMs = 0;   // the paste and its repaint
    double importsMs = 0; // Process Imports and its repaint
    double riddlesMs = 0; // Process Riddles and its repaint
    double stepsMs = 0;   // the two steps alone
    QString memoAfter; // what the memo shows once Process Imports is done
    qint64 stored = 0;
};

ImportRun ImportOnce(const QString &path, const QString &text)
{
    SetDatabasePathForTesting(path);
    ImportRun run;
    Forms::Show(ScreenName::Import);
    Form *screen = Forms::Find(ScreenName::Import);
    Repaint();
    auto *memo = screen->Control<MemoBox>(QStringLiteral("txtMemo"));

    Clock::time_point start = Clock::now();
    memo->selectAll();
    memo->insertPlainText(text); // what a paste does
    Repaint();
    run.pasteMs = Milliseconds(Clock::now() - start);

    start = Clock::now();
    screen->Control<PictureButton>(QStringLiteral("cmdBustClipboard"))->click();
    const double importsAlone = Milliseconds(Clock::now() - start);
    Repaint();
    run.importsMs = Milliseconds(Clock::now() - start);
    run.memoAfter = memo->Text();

    start = Clock::now();
    screen->Control<PictureButton>(QStringLiteral("cmdBustRiddle"))->click();
    const double riddlesAlone = Milliseconds(Clock::now() - start);
    Repaint();
    run.riddlesMs = Milliseconds(Clock::now() - start);
    run.stepsMs = importsAlone + riddlesAlone;

    CloseScreen(screen);
    run.stored = StoredRiddles(path);
    return run;
}

// The same file once more, as a user who imports again: the text with a
// record a line, and a Process Imports that first clears the 10,000 rows
// the last import staged.
struct SecondRun
{
    double pasteMs = 0;
    double importsMs = 0;
};

SecondRun ImportAgain(const QString &path, const QString &text)
{
    SetDatabasePathForTesting(path);
    SecondRun run;
    Forms::Show(ScreenName::Import);
    Form *screen = Forms::Find(ScreenName::Import);
    Repaint();
    auto *memo = screen->Control<MemoBox>(QStringLiteral("txtMemo"));
    Clock::time_point start = Clock::now();
    memo->selectAll();
    memo->insertPlainText(text);
    Repaint();
    run.pasteMs = Milliseconds(Clock::now() - start);
    start = Clock::now();
    screen->Control<PictureButton>(QStringLiteral("cmdBustClipboard"))->click();
    Repaint();
    run.importsMs = Milliseconds(Clock::now() - start);
    CloseScreen(screen);
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const char *Verdict(bool pass)
{
    return pass ? "PASS" : "MISS";
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MessageBoxRecorder messages;
    RegisterImportScreens();

    const Generated made = Generate();
    std::printf("%d exchange records, %lld characters; %d bodies over 1530 characters, %d records warned of\n",
                Records, static_cast<long long>(CharacterCount(made.text)), OverLong, made.warned);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("riddledb.mdb"));
    std::vector<double> bare, steps, paste, pasteLines, imports, importsAgain, riddles;
    for (int run = 0; run < Runs; ++run) {
        if (!FreshCopy(path)) {
            std::printf("cannot copy the delivered database\n");
            return 0;
        }
        bare.push_back(BareInsertMs(path, made.riddles));
        FreshCopy(path);
        const ImportRun imported = ImportOnce(path, made.text);
        const bool warned = imported.memoAfter == OverLengthWarning(made.warned);
        if (imported.stored != Records || !warned)
            std::printf("the import went wrong: %lld riddles stored, warning %s\n",
                        static_cast<long long>(imported.stored), warned ? "right" : "wrong");
        steps.push_back(imported.stepsMs);
        paste.push_back(imported.pasteMs);
        imports.push_back(imported.importsMs);
        riddles.push_back(imported.riddlesMs);
        const SecondRun again = ImportAgain(path, made.lines);
        pasteLines.push_back(again.pasteMs);
        importsAgain.push_back(again.importsMs);
    }
    for (const QString &text : messages.texts)
        std::printf("message: %s\n", qPrintable(text));

    const double bareMs = Median(bare);
    const double stepsMs = Median(steps);
    std::printf("bare insert of %d riddles, one transaction: median %.1f ms (anchor)\n", Records, bareMs);
    std::printf("whole import, both steps: median %.1f ms, %.2f times the bare insert (target <= %.1f) %s\n",
                stepsMs, stepsMs / bareMs, TargetRatio, Verdict(stepsMs / bareMs <= TargetRatio));
    const double worst = std::max({*std::max_element(paste.begin(), paste.end()),
                                   *std::max_element(pasteLines.begin(), pasteLines.end()),
                                   *std::max_element(imports.begin(), imports.end()),
                                   *std::max_element(importsAgain.begin(), importsAgain.end()),
                                   *std::max_element(riddles.begin(), riddles.end())});
    std::printf("screen frozen by the paste, all on one line: median %.1f ms (target < %.0f ms) %s\n", Median(paste),
                FreezeTargetMs, Verdict(Median(paste) < FreezeTargetMs));
    std::printf("screen frozen by the paste, a record a line: median %.1f ms (target < %.0f ms) %s\n",
                Median(pasteLines), FreezeTargetMs, Verdict(Median(pasteLines) < FreezeTargetMs));
    std::printf("screen frozen by Process Imports: median %.1f ms (target < %.0f ms) %s\n", Median(imports),
                FreezeTargetMs, Verdict(Median(imports) < FreezeTargetMs));
    std::printf("screen frozen by Process Imports over 10,000 staged rows: median %.1f ms (target < %.0f ms) %s\n",
                Median(importsAgain), FreezeTargetMs, Verdict(Median(importsAgain) < FreezeTargetMs));
    std::printf("screen frozen by Process Riddles: median %.1f ms (target < %.0f ms) %s\n", Median(riddles),
                FreezeTargetMs, Verdict(Median(riddles) < FreezeTargetMs));
    std::printf("longest freeze of any run: %.1f ms (target < %.0f ms) %s\n", worst, FreezeTargetMs,
                Verdict(worst < FreezeTargetMs));
    return 0;
}
