#pragma once

#include <QStringView>

struct sqlite3;

// One comparison of texts without regard to letter case, for all of Unicode
// (Ä equals ä), shared by the database's collation and the program's finds,
// so that a find and a grouped view always agree on what "the same answer" is.

// 0 when the texts are equal but for letter case.
int CollateWithoutCase(QStringView a, QStringView b);
bool EqualWithoutCase(QStringView a, QStringView b);

// The order of sorted lists: without regard to case first, as a person reads
// (apple, Banana, cherry), then exactly, so that "Apple" and "apple" always
// stand in the same order.
int SortOrder(QStringView a, QStringView b);

// Name of the collation inside the database file; every connection to the
// file must have it registered before it touches the views or indexes.
inline constexpr const char *CaseFreeCollation = "UNICODE_NOCASE";
int RegisterCaseFreeCollation(sqlite3 *db);
