#pragma once

#include <QStringView>

struct sqlite3;

// One comparison of texts without regard to letter case, for all of Unicode
// (Ä equals ä), shared by the database's collation, the program's finds and
// the sorted lists, so that a find, a grouped view and a list always agree on
// what "the same answer" is and where it stands.
//
// The order is the one a person expects, the same on every machine (no
// locale): first by the letters without their accents and without letter
// case (apple, Banana; Apfel and Äpfel side by side, both before Banana),
// then, among texts with the same letters, by their accents (Apfel before
// Äpfel). Two texts are equal only when they are equal but for letter case,
// so Ä equals ä and differs from A. It is a total order, as an index needs.

// 0 when the texts are equal but for letter case.
int CollateWithoutCase(QStringView a, QStringView b);
bool EqualWithoutCase(QStringView a, QStringView b);

// The order of sorted lists: CollateWithoutCase, then exactly, so that
// "Apple" and "apple" always stand in the same order.
int SortOrder(QStringView a, QStringView b);

// Name of the collation inside the database file; every connection to the
// file must have it registered before it touches the views or indexes.
inline constexpr const char *CaseFreeCollation = "UNICODE_NOCASE";
int RegisterCaseFreeCollation(sqlite3 *db);

// The edition of the collation's order. A file records, as its user_version,
// the edition its indexes were built in; an index built in another order
// would send finds past rows that are there. Raised with every change of
// the order, so that older files have their indexes made anew.
inline constexpr int CollationEdition = 2;
