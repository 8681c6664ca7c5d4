#pragma once

// The riddles of the benchmarks: always the same 100,000, generated from a
// fixed seed, with varied body lengths, about 30% of answers shared, mixed
// letter case and characters outside ASCII, and a few authors with thousands
// of riddles among many with a handful.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <utility>
#include <vector>

inline constexpr int RiddleTotal = 100000;

// A generator of our own (splitmix64), so that every build and every
// standard library makes the very same riddles.
class Random
{
public:
    explicit Random(quint64 seed)
        : m_state(seed)
    {
    }
    quint64 Next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < n
    qint64 Below(qint64 n) { return qint64((static_cast<unsigned __int128>(Next()) * quint64(n)) >> 64); }
    // lo <= result <= hi
    qint64 Between(qint64 lo, qint64 hi) { return lo + Below(hi - lo + 1); }
    template<typename T>
    void Shuffle(std::vector<T> &items)
    {
        for (size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[size_t(Below(qint64(i)))]);
    }

private:
    quint64 m_state;
};

struct Author
{
    QString name;
    int riddles;
};

// The answers and authors of every riddle, in insertion order.
struct Plan
{
    std::vector<QString> answers;
    std::vector<QString> authors;
    // Shared answers as first spelled, with the number of riddles that have
    // them; the first is the probe, "Äpfel" on five riddles in varied case.
    std::vector<std::pair<QString, int>> shared;
    QString heavyAuthor;
    int heavyAuthorRiddles = 0;
};

// Words in letter case as people type it.
QString Phrase(Random &random, int words);
// Mostly short bodies, some long ones, a few of the very longest.
int BodyLength(Random &random);
QString Body(Random &random, int length);

// The plan for `total` riddles: RiddleTotal unless a benchmark asks for more.
Plan MakePlan(Random &random, int total = RiddleTotal);
// Fills the file in one transaction, straight through the engine.
bool FillDatabase(const QString &path, const Plan &plan, Random &random, QString *error);
// A copy of the delivered file at `path` with the generated riddles.
bool MakeBenchDatabase(const QString &delivered, const QString &path, Plan *plan, QString *error,
                       int total = RiddleTotal);
