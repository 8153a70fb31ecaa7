#pragma once

// Stand-in for the notebook text constants until they join this branch; same names,
// removed then.

#include <QString>

namespace NotebookText {

inline constexpr QChar Nbsp = QChar(0x00A0);
inline constexpr QChar VisibleHardSpace = QChar(0x2017);
inline QString HeaderPrefix()
{
    return QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
}

} // namespace NotebookText
