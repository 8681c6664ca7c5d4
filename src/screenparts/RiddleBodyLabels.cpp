/*
 * Joins the captions as they stand at the call, so the riddle cursor must be moved to the wanted
 * riddle first.
 */
#include "screenparts/RiddleBodyLabels.h"

#include "data/RiddleRecord.h"
#include "platform/BoundLabel.h"
#include "platform/MemoBox.h"

QString JoinedBody(const RiddleBodyLabels &labels)
{
    RiddleParts parts;
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i] = labels[i]->Caption();
    return JoinRiddleBody(parts);
}

void ShowJoinedBody(const RiddleBodyLabels &labels, MemoBox &box)
{
    box.SetText(JoinedBody(labels));
}
