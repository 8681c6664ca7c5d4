#pragma once

#include <QString>
#include <array>

class BoundLabel;
class MemoBox;

// The six hidden labels that carry a riddle's body parts, `Riddle` to
// `Riddle6`, from the riddle cursor to the screen. The screens never show
// the parts themselves; they show the body joined from them.
using RiddleBodyLabels = std::array<BoundLabel *, 6>;

// The body as the labels hold it now: the six parts joined in order.
QString JoinedBody(const RiddleBodyLabels &labels);
// Puts the joined body into the riddle box.
void ShowJoinedBody(const RiddleBodyLabels &labels, MemoBox &box);
