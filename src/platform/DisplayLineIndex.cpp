#include "platform/DisplayLineIndex.h"

#include <algorithm>

namespace {
constexpr char16_t RecordTerminator = u'\u00C6';

bool EndsLine(QChar c)
{
    return c == u'\n' || c == u'\r' || c == RecordTerminator || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}
} // namespace

DisplayLineIndex::DisplayLineIndex()
    : m_starts{0}
{
}

template<typename Resync>
void DisplayLineIndex::Scan(const QString &text, qsizetype from, Resync resync)
{
    const QChar *chars = text.constData();
    const qsizetype n = text.size();
    qsizetype lineStart = from;
    qsizetype i = from;
    while (i < n) {
        const QChar c = chars[i];
        if (EndsLine(c)) {
            i += (c == u'\r' && i + 1 < n && chars[i + 1] == u'\n') ? 2 : 1;
        } else {
            ++i;
            // A run that reaches its longest is cut, unless a break follows
            // anyway: the line would otherwise end in an empty one.
            if (i - lineStart < LongestRun || i >= n || EndsLine(chars[i]))
                continue;
            qsizetype cut = i;
            for (qsizetype k = i; k > i - SpaceLookBack; --k) {
                if (chars[k - 1] == u' ') {
                    cut = k;
                    break;
                }
            }
            // Never between the halves of a surrogate pair.
            if (chars[cut - 1].isHighSurrogate() && chars[cut].isLowSurrogate())
                ++cut;
            i = cut;
        }
        if (resync(i))
            return;
        m_starts.push_back(i);
        lineStart = i;
    }
}

void DisplayLineIndex::Rebuild(const QString &text)
{
    m_starts.assign(1, 0);
    m_size = text.size();
    m_longest = -1;
    Scan(text, 0, [](qsizetype) { return false; });
}

void DisplayLineIndex::Update(const QString &text, qsizetype position, qsizetype removed, qsizetype inserted)
{
    const qsizetype delta = inserted - removed;
    const qsizetype changeEnd = position + inserted; // in the new text
    // The line before the change is scanned too: its break may look at the
    // first changed character (a CR that an LF now follows, a cut run).
    const qsizetype first = std::max<qsizetype>(LineOf(position) - 1, 0);
    std::vector<qsizetype> old;
    old.assign(m_starts.begin() + first + 1, m_starts.end());
    m_starts.resize(first + 1);
    m_size = text.size();
    m_longest = -1;

    size_t next = 0; // the first old start not yet passed
    Scan(text, m_starts.back(), [&](qsizetype start) {
        // From a start past the change on, the scan sees only characters
        // that did not change; where the old index had the same start, the
        // rest of it holds, moved by the change's length.
        if (start < changeEnd)
            return false;
        const qsizetype was = start - delta;
        while (next < old.size() && old[next] < was)
            ++next;
        if (next < old.size() && old[next] == was) {
            for (size_t k = next; k < old.size(); ++k)
                m_starts.push_back(old[k] + delta);
            return true;
        }
        return false;
    });
}

qsizetype DisplayLineIndex::Count() const
{
    return qsizetype(m_starts.size());
}

qsizetype DisplayLineIndex::Start(qsizetype line) const
{
    return m_starts[size_t(line)];
}

qsizetype DisplayLineIndex::End(const QString &text, qsizetype line) const
{
    const qsizetype start = Start(line);
    qsizetype end = line + 1 < Count() ? Start(line + 1) : m_size;
    if (end > start) {
        const QChar last = text.at(end - 1);
        if (last == u'\n') {
            --end;
            if (end > start && text.at(end - 1) == u'\r')
                --end;
        } else if (last == u'\r' || last == QChar::LineSeparator || last == QChar::ParagraphSeparator) {
            --end;
        }
    }
    return end;
}

qsizetype DisplayLineIndex::LineOf(qsizetype position) const
{
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return qsizetype(it - m_starts.begin()) - 1;
}

qsizetype DisplayLineIndex::LongestLine() const
{
    if (m_longest < 0) {
        m_longest = 0;
        for (size_t i = 0; i < m_starts.size(); ++i) {
            const qsizetype end = i + 1 < m_starts.size() ? m_starts[i + 1] : m_size;
            m_longest = std::max(m_longest, end - m_starts[i]);
        }
    }
    return m_longest;
}
