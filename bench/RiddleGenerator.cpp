/*
 * Builds a large, repeatable set of riddles and writes it into a copy of a database file. MakePlan
 * draws answers and authors as two lists of equal length; FillDatabase then joins them by index
 * and draws each body only as it inserts the row. One Random runs through all of it, so the data
 * depends on the seed and on the order of the draws: a draw added, dropped or moved, or a changed
 * word list, alters what comes after it. MakeBenchDatabase runs the whole sequence, from copying
 * the file to filling it.
 */
#include "RiddleGenerator.h"

#include "data/RiddleRecord.h"
#include "data/TextCompare.h"

#include <QFile>
#include <QSet>
#include <sqlite3.h>

namespace {


// Words of the generated bodies and answers; some outside ASCII, one outside
// the Basic Multilingual Plane, so that lengths in characters are exercised.
const QStringList &Words()
{
    static const QStringList words = {
        QStringLiteral("apple"),   QStringLiteral("Äpfel"),   QStringLiteral("riddle"),  QStringLiteral("moon"),
        QStringLiteral("shadow"),  QStringLiteral("river"),   QStringLiteral("Straße"),  QStringLiteral("café"),
        QStringLiteral("naïve"),   QStringLiteral("key"),     QStringLiteral("door"),    QStringLiteral("winter"),
        QStringLiteral("Ærø"),     QStringLiteral("señor"),   QStringLiteral("über"),    QStringLiteral("Øresund"),
        QStringLiteral("garden"),  QStringLiteral("mirror"),  QStringLiteral("candle"),  QStringLiteral("echo"),
        QStringLiteral("stone"),   QStringLiteral("whisper"), QStringLiteral("clock"),   QStringLiteral("feather"),
        QStringLiteral("Москва"),  QStringLiteral("Ελλάδα"),  QStringLiteral("日本"),    QStringLiteral("🍎"),
        QStringLiteral("sleep"),   QStringLiteral("tongue"),  QStringLiteral("window"),  QStringLiteral("thread"),
        QStringLiteral("bridge"),  QStringLiteral("crown"),   QStringLiteral("glass"),   QStringLiteral("smoke"),
        QStringLiteral("silence"), QStringLiteral("secret"),  QStringLiteral("łódź"),    QStringLiteral("Ça"),
        QStringLiteral("fjörd"),   QStringLiteral("north"),   QStringLiteral("wheel"),   QStringLiteral("mountain"),
        QStringLiteral("needle"),  QStringLiteral("coin"),    QStringLiteral("map"),     QStringLiteral("storm")};
    return words;
}

// Letter case as people type it: mostly as written, sometimes capitalised,
// now and then all capitals or all small letters.
QString Cased(Random &random, const QString &text)
{
    // One roll picks the form: 0-69 as written, 70-84 capitalised, 85-94 all capitals, 95-99 all
    // small letters.
    const qint64 roll = random.Below(100);
    if (roll < 70)
        return text;
    if (roll < 85)
        return text.left(1).toUpper() + text.mid(1);
    if (roll < 95)
        return text.toUpper();
    return text.toLower();
}

// A spelling in other letter case is the same answer only where no letter's
// capital is longer (ß becomes SS); such a spelling keeps the original.
QString SameWithoutCase(const QString &spelling, const QString &original)
{
    return EqualWithoutCase(spelling, original) ? spelling : original;
}

// Lowers the text first, so the 70 rolls in 100 that Cased leaves alone give small letters instead
// of the original spelling. The result can still equal the original.
QString OtherCase(Random &random, const QString &text)
{
    return SameWithoutCase(Cased(random, text.toLower()), text);
}

} // namespace

QString Phrase(Random &random, int words)
{
    QStringList parts;
    for (int i = 0; i < words; ++i)
        parts << Cased(random, Words().at(int(random.Below(Words().size()))));
    return parts.join(u' ');
}

// Mostly short bodies, some long ones, a few of the very longest.
int BodyLength(Random &random)
{
    // Of 100 rolls, 2 give the limit itself, 58 give 10-200, 30 give 201-800 and 10 give 801 up to
    // the limit, which therefore must not be below 801.
    const qint64 roll = random.Below(100);
    if (roll < 2)
        return RiddleBodyLimit;
    if (roll < 60)
        return int(random.Between(10, 200));
    if (roll < 90)
        return int(random.Between(201, 800));
    return int(random.Between(801, RiddleBodyLimit));
}

QString Body(Random &random, int length)
{
    QString body;
    qsizetype characters = 0;
    // Adds whole words until there is enough, then cuts to the exact length, possibly inside a
    // word. For length 10, "apple " counts 6 and "riddle " brings it to 13, so the slice is "apple
    // ridd". The count is in characters, not in QString's UTF-16 units, which would count the
    // apple sign twice.
    while (characters < length) {
        const QString word = Cased(random, Words().at(int(random.Below(Words().size()))));
        body += word;
        body += u' ';
        characters += CharacterCount(word) + 1;
    }
    return CharacterSlice(body, 0, length);
}

Plan MakePlan(Random &random, int total)
{
    Plan plan;
    QSet<QString> taken; // case-folded answers in use

    // About 30% of the riddles share their answer with one to four others.
    const QString probe = QStringLiteral("Äpfel");
    // The probe is also one of the words, so Phrase can draw it by itself. Reserving it here keeps
    // its count at exactly the five spellings below.
    taken.insert(probe.toCaseFolded());
    plan.shared.emplace_back(probe, 5);
    for (const char *spelling : {"Äpfel", "äpfel", "ÄPFEL", "Äpfel", "äPFEL"})
        plan.answers.push_back(QString::fromUtf8(spelling));
    // The size is tested once per group, so the last group may overshoot: for 100,000 riddles the
    // goal is 30,000, and a group of five begun at 29,999 ends at 30,004.
    while (plan.answers.size() < size_t(total * 3 / 10)) {
        const QString answer = Phrase(random, int(random.Between(1, 3)));
        if (taken.contains(answer.toCaseFolded()))
            continue;
        taken.insert(answer.toCaseFolded());
        const int members = int(random.Between(2, 5));
        plan.shared.emplace_back(answer, members);
        for (int m = 0; m < members; ++m)
            plan.answers.push_back(random.Below(4) == 0 ? OtherCase(random, answer) : answer);
    }
    // The rest have answers of their own: words never end in digits, so a
    // numbered phrase is unlike every shared answer.
    for (int serial = 1; plan.answers.size() < size_t(total); ++serial)
        plan.answers.push_back(Phrase(random, int(random.Between(1, 3))) + QStringLiteral(" %1").arg(serial));
    // Cuts something only for totals under five, where the probe's spellings alone are too many.
    plan.answers.resize(size_t(total));
    // Scatters the members of a group over the insertion order. The authors are shuffled
    // separately, so an author is not tied to an answer.
    random.Shuffle(plan.answers);

    // A few authors with thousands of riddles, spelled in varied case now and
    // then; many with a handful.
    const std::vector<Author> heavy = {{QStringLiteral("Anon"), 9000},
                                       {QStringLiteral("Mara Kühn"), 6000},
                                       {QStringLiteral("J. R. Smith"), 4500},
                                       {QStringLiteral("Ólafur Ágústsson"), 3000},
                                       {QStringLiteral("The Riddler"), 2000}};
    // The count holds only for totals of 15,000 or more: the resize below cuts from the end, and
    // this author's entries are numbers 9,001 to 15,000 before the shuffle.
    plan.heavyAuthor = heavy[1].name;
    plan.heavyAuthorRiddles = heavy[1].riddles;
    for (const Author &author : heavy)
        for (int i = 0; i < author.riddles; ++i) {
            const qint64 roll = random.Below(100);
            plan.authors.push_back(roll < 95 ? author.name : roll < 98 ? SameWithoutCase(author.name.toUpper(), author.name)
                                                                       : SameWithoutCase(author.name.toLower(), author.name));
        }
    const QStringList first = {
        QStringLiteral("Anna"),  QStringLiteral("Björn"), QStringLiteral("Chloé"), QStringLiteral("David"),
        QStringLiteral("Eva"),   QStringLiteral("François"), QStringLiteral("Grace"), QStringLiteral("Hiro"),
        QStringLiteral("Inés"),  QStringLiteral("Jonas"), QStringLiteral("Kai"),   QStringLiteral("Lena"),
        QStringLiteral("Miłosz"), QStringLiteral("Nora"), QStringLiteral("Oscar"), QStringLiteral("Paul"),
        QStringLiteral("Queenie"), QStringLiteral("Rafael"), QStringLiteral("Søren"), QStringLiteral("Tess")};
    const QStringList last = {
        QStringLiteral("Adams"),  QStringLiteral("Brown"),  QStringLiteral("Çelik"),  QStringLiteral("Dupont"),
        QStringLiteral("Eriksson"), QStringLiteral("Fischer"), QStringLiteral("García"), QStringLiteral("Hansen"),
        QStringLiteral("Ivanova"), QStringLiteral("Jones"), QStringLiteral("Kowalski"), QStringLiteral("Lee"),
        QStringLiteral("Müller"), QStringLiteral("Novák"),  QStringLiteral("O'Brien"), QStringLiteral("Petrov"),
        QStringLiteral("Quinn"),  QStringLiteral("Rossi"),  QStringLiteral("Schäfer"), QStringLiteral("Tanaka")};
    // Folded names in use, the heavy authors' included, so that no small author adds to the
    // riddles of another.
    QSet<QString> names;
    for (const Author &author : heavy)
        names.insert(author.name.toCaseFolded());
    while (plan.authors.size() < size_t(total)) {
        QString name = QStringLiteral("%1 %2. %3")
                           .arg(first.at(int(random.Below(first.size()))))
                           .arg(QChar(u'A' + int(random.Below(26))))
                           .arg(last.at(int(random.Below(last.size()))));
        // There are 20 * 26 * 20 = 10,400 plain names, while 75,500 remaining riddles at 4.5 on
        // average need about 16,800 authors. Repeats are therefore expected, and digits are added
        // until the name is new: "Anna K. Lee", "Anna K. Lee7", "Anna K. Lee73".
        while (names.contains(name.toCaseFolded()))
            name += QString::number(random.Below(10));
        names.insert(name.toCaseFolded());
        const int riddles = int(random.Between(1, 8));
        for (int i = 0; i < riddles; ++i)
            plan.authors.push_back(name);
    }
    // The last author's riddles may run past the total by up to seven; cut before shuffling, only
    // that author loses any when the total exceeds the heavy authors' 24,500.
    plan.authors.resize(size_t(total));
    random.Shuffle(plan.authors);
    return plan;
}

namespace {
void BindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, needed because utf8 is gone when this
    // returns. Parameter indexes start at 1.
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

// Needs an existing file with the crypticdb table, an error pointer that is not null, and at least
// as many authors as answers.
bool FillDatabase(const QString &path, const Plan &plan, Random &random, QString *error)
{
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error and not a new, empty database.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        // A failed open can still leave a handle to release; its message has to be read first.
        sqlite3_close(db);
        return false;
    }
    // The indexes are ordered by the program's collation; without it the
    // engine refuses to touch them.
    RegisterCaseFreeCollation(db);
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *stmt = nullptr;
    ok = ok
        && sqlite3_prepare_v2(db,
                              "INSERT INTO crypticdb (Riddle, Riddle2, Riddle3, Riddle4, Riddle5, Riddle6, Answer, Author)"
                              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                              -1, &stmt, nullptr)
               == SQLITE_OK;
    for (size_t i = 0; ok && i < plan.answers.size(); ++i) {
        const RiddleParts parts = SplitRiddleBody(Body(random, BodyLength(random)));
        for (int p = 0; p < 6; ++p)
            BindText(stmt, p + 1, parts[p]);
        BindText(stmt, 7, plan.answers[i]);
        BindText(stmt, 8, plan.authors[i]);
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        // A statement must be reset before its parameters can be bound again for the next row.
        sqlite3_reset(stmt);
    }
    // Read before the finalize and close below, while the connection still holds the failure.
    if (!ok)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // After a failure no COMMIT has run, so closing rolls the open transaction back and no rows
    // stay. The statement is finalized earlier because sqlite3_close refuses a connection that
    // still has one.
    sqlite3_close(db);
    return ok;
}


bool MakeBenchDatabase(const QString &delivered, const QString &path, Plan *plan, QString *error, int total)
{
    // QFile::copy does not overwrite, so a file left from an earlier run would make it fail.
    QFile::remove(path);
    if (!QFile::copy(delivered, path)) {
        *error = QStringLiteral("cannot copy %1").arg(delivered);
        return false;
    }
    // The copy takes over the source's permissions; from a read-only source it could not be opened
    // for writing.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    Random random(0x456E69676D6F7261ull);
    Plan made = MakePlan(random, total);
    const bool ok = FillDatabase(path, made, random, error);
    // Handed over only after FillDatabase has used it, and also when filling failed, so the return
    // value decides whether the file matches the plan. Callers may pass null.
    if (plan)
        *plan = std::move(made);
    return ok;
}
