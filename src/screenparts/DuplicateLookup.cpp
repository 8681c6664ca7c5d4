/*
 * Finds a key in the duplicate source and turns the outcome into the state of two step buttons and
 * one figure. The constructor resolves the row's control names once, so Run works on stored
 * pointers alone. Run compares captions rather than its argument, so what it decides depends on
 * what the bound labels hold at that moment.
 */
#include "screenparts/DuplicateLookup.h"

#include "data/RecordCursor.h"
#include "platform/BoundLabel.h"
#include "platform/PictureButton.h"
#include "platform/Form.h"
#include "platform/CursorEvents.h"

namespace {
QString Name(const char *text)
{
    return QString::fromLatin1(text);
}
} // namespace

DuplicateLookup::DuplicateLookup(const Form &screen, const DuplicateLookupRow &row)
    : m_duplicates(&screen.Cursor(Name(row.cursor)))
    , m_keyField(Name(row.keyField))
    , m_keyNoun(Name(row.keyNoun))
    , m_duplicateKey(screen.Control<BoundLabel>(Name(row.keyLabel)))
    , m_shownKey(screen.Control<BoundLabel>(Name(row.shownKey)))
    , m_count(screen.Control<BoundLabel>(Name(row.count)))
    , m_attachCountAtMatch(row.attachCountAtMatch)
    , m_figure(screen.Control<QLabel>(Name(row.figure)))
    , m_next(screen.Control<PictureButton>(Name(row.next)))
    , m_previous(screen.Control<PictureButton>(Name(row.previous)))
{
}

void DuplicateLookup::Run(const QString &entry) const
{
    // No match leaves the cursor, and so the duplicate key label, where an
    // earlier lookup left it; the exact comparison below then tells.
    const DataStatus found = m_duplicates->Recordset().FindFirst(m_keyField, entry);
    if (!found.ok())
        ReportFailedRead(QStringLiteral("The riddles that share this %1 were not counted").arg(m_keyNoun), found);
    // The status is tested first because after a failed find a caption left from an earlier lookup
    // could equal the shown key. With "SKY" shown and "Sky" found, the captions differ and the key
    // counts as unshared.
    const bool shared = found.ok() && m_duplicateKey->Caption() == m_shownKey->Caption();
    m_next->setEnabled(shared);
    m_previous->setEnabled(shared);
    // Must come before the figure is set, which reads this label's caption.
    if (shared && m_attachCountAtMatch) {
        m_count->SetDataSource(m_duplicates);
        m_count->SetDataField(QStringLiteral("NumberOfDups"));
    }
    m_figure->setText(m_next->isEnabled() ? m_count->Caption() : QStringLiteral("No"));
}
