#pragma once

#include <QString>
#include <array>

class BoundLabel;
class Form;
class PictureButton;
class RecordCursor;

// The labels from which a browsing screen's Copy and Export read the riddle
// on show: the six body parts are lblRiddle1 to lblRiddle6 on every screen;
// the answer and the author labels differ.
struct ClippingLabels
{
    const char *answer;
    const char *author;
    // The cursor whose current riddle the labels show.
    const char *cursor = "DataDisplay1";
};

// One screen's Copy and Export: every text they build is appended to the
// screen's accumulated text, which then replaces whatever the clipboard held.
// The accumulation lasts as long as the screen, which is the whole run.
class RiddleClipping
{
public:
    enum class Format { Copy, Exchange };

    RiddleClipping(const Form &screen, const ClippingLabels &row);

    // A click of Copy or Export. On the select screens `otherButton` is the
    // other button of the pair, disabled for good so that the accumulated
    // text holds one format only; null where a screen has no lock.
    //
    // Until the screen's first selection (or draw) the body labels still
    // hold their design captions and no riddle is on show; a click then does
    // nothing at all, so neither junk text nor the lock comes of it.
    //
    // A riddle that another program has deleted since it was shown, or that
    // the file cannot tell about, is neither copied nor exported; nor is a
    // riddle whose exchange record no reader could split. The user is told
    // why, and the accumulated text, the clipboard and the lock stay as
    // they were.
    void Click(Format format, PictureButton *otherButton);

    bool HasRiddleOnShow() const;
    // clipping: the text built by the last click.
    const QString &Last() const { return m_clipping; }
    // clippingplus: every text built since start-up, in click order.
    const QString &Accumulated() const { return m_clippingPlus; }

private:
    bool RiddleStillStored(Format format) const;
    bool Exportable(PictureButton *copyButton) const;

    RecordCursor *m_cursor;
    std::array<BoundLabel *, 6> m_parts{};
    BoundLabel *m_answer;
    BoundLabel *m_author;
    std::array<QString, 6> m_clippingParts; // clippingr1 to clippingr6
    QString m_clippingAnswer;               // clippingan
    QString m_clippingAuthor;               // clippingau
    QString m_clipping;
    QString m_clippingPlus;
};
