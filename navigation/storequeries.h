#pragma once

#include <QtGlobal>

class TextStore;

// Questions the notebook asks of its text, answered from a TextStore without copying the
// text: what navigation/linkscan answers from the whole text as one string.
namespace StoreQueries {

// Where the header line of the section holding `position` starts (the last line at or
// before `position` that starts with the header prefix), or -1 above the first header.
qsizetype SectionHeaderAt(const TextStore &store, qsizetype position);

} // namespace StoreQueries
