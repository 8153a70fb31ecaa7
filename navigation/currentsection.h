#pragma once

#include <QString>
#include <QStringView>

// What the window shows for the section the caret is in, and how a followed link is
// made to match the text as the editor holds it.
namespace CurrentSection {

enum class TitleColour {
    Black,   // the editor is editable
    DarkRed, // read-only: a protected section
    Grey,    // read-only: a fixed section ("Version", "License")
};

struct Look
{
    QString title;
    bool readOnly = false;
    TitleColour colour = TitleColour::Black;
};

// The title, read-only state and title colour for the section of `headerLine` (a line
// starting with the header prefix in either form). Protected sections are read-only
// only while `protectOn`; fixed ones always.
Look Describe(QStringView headerLine, bool protectOn);

// The header prefix the editor holds: with hard spaces shown they read as U+2017.
QStringView HeaderPrefixFor(bool hardSpaceVisible);

// A link as it is followed: leading spaces, dots and hard spaces dropped, and its hard
// spaces shown as U+2017 while the editor shows them that way.
QString NormaliseLink(QStringView link, bool hardSpaceVisible);

} // namespace CurrentSection
