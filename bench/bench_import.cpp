// The import of 10,000 exchange records through both steps of the import
// screen, against two anchors measured in the same run: a bare SQLite insert
// of the same 10,000 riddles in one transaction, and the staged floor, the
// work the two steps must do through their staging tables done bare with
// prepared statements, one transaction a step.
//
// The records are generated (always the same ones): bodies of varied
// lengths, a few of them longer than the 1530 characters a riddle keeps, so
// that the over-length warning comes up. Each run works on a fresh copy of
// the delivered file. Reported, each with its goal and PASS or MISS:
//   - the whole import (Process Imports and Process Riddles) against the
//     staged floor: within 1.3 times (and, for comparison, its ratio to the
//     bare insert);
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
#include "platform/PictureButton.h"
#include "platform/Form.h"
#include "platform/LongTextMemo.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "screenparts/RiddleClipboardText.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int Records = 10000;
constexpr int OverLong = 12;
const int Runs = qEnvironmentVariableIntValue("BENCH_RUNS") >= 5 ? qEnvironmentVariableIntValue("BENCH_RUNS") : 5;
// The whole import against the staged floor, the same work done bare.
constexpr double TargetRatio = 1.3;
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

// One statement, prepared once and stepped as often as needed.
class Prepared
{
public:
    Prepared(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Prepared() { sqlite3_finalize(m_stmt); }
    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;
    sqlite3_stmt *get() const { return m_stmt; }
    // Runs a statement that returns no rows.
    void Run(sqlite3 *db) const
    {
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            std::printf("staged floor failed: %s\n", sqlite3_errmsg(db));
        sqlite3_reset(m_stmt);
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

QString ColumnText(sqlite3_stmt *stmt, int column)
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt, column));
}

// The second anchor: the work the two steps must do through their staging
// tables, done bare. Process Imports deletes the old staged rows but the
// last, saves the memo row and reads it back, and stages each record, the
// first into the surviving row. Process Riddles reads each staged record,
// passes its body through the scratch row and reads it back, and inserts
// the riddle. Statements are prepared once, each step is one transaction.
// What the screen costs beyond this is its cursors and bound controls.
double StagedFloorMs(const QString &path, const QString &text)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    RegisterCaseFreeCollation(db);
    const Clock::time_point start = Clock::now();
    qint64 stored = 0;
    {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        Prepared clear(db, "DELETE FROM crypticdbimported WHERE ID <> (SELECT MAX(ID) FROM crypticdbimported)");
        Prepared saveMemo(db, "UPDATE crypticdbclipboard SET clipboard = ?1");
        Prepared readMemo(db, "SELECT clipboard FROM crypticdbclipboard ORDER BY ID LIMIT 1");
        Prepared first(db, "UPDATE crypticdbimported SET \"import\" = ?1");
        Prepared stage(db, "INSERT INTO crypticdbimported (\"import\") VALUES (?1)");
        clear.Run(db);
        BindText(saveMemo.get(), 1, text);
        saveMemo.Run(db);
        QString memo;
        if (sqlite3_step(readMemo.get()) == SQLITE_ROW)
            memo = ColumnText(readMemo.get(), 0);
        sqlite3_reset(readMemo.get());
        const RecordScan scan = ScanExchangeRecords(memo);
        for (qsizetype i = 0; i < scan.records.size(); ++i) {
            const Prepared &statement = i == 0 ? first : stage;
            BindText(statement.get(), 1, scan.records[i]);
            statement.Run(db);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        Prepared staged(db, "SELECT \"import\" FROM crypticdbimported ORDER BY ID");
        Prepared scratch(db, "UPDATE crypticdbimported2 SET riddlebody = ?1");
        Prepared readScratch(db, "SELECT riddlebody FROM crypticdbimported2 ORDER BY ID LIMIT 1");
        Prepared insert(db, "INSERT INTO crypticdb (Riddle, Riddle2, Riddle3, Riddle4, Riddle5, Riddle6, Answer, "
                            "Author) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        while (sqlite3_step(staged.get()) == SQLITE_ROW) {
            const RecordSplit split = SplitExchangeRecord(ColumnText(staged.get(), 0));
            RiddleParts parts;
            if (!split.body.isEmpty()) {
                BindText(scratch.get(), 1, split.body);
                scratch.Run(db);
                if (sqlite3_step(readScratch.get()) == SQLITE_ROW)
                    parts = SplitRiddleBody(ColumnText(readScratch.get(), 0));
                sqlite3_reset(readScratch.get());
            }
            if (JudgeRecord(split) != RecordVerdict::Store)
                continue;
            for (int p = 0; p < 6; ++p)
                BindText(insert.get(), p + 1, parts[size_t(p)]);
            BindText(insert.get(), 7, split.answer);
            BindText(insert.get(), 8, split.author);
            insert.Run(db);
            ++stored;
        }
        sqlite3_reset(staged.get());
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    const double ms = Milliseconds(Clock::now() - start);
    sqlite3_close(db);
    if (stored != Records)
        std::printf("the staged floor went wrong: %lld riddles stored\n", static_cast<long long>(stored));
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

// The screen opened on the file with the text pasted into its memo.
struct PastedScreen
{
    Form *screen = nullptr;
    LongTextMemo *memo = nullptr;
    double pasteMs = 0; // the paste and its repaint
};

PastedScreen OpenAndPaste(const QString &path, const QString &text)
{
    SetDatabasePathForTesting(path);
    PastedScreen pasted;
    Forms::Show(ScreenName::Import);
    pasted.screen = Forms::Find(ScreenName::Import);
    Repaint();
    pasted.memo = pasted.screen->Control<LongTextMemo>(QStringLiteral("txtMemo"));

    const Clock::time_point start = Clock::now();
    pasted.memo->selectAll();
    pasted.memo->insertPlainText(text); // what a paste does
    Repaint();
    pasted.pasteMs = Milliseconds(Clock::now() - start);
    return pasted;
}

ImportRun ImportOnce(const QString &path, const QString &text)
{
    ImportRun run;
    const PastedScreen pasted = OpenAndPaste(path, text);
    Form *screen = pasted.screen;
    run.pasteMs = pasted.pasteMs;

    Clock::time_point start = Clock::now();
    screen->Control<PictureButton>(QStringLiteral("cmdBustClipboard"))->click();
    const double importsAlone = Milliseconds(Clock::now() - start);
    Repaint();
    run.importsMs = Milliseconds(Clock::now() - start);
    run.memoAfter = pasted.memo->Text();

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
    SecondRun run;
    const PastedScreen pasted = OpenAndPaste(path, text);
    Form *screen = pasted.screen;
    run.pasteMs = pasted.pasteMs;
    const Clock::time_point start = Clock::now();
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

// The spread of the runs: the fastest and the slowest.
QString Spread(const std::vector<double> &values)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QStringLiteral("spread %1-%2 ms").arg(*low, 0, 'f', 1).arg(*high, 0, 'f', 1);
}

const char *Verdict(bool pass)
{
    return pass ? "PASS" : "MISS";
}

// --- the memo's answer times -------------------------------------------------
//
// The import screen's memo holding an export of millions of characters on
// one line, as the user meets it: focused, its caret blinking.
//   - a paste of 4,000,000 characters through the clipboard: the time until
//     the screen answers again (paint included), under a second; anchor: a
//     stock text box given the same text with a record a line;
//   - with 11.7 million characters in the focused memo, how late the event
//     loop answers a ping due every 10 ms, over 10 s: each under 50 ms;
//   - the CPU that the program uses over 3 s once 50 million characters are
//     pasted: 0 % (under 0.5 %), with an empty memo as anchor.
// Each figure is taken over at least five runs.

// One run of the event loop until a zero timer posted now has fired: how
// long until the screen answers again.
double AnswerAgainMs(Clock::time_point since)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    return Milliseconds(Clock::now() - since);
}

void PressKeys(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focused = QApplication::focusWidget();
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(focused, &press);
    QCoreApplication::sendEvent(focused, &release);
}

// The records over and over, cut at the given length.
QString OneLineOf(const QString &records, qsizetype length)
{
    QString text;
    text.reserve(length + records.size());
    while (text.size() < length)
        text += records;
    text.truncate(length);
    return text;
}

// A figure's median and the fastest and slowest of its runs.
struct Figures
{
    double median;
    double low;
    double high;
};

Figures FiguresOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The share of a core that the program uses while it waits, in per cent.
double IdleCpuPercent(int milliseconds)
{
    const double cpu = CpuSeconds();
    const Clock::time_point start = Clock::now();
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return 100.0 * (CpuSeconds() - cpu) / (Milliseconds(Clock::now() - start) / 1000.0);
}

// The latest that a ping due every 10 ms was answered, over the period.
double LatestPingMs(int milliseconds)
{
    constexpr int Every = 10;
    double latest = 0;
    Clock::time_point last = Clock::now();
    QTimer ping;
    ping.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ping, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        latest = std::max(latest, Milliseconds(now - last) - Every);
        last = now;
    });
    ping.start(Every);
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return latest;
}

// The import screen, shown and active, its memo focused.
LongTextMemo *ShownMemo(Form *&screen)
{
    Forms::Show(ScreenName::Import);
    screen = Forms::Find(ScreenName::Import);
    screen->activateWindow();
    auto *memo = screen->Control<LongTextMemo>(QStringLiteral("txtMemo"));
    memo->setFocus();
    Repaint();
    return memo;
}

void PasteIntoMemo(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    PressKeys(Qt::Key_A, Qt::ControlModifier);
    PressKeys(Qt::Key_V, Qt::ControlModifier);
}

void ReportMemoAnswers(const QString &path, const QString &records)
{
    const int runs = std::max(5, Runs);
    const QString paste = OneLineOf(records, 4'000'000);
    const QString held = OneLineOf(records, 11'700'000);
    const QString huge = OneLineOf(records, 50'000'000);
    QString lines = paste;
    lines.replace(ExchangeRecordTerminator, QString(ExchangeRecordTerminator) + u'\n');
    if (!FreshCopy(path)) {
        std::printf("cannot copy the delivered database\n");
        return;
    }
    SetDatabasePathForTesting(path);
    std::vector<double> pasted, anchor, pings, pingsEmpty, idle, idleEmpty;
    bool exact = true;
    for (int run = 0; run < runs; ++run) {
        Form *screen = nullptr;
        LongTextMemo *memo = ShownMemo(screen);
        memo->SetText(QString());
        Repaint();
        pingsEmpty.push_back(LatestPingMs(10'000));
        idleEmpty.push_back(IdleCpuPercent(3'000));

        QGuiApplication::clipboard()->setText(paste);
        PressKeys(Qt::Key_A, Qt::ControlModifier);
        Clock::time_point start = Clock::now();
        PressKeys(Qt::Key_V, Qt::ControlModifier);
        screen->repaint();
        pasted.push_back(AnswerAgainMs(start));
        exact = exact && memo->Text() == paste;

        PasteIntoMemo(held);
        Repaint();
        pings.push_back(LatestPingMs(10'000));

        PasteIntoMemo(huge);
        exact = exact && memo->Text().size() == huge.size();
        Repaint();
        idle.push_back(IdleCpuPercent(3'000));
        CloseScreen(screen);

        QPlainTextEdit stock;
        stock.resize(265, 173);
        stock.show();
        Repaint();
        start = Clock::now();
        stock.setPlainText(lines);
        stock.repaint();
        anchor.push_back(AnswerAgainMs(start));
    }
    if (!exact)
        std::printf("the memo's text is not the pasted text\n");
    const Figures p = FiguresOf(pasted);
    const Figures a = FiguresOf(anchor);
    const Figures g = FiguresOf(pings);
    const Figures ge = FiguresOf(pingsEmpty);
    const Figures i = FiguresOf(idle);
    const Figures e = FiguresOf(idleEmpty);
    std::printf("stock text box given the same %lld characters, a record a line: median %.1f ms, %.1f-%.1f ms over "
                "%d runs (anchor)\n",
                static_cast<long long>(paste.size()), a.median, a.low, a.high, runs);
    std::printf("memo paste of %lld characters on one line, until the screen answers: median %.1f ms, %.1f-%.1f ms, "
                "%.2f times the anchor (target < %.0f ms) %s\n",
                static_cast<long long>(paste.size()), p.median, p.low, p.high, p.median / a.median, FreezeTargetMs,
                Verdict(p.high < FreezeTargetMs));
    std::printf("latest ping answer over 10 s, empty focused memo: median %.1f ms, %.1f-%.1f ms (anchor)\n",
                ge.median, ge.low, ge.high);
    std::printf("latest ping answer over 10 s, %lld characters in the focused memo: median %.1f ms, %.1f-%.1f ms, "
                "%.2f times the anchor (target < 50 ms each) %s\n",
                static_cast<long long>(held.size()), g.median, g.low, g.high, g.median / std::max(ge.median, 0.01),
                Verdict(g.high < 50));
    std::printf("CPU over 3 s with an empty focused memo: median %.2f %%, %.2f-%.2f %% (anchor)\n", e.median, e.low,
                e.high);
    std::printf("CPU over 3 s after a paste of %lld characters: median %.2f %%, %.2f-%.2f %%, %.2f points over the "
                "anchor (target 0 %%, under 0.5 %%) %s\n",
                static_cast<long long>(huge.size()), i.median, i.low, i.high, i.median - e.median,
                Verdict(i.high < 0.5));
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
    std::vector<double> bare, floor, steps, ratios, paste, pasteLines, imports, importsAgain, riddles;
    for (int run = 0; run < Runs; ++run) {
        if (!FreshCopy(path)) {
            std::printf("cannot copy the delivered database\n");
            return 0;
        }
        bare.push_back(BareInsertMs(path, made.riddles));
        FreshCopy(path);
        floor.push_back(StagedFloorMs(path, made.text));
        FreshCopy(path);
        const ImportRun imported = ImportOnce(path, made.text);
        const bool warned = imported.memoAfter == OverLengthWarning(made.warned);
        if (imported.stored != Records || !warned)
            std::printf("the import went wrong: %lld riddles stored, warning %s\n",
                        static_cast<long long>(imported.stored), warned ? "right" : "wrong");
        steps.push_back(imported.stepsMs);
        ratios.push_back(imported.stepsMs / floor.back());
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
    const double floorMs = Median(floor);
    const double stepsMs = Median(steps);
    const double ratio = Median(ratios);
    std::printf("anchor: bare insert of %d riddles, one transaction: median %.1f ms, %s\n", Records, bareMs,
                qPrintable(Spread(bare)));
    std::printf("anchor: staged floor, both steps bare: median %.1f ms, %s, %.2f times the bare insert\n", floorMs,
                qPrintable(Spread(floor)), floorMs / bareMs);
    std::printf("whole import, both steps: median %.1f ms, %s, %.2f times the bare insert\n", stepsMs,
                qPrintable(Spread(steps)), stepsMs / bareMs);
    std::printf("whole import against the staged floor of its own run: median %.2f times, spread %.2f-%.2f "
                "(target <= %.1f) %s\n",
                ratio, *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
                TargetRatio, Verdict(ratio <= TargetRatio));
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
    ReportMemoAnswers(path, made.text);
    return 0;
}
