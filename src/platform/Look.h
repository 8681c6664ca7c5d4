#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QVector>

// The program's one look: ink on parchment, a chancery hand for figures.

inline constexpr int TwipsPerPixel = 15;
int Twips(int twips);
QRect TwipsRect(int left, int top, int width, int height);

// &H00113356& and &H009ECCDD& of the Windows program (stored there as BGR).
QColor InkColour();
QColor ParchmentColour();
// The palette with faded ink for its disabled state, so that a box the
// screen disables (a list while it loads) looks disabled.
QPalette GreyedWhenDisabled(QPalette palette);

// BlackChancery is not packaged for Linux; the free chancery faces stand in.
QStringList ChanceryFamilies();
QFont ChanceryFont(double points, bool bold = false, bool italic = false);
// The plain face of labels and lists.
QFont TextFont(double points = 9);

// A word painted into a screen's background picture.
struct BackgroundWord
{
    QString text;
    int left = 0; // twips, top-left of the text
    int top = 0;
    double points = 12;
    bool bold = true;
    bool italic = true;
};

struct Background
{
    QString title;            // painted large along the top, centred
    bool darkEdges = true;
    bool inkwell = false;     // inkwell and quill at the top right
    bool singleBorder = false; // a thin dark line around the window's edge
    QVector<BackgroundWord> words;
};

// Paints parchment of the given size with the background's title and words.
QPixmap PaintBackground(const QSize &size, const Background &background);
