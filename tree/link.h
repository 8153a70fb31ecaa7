#pragma once

#include <QString>
#include <QStringView>

// One decoded link: a navigation-tree item, a link found in the text, a history entry.
// Its one-line text form (the node text) reads
//   [topic + 3 spaces] caption "|" image "|" type ":" target "#" anchor ":" position ">" mode
// and shorter forms such as caption ":#" address are read too.
struct TLink
{
    QString Topic;     // "[name]" from the very start of the text
    QString Caption;   // the item's caption, a link's title
    QString ImageName; // carried along as text; selects nothing
    QString TypeName;  // node type keyword, see TypeNumber
    QString Target;    // file, program, web or mail address; empty inside the notebook
    QString Anchor;    // what follows "#": a section address, a "[topic]" or text to find
    QString PosText;   // text after the second ":"
    QString ModeText;  // text after ">"
    qint32 ImageIndex = 0;
    qint32 NodeType = 0;
    qint32 Position = 0;
    qint32 Mode = 0;

    friend bool operator==(const TLink &, const TLink &) = default;
};

namespace LinkCodec {

// Node types whose items are never followed, dropped on or moved.
inline constexpr qint32 FirstFixedNodeType = 4; // "tEmpty"
inline constexpr qint32 LastFixedNodeType = 8;  // "tDirUp"

// The node text of an item made by the new-node command before it gets its own.
inline constexpr QStringView NewNodeText = u"New|iDefault|tDefault:";

// Decodes any node text or link text; never fails.
TLink ParseLink(QStringView text);

// Decodes `caption` + ":#" + `address` as ParseLink decodes that text, but takes the two
// parts as they are, without reading the joined text, where ParseLink would read them back
// unchanged.
TLink ParseAddressLink(QStringView caption, QStringView address);

// `text` without the leading units of `set`, except a run of dots that a path delimiter
// ("/" or "\") follows: "./" and "../" begin a relative name, and without them the name
// would read as one from the root of the file system.
QStringView TrimmedNameStart(QStringView text, QStringView set);

// Writes the long node-text form of a link: the caption as EscapeCaption writes it,
// ":" in the topic as "#3A".
QString BuildNodeText(const TLink &link);

// A caption as a node text or a history entry holds it, so that ParseLink reads it back
// whole: ":" as "#3A", "," as "#2C", ";" as "#3B", "=" as "#3D", a "#" that would read
// as one of these as "#23", and a "(" or "[" that begins it as "#28" or "#5B".
QString EscapeCaption(QStringView caption);

// The caption EscapeCaption wrote: each escape read back in one pass, left to right.
QString UnescapeCaption(QStringView text);

// The number of a node type keyword ("tHome" 1 ... "tTopic" 10); 0 for any other text.
qint32 TypeNumber(QStringView typeName);

// Whether following `link` goes anywhere: links without a type keyword, "tFile" (9) and
// "tTopic" (10); the types "tHome" ... "tDirUp" (1-8) are decoded but lead nowhere.
bool IsFollowed(const TLink &link);

} // namespace LinkCodec
