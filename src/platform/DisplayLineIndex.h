#pragma once

#include <QString>
#include <vector>

// Where a text is broken into the lines a memo shows. A line ends after each
// record terminator (U+00C6), after each CR, LF or CR LF, and, within a run
// without either, after at most LongestRun characters (after a space near
// that point where there is one). These breaks exist only on the screen: the
// text itself never holds them.
//
// Exchange text is one line of millions of characters; a text widget that
// shapes such a line whole freezes at every change. With these breaks no
// shown line is longer than LongestRun characters.
class DisplayLineIndex
{
public:
    static constexpr qsizetype LongestRun = 1000;
    // How far back from LongestRun a break looks for a space.
    static constexpr qsizetype SpaceLookBack = 80;

    DisplayLineIndex();
    void Rebuild(const QString &text);
    // The text now holds `inserted` characters at `position` where it held
    // `removed` before. Only the lines from the change up to the first line
    // start that did not move are scanned again.
    void Update(const QString &text, qsizetype position, qsizetype removed, qsizetype inserted);

    qsizetype Count() const;
    qsizetype Start(qsizetype line) const;
    // Where the line's shown characters end: before its CR, LF or CR LF.
    qsizetype End(const QString &text, qsizetype line) const;
    // The line that shows the position; a position at a break belongs to
    // the line that follows it.
    qsizetype LineOf(qsizetype position) const;
    // The most characters any line holds, its break included.
    qsizetype LongestLine() const;

private:
    // Scans from a line start and appends the line starts that follow.
    // Stops early once `resync`, given each start found, says that it has
    // put the rest of the index in place itself.
    template<typename Resync>
    void Scan(const QString &text, qsizetype from, Resync resync);

    std::vector<qsizetype> m_starts; // the first is always 0
    qsizetype m_size = 0;
    mutable qsizetype m_longest = -1; // worked out when asked for
};
