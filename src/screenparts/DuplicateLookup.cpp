#include "screenparts/DuplicateLookup.h"

#include "data/RecordCursor.h"
#include "platform/Controls.h"

void DuplicateLookup(const DuplicateLookupParts &parts, const QString &entry)
{
    // No match leaves the cursor, and so the duplicate key label, where an
    // earlier lookup left it; the exact comparison below then tells.
    parts.duplicates->Recordset().FindFirst(parts.keyField, entry);
    const bool shared = parts.duplicateKey->Caption() == parts.shownKey->Caption();
    parts.next->setEnabled(shared);
    parts.previous->setEnabled(shared);
    if (shared && parts.attachCountAtMatch) {
        parts.count->SetDataSource(parts.duplicates);
        parts.count->SetDataField(QStringLiteral("NumberOfDups"));
    }
    parts.figure->setText(parts.next->isEnabled() ? parts.count->Caption() : QStringLiteral("No"));
}
