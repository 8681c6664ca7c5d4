-- The delivered riddle database. Built into riddledb.mdb by the build; the
-- program itself never creates the file or any of its tables.
--
-- UNICODE_NOCASE is the program's own collation (letter case ignored for all
-- of Unicode); it is registered on every connection that opens the file.

-- One row per riddle. The key gives the stored order: new rows go to the end,
-- and AUTOINCREMENT keeps a deleted riddle's key from ever being reused, so a
-- screen that remembers a riddle by its key never meets a different one.
CREATE TABLE crypticdb (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Riddle  TEXT NOT NULL DEFAULT '' CHECK (length(Riddle)  <= 255),
    Riddle2 TEXT NOT NULL DEFAULT '' CHECK (length(Riddle2) <= 255),
    Riddle3 TEXT NOT NULL DEFAULT '' CHECK (length(Riddle3) <= 255),
    Riddle4 TEXT NOT NULL DEFAULT '' CHECK (length(Riddle4) <= 255),
    Riddle5 TEXT NOT NULL DEFAULT '' CHECK (length(Riddle5) <= 255),
    Riddle6 TEXT NOT NULL DEFAULT '' CHECK (length(Riddle6) <= 255),
    Answer  TEXT NOT NULL DEFAULT '' CHECK (length(Answer)  <= 255),
    Author  TEXT NOT NULL DEFAULT '' CHECK (length(Author)  <= 255)
);

-- The finds and the grouped views go through these, so they stay quick with
-- a hundred thousand riddles.
CREATE INDEX crypticdb_answer ON crypticdb (Answer COLLATE UNICODE_NOCASE);
CREATE INDEX crypticdb_author ON crypticdb (Author COLLATE UNICODE_NOCASE);
-- The smallest index: its entries are keys only, filled in key order, so it
-- has a third to a half of the pages of the answer or author index. The
-- engine counts the riddles through it (the main menu's count at every
-- activation) instead of through one of those.
CREATE INDEX crypticdb_count ON crypticdb (ID);

-- Every riddle, equal answers next to one another.
CREATE VIEW riddleQuery AS
    SELECT ID, Riddle, Riddle2, Riddle3, Riddle4, Riddle5, Riddle6, Answer, Author
    FROM crypticdb
    ORDER BY Answer COLLATE UNICODE_NOCASE, ID;

-- Every riddle, equal authors next to one another.
CREATE VIEW riddleAuthorQuery AS
    SELECT ID, Riddle, Riddle2, Riddle3, Riddle4, Riddle5, Riddle6, Answer, Author
    FROM crypticdb
    ORDER BY Author COLLATE UNICODE_NOCASE, ID;

-- One row per non-empty answer that more than one riddle has. The answer is
-- spelled as the first riddle with it spells it (min() makes SQLite take the
-- bare column from that row), which is the riddle a find lands on first. The
-- groups come out of the index already in order, so the ORDER BY costs no
-- sort.
CREATE VIEW riddleDuplicate AS
    SELECT Answer AS AnswerField, COUNT(*) AS NumberOfDups, MIN(ID) AS FirstID
    FROM crypticdb
    WHERE Answer <> ''
    GROUP BY Answer COLLATE UNICODE_NOCASE
    HAVING COUNT(*) > 1
    ORDER BY Answer COLLATE UNICODE_NOCASE;

-- One row per non-empty author with the number of riddles, so the add
-- screen offers every author already known.
CREATE VIEW riddleAuthorDuplicate AS
    SELECT Author AS AuthorField, COUNT(*) AS NumberOfDups, MIN(ID) AS FirstID
    FROM crypticdb
    WHERE Author <> ''
    GROUP BY Author COLLATE UNICODE_NOCASE
    ORDER BY Author COLLATE UNICODE_NOCASE;

-- The help texts, one row.
CREATE TABLE Help (
    ID INTEGER PRIMARY KEY,
    General TEXT NOT NULL DEFAULT '',
    "By Answer" TEXT NOT NULL DEFAULT '',
    "By Author" TEXT NOT NULL DEFAULT '',
    Random TEXT NOT NULL DEFAULT '',
    Edit TEXT NOT NULL DEFAULT '',
    "Check" TEXT NOT NULL DEFAULT '',
    Import TEXT NOT NULL DEFAULT ''
);

-- The import screen's staging tables, with the rows they are delivered with.
CREATE TABLE crypticdbclipboard (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    clipboard TEXT NOT NULL DEFAULT ''
);
INSERT INTO crypticdbclipboard (clipboard) VALUES ('Paste riddles to be imported here...');

CREATE TABLE crypticdbimported (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    "import" TEXT NOT NULL DEFAULT ''
);
INSERT INTO crypticdbimported ("import") VALUES ('');

CREATE TABLE crypticdbimported2 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    riddlebody TEXT NOT NULL DEFAULT ''
);
INSERT INTO crypticdbimported2 (riddlebody) VALUES ('');
