#include "data/TextCompare.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// --- Reading code points ----------------------------------------------------

// UTF-16, as a QString holds text. A lone surrogate stands for itself.
class Utf16Reader
{
public:
    Utf16Reader(const char16_t *begin, const char16_t *end)
        : m_p(begin)
        , m_end(end)
    {
    }
    bool Next(char32_t &c)
    {
        if (m_p == m_end)
            return false;
        const char16_t unit = *m_p++;
        if (QChar::isHighSurrogate(unit) && m_p != m_end && QChar::isLowSurrogate(*m_p))
            c = QChar::surrogateToUcs4(unit, *m_p++);
        else
            c = unit;
        return true;
    }

private:
    const char16_t *m_p;
    const char16_t *m_end;
};

// UTF-8, as SQLite hands the collation its texts. A byte that begins no
// valid sequence reads as U+FFFD, as QString::fromUtf8 reads it.
class Utf8Reader
{
public:
    Utf8Reader(const unsigned char *begin, const unsigned char *end)
        : m_p(begin)
        , m_end(end)
    {
    }
    bool Next(char32_t &c)
    {
        if (m_p == m_end)
            return false;
        const unsigned char lead = *m_p++;
        if (lead < 0x80) {
            c = lead;
            return true;
        }
        int more = 0;
        char32_t value = 0;
        char32_t least = 0;
        if ((lead & 0xE0) == 0xC0) {
            more = 1, value = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2, value = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3, value = lead & 0x07, least = 0x10000;
        } else {
            c = 0xFFFD;
            return true;
        }
        if (m_end - m_p < more) {
            c = 0xFFFD;
            return true;
        }
        for (int i = 0; i < more; ++i) {
            if ((m_p[i] & 0xC0) != 0x80) {
                c = 0xFFFD;
                return true;
            }
            value = (value << 6) | (m_p[i] & 0x3F);
        }
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            c = 0xFFFD;
            return true;
        }
        m_p += more;
        c = value;
        return true;
    }

private:
    const unsigned char *m_p;
    const unsigned char *m_end;
};

// --- What a character sorts by ----------------------------------------------

inline char32_t Fold(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return QChar::toCaseFolded(c);
}

// The marks that put an accent, a cedilla, a ring or the like on a letter.
bool IsDiacritic(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF)
           || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Latin letters that Unicode does not break into a base letter and a mark,
// which a reader still takes for these letters.
const char *ReadAs(char32_t folded)
{
    switch (folded) {
    case 0x00DF: return "ss"; // ß
    case 0x00E6: return "ae"; // æ
    case 0x0153: return "oe"; // œ
    case 0x00F8: return "o";  // ø
    case 0x0142: return "l";  // ł
    case 0x0111: return "d";  // đ
    case 0x00F0: return "d";  // ð
    case 0x00FE: return "th"; // þ
    case 0x0127: return "h";  // ħ
    case 0x0131: return "i";  // ı
    case 0x0167: return "t";  // ŧ
    default: return nullptr;
    }
}

// What a case-folded character sorts by: its letters and its diacritics.
// A letter with diacritics is its base letter followed by them (é as e and
// an acute), a compatibility form is what it stands for (ﬁ as f i, Ａ as a),
// the letters above are read as a reader takes them, and a diacritic on its
// own is itself. Each result depends on the folded character alone, so
// texts equal but for case always sort by the same.
void AppendElements(char32_t folded, std::u32string &out)
{
    if (folded < 0x80 || IsDiacritic(folded)) {
        out += folded;
        return;
    }
    if (const char *read = ReadAs(folded)) {
        for (; *read; ++read)
            out += char32_t(*read);
        return;
    }
    // Hangul syllables already stand in the order of their parts.
    const bool hangul = folded >= 0xAC00 && folded <= 0xD7A3;
    if (!hangul && QChar::decompositionTag(folded) != QChar::NoDecomposition) {
        const QString decomposition = QChar::decomposition(folded);
        const QStringView parts(decomposition);
        Utf16Reader reader(parts.utf16(), parts.utf16() + parts.size());
        for (char32_t part; reader.Next(part);)
            AppendElements(Fold(part), out);
        return;
    }
    out += folded;
}

// AppendElements, worked out once for the characters most texts are made of.
class ElementTable
{
public:
    static constexpr char32_t Size = 0x3000;

    static const ElementTable &Instance()
    {
        static const ElementTable table;
        return table;
    }

    // The elements of a folded character below Size.
    void Elements(char32_t folded, const char32_t *&begin, const char32_t *&end) const
    {
        const char32_t entry = m_entries[folded];
        if (!(entry & Expanded)) {
            begin = &m_entries[folded];
            end = begin + 1;
            return;
        }
        begin = m_expansions.data() + ((entry & ~Expanded) >> 5);
        end = begin + (entry & 31);
    }

private:
    static constexpr char32_t Expanded = 0x80000000u;

    ElementTable()
        : m_entries(Size)
    {
        std::u32string elements;
        for (char32_t c = 0; c < Size; ++c) {
            elements.clear();
            AppendElements(c, elements);
            if (elements.size() == 1) {
                m_entries[c] = elements[0];
                continue;
            }
            m_entries[c] = Expanded | char32_t(m_expansions.size() << 5) | char32_t(elements.size());
            m_expansions.insert(m_expansions.end(), elements.begin(), elements.end());
        }
    }

    // A single element as itself; otherwise Expanded, the offset into
    // m_expansions shifted by 5, and the count (at most 18 in Unicode).
    std::vector<char32_t> m_entries;
    std::vector<char32_t> m_expansions;
};

// The elements of a text, one after the other.
template <class Reader>
class ElementStream
{
public:
    explicit ElementStream(Reader reader)
        : m_reader(reader)
    {
    }
    bool Next(char32_t &c)
    {
        while (m_at == m_end) {
            char32_t raw;
            if (!m_reader.Next(raw))
                return false;
            const char32_t folded = Fold(raw);
            if (folded < 0x80) {
                c = folded;
                return true;
            }
            if (folded < ElementTable::Size) {
                ElementTable::Instance().Elements(folded, m_at, m_end);
            } else {
                m_spill.clear();
                AppendElements(folded, m_spill);
                m_at = m_spill.data();
                m_end = m_at + m_spill.size();
            }
        }
        c = *m_at++;
        return true;
    }
    bool NextLetter(char32_t &c)
    {
        while (Next(c)) {
            if (!IsDiacritic(c))
                return true;
        }
        return false;
    }

private:
    Reader m_reader;
    const char32_t *m_at = nullptr;
    const char32_t *m_end = nullptr;
    std::u32string m_spill;
};

inline int Sign(char32_t a, char32_t b)
{
    return a < b ? -1 : 1;
}

inline int Longer(bool hasX, bool hasY)
{
    return hasX == hasY ? 0 : (hasX ? 1 : -1);
}

// The full comparison, in three rounds, each only where the one before
// found the texts alike: the letters (Apfel, Äpfel, Banana); then the
// diacritics, letter by letter, a letter without one first (Apfel, Äpfel);
// then the folded characters themselves (Strasse, Straße), where only texts
// equal but for case come out equal.
template <class Reader>
int CompareFrom(Reader a, Reader b)
{
    char32_t cx = 0;
    char32_t cy = 0;
    {
        ElementStream<Reader> x(a);
        ElementStream<Reader> y(b);
        for (;;) {
            const bool hasX = x.NextLetter(cx);
            const bool hasY = y.NextLetter(cy);
            if (!hasX || !hasY) {
                if (hasX != hasY)
                    return Longer(hasX, hasY);
                break;
            }
            if (cx != cy)
                return Sign(cx, cy);
        }
    }
    {
        // The letters are the same, so the elements differ only in the
        // diacritics between them; a letter weighs less than any diacritic.
        ElementStream<Reader> x(a);
        ElementStream<Reader> y(b);
        for (;;) {
            const bool hasX = x.Next(cx);
            const bool hasY = y.Next(cy);
            if (!hasX || !hasY) {
                if (hasX != hasY)
                    return Longer(hasX, hasY);
                break;
            }
            const char32_t wx = IsDiacritic(cx) ? cx : 0;
            const char32_t wy = IsDiacritic(cy) ? cy : 0;
            if (wx != wy)
                return Sign(wx, wy);
        }
    }
    for (;;) {
        const bool hasX = a.Next(cx);
        const bool hasY = b.Next(cy);
        if (!hasX || !hasY)
            return Longer(hasX, hasY);
        cx = Fold(cx);
        cy = Fold(cy);
        if (cx != cy)
            return Sign(cx, cy);
    }
}

inline unsigned AsciiFold(unsigned c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// Most answers are plain ASCII, and the collation runs at every step of an
// index, so the common ASCII prefix is compared unit by unit. Where two
// ASCII characters differ after folding, that decides: everything before
// them has the same letters and the same folded form, and each of them is a
// letter of its own. From the first character outside ASCII on, the rest of
// both texts goes through the full comparison, which gives the same result
// as comparing the texts whole because the prefix is equal in every respect.
template <class Unit, class Reader>
int Collate(const Unit *a, qsizetype lenA, const Unit *b, qsizetype lenB)
{
    const qsizetype common = lenA < lenB ? lenA : lenB;
    qsizetype i = 0;
    for (; i < common; ++i) {
        const unsigned ca = a[i];
        const unsigned cb = b[i];
        if (ca >= 0x80 || cb >= 0x80)
            break;
        const unsigned fa = AsciiFold(ca);
        const unsigned fb = AsciiFold(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    if (i == common) {
        if (lenA == lenB)
            return 0;
        // One is a prefix of the other; an ASCII character after it is a
        // further letter, so the shorter comes first.
        if (lenA > lenB ? unsigned(a[i]) < 0x80 : unsigned(b[i]) < 0x80)
            return lenA > lenB ? 1 : -1;
    }
    // Identical units are equal texts: no need to decode them (an author's
    // index entries are mostly the very same spelling).
    if (lenA == lenB && std::memcmp(a + i, b + i, size_t(lenA - i) * sizeof(Unit)) == 0)
        return 0;
    return CompareFrom(Reader(a + i, a + lenA), Reader(b + i, b + lenB));
}

int CollateUtf8(void *, int lenA, const void *dataA, int lenB, const void *dataB)
{
    return Collate<unsigned char, Utf8Reader>(static_cast<const unsigned char *>(dataA), lenA,
                                              static_cast<const unsigned char *>(dataB), lenB);
}

} // namespace

int CollateWithoutCase(QStringView a, QStringView b)
{
    return Collate<char16_t, Utf16Reader>(a.utf16(), a.size(), b.utf16(), b.size());
}

bool EqualWithoutCase(QStringView a, QStringView b)
{
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    const qsizetype common = a.size() < b.size() ? a.size() : b.size();
    qsizetype i = 0;
    for (; i < common; ++i) {
        const unsigned ca = pa[i];
        const unsigned cb = pb[i];
        if (ca >= 0x80 || cb >= 0x80)
            break;
        if (AsciiFold(ca) != AsciiFold(cb))
            return false;
    }
    Utf16Reader x(pa + i, pa + a.size());
    Utf16Reader y(pb + i, pb + b.size());
    for (;;) {
        char32_t cx = 0;
        char32_t cy = 0;
        const bool hasX = x.Next(cx);
        const bool hasY = y.Next(cy);
        if (!hasX || !hasY)
            return hasX == hasY;
        if (Fold(cx) != Fold(cy))
            return false;
    }
}

int SortOrder(QStringView a, QStringView b)
{
    const int c = CollateWithoutCase(a, b);
    if (c != 0)
        return c;
    const int exact = a.compare(b, Qt::CaseSensitive);
    return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

int RegisterCaseFreeCollation(sqlite3 *db)
{
    return sqlite3_create_collation_v2(db, CaseFreeCollation, SQLITE_UTF8, nullptr, &CollateUtf8, nullptr);
}
