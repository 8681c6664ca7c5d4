#pragma once

class RecordSet;

// Whether the cursor stands on a riddle that the file still holds. A find
// that matches nothing leaves the cursor where it was: past the end before
// the first riddle was shown, or on a riddle that another screen has since
// deleted. A browsing screen then keeps what it shows rather than showing
// an empty riddle.
bool OnAStoredRiddle(const RecordSet &riddles);
