// The least a Qt Widgets program can do to show what the main menu shows:
// start, open the riddle file named on its command line, count the riddles
// and map one window of the menu's size with the count on it. bench_startup
// times the program against it in the same run.

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdio>
#include <sqlite3.h>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup_floor FILE\n");
        return 2;
    }
    sqlite3 *db = nullptr;
    long long riddles = -1;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *count = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM crypticdb", -1, &count, nullptr) == SQLITE_OK
            && sqlite3_step(count) == SQLITE_ROW)
            riddles = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    if (riddles < 0) {
        std::fprintf(stderr, "cannot count the riddles in %s\n", argv[1]);
        return 1;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Enigmora floor"));
    window.setFixedSize(450, 532);
    QLabel count(QString::number(riddles), &window);
    count.move(72, 144);
    window.show();
    return application.exec();
}
