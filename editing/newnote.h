#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The rules of a new note (a new section): the identifier proposed for it, how the
// typed identifier and title are cleaned, and the lines and tree node written for it.
namespace NewNote {

// True when a section-list entry, up to its first ordinary space, is exactly `address`
// (letter case counts).
bool ExistNote(const QStringList &sections, QStringView address);

// The lowest whole number from 1 up whose section does not exist yet.
QString ProposeIdentifier(const QStringList &sections);

// For a sub-note under the section `anchor` points to: its identifier, ".", and the
// number of the parent node's children plus one. Empty when the identifier does not
// end in a digit or `anchor` holds no section address.
QString ProposeSubIdentifier(QStringView anchor, int childCount);

// Drops leading blanks and hard spaces from both, turns the remaining spaces into hard
// spaces, and gives an empty title the identifier. False when both are empty.
bool NormalizeIdTitle(QString &identifier, QString &title);

// "§" + 3 hard spaces + identifier: the new section's address.
QString Address(const QString &identifier);

// The header line: the address, then one space and the title when they differ.
// Expects normalised values.
QString HeaderLine(const QString &identifier, const QString &title);

// The tree node's text: title + ":#" + address, the title written as a node text's
// caption is (LinkCodec::EscapeCaption), so the node leads to the section whatever it holds.
QString NodeText(const QString &identifier, const QString &title);

} // namespace NewNote
