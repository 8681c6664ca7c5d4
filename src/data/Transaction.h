#pragma once

#include "data/DataStatus.h"

class Database;

// One write transaction on a database file, rolled back when it goes out of
// scope without a successful Commit, so that a step that fails part way
// through, or returns early, leaves the file as it was.
//
// It begins IMMEDIATE: the write lock is taken at the start, so a file that
// another program holds is found before any work is done, never at the first
// write half way through. Any read burst the connection holds is ended first,
// as before every write.
class Transaction
{
public:
    explicit Transaction(Database &database);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Whether the transaction began; why not, when it did not. Nothing may
    // be written through it unless this is success.
    DataStatus Status() const { return m_begun; }

    // Makes the writes lasting. A failure leaves them undone once the
    // transaction ends; a transaction that never began reports why here
    // too, so that its failure can never be taken for a commit.
    DataStatus Commit();
    // Undoes the writes now, before the transaction goes out of scope (so
    // that the cursors may read the file afresh at once). Success when the
    // engine has undone them itself already.
    DataStatus Rollback();

private:
    Database &m_database;
    DataStatus m_begun;
    bool m_open = false;
};
