#include "data/TextCompare.h"

#include <QString>
#include <cstring>
#include <sqlite3.h>

int CollateWithoutCase(QStringView a, QStringView b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool EqualWithoutCase(QStringView a, QStringView b)
{
    return CollateWithoutCase(a, b) == 0;
}

int SortOrder(QStringView a, QStringView b)
{
    const int c = CollateWithoutCase(a, b);
    if (c != 0)
        return c;
    const int exact = a.compare(b, Qt::CaseSensitive);
    return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

namespace {

inline unsigned char AsciiFold(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// SQLite hands the collation UTF-8. Most answers are plain ASCII, so the
// common prefix is compared byte by byte; from the first non-ASCII byte on,
// the rest of both texts goes through the full Unicode comparison. The two
// agree, because an ASCII prefix folds the same way in both.
int CollateUtf8(void *, int lenA, const void *dataA, int lenB, const void *dataB)
{
    const auto *a = static_cast<const unsigned char *>(dataA);
    const auto *b = static_cast<const unsigned char *>(dataB);
    int i = 0;
    const int common = lenA < lenB ? lenA : lenB;
    for (; i < common; ++i) {
        const unsigned char ca = a[i];
        const unsigned char cb = b[i];
        if (ca >= 0x80 || cb >= 0x80)
            break;
        const unsigned char fa = AsciiFold(ca);
        const unsigned char fb = AsciiFold(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    // Identical bytes are equal texts: no need to decode them (an author's
    // index entries are mostly the very same spelling).
    if (lenA == lenB && std::memcmp(a + i, b + i, size_t(lenA - i)) == 0)
        return 0;
    const QString restA = QString::fromUtf8(reinterpret_cast<const char *>(a + i), lenA - i);
    const QString restB = QString::fromUtf8(reinterpret_cast<const char *>(b + i), lenB - i);
    return CollateWithoutCase(restA, restB);
}

} // namespace

int RegisterCaseFreeCollation(sqlite3 *db)
{
    return sqlite3_create_collation_v2(db, CaseFreeCollation, SQLITE_UTF8, nullptr, &CollateUtf8, nullptr);
}
