#pragma once

#include <QString>
#include <QStringView>

// Writes the text of a link to a navigation-tree item, in one of four styles, for the
// tree's Ctrl+click. Lines end with '\n', the editor's line break (files get CR LF).
namespace LinkWriter {

enum Style {
    IdentifierLink = 0, // 3 NBSP, identifier, leaders, caption
    AddressLine = 1,    // address link without caption, one line
    ContentsLine = 2,   // caption, dot leader, ":#id"
    InlineItem = 3,     // ":#id, " for an inline list
};

// `widthA` and `widthB` are the code-point lengths the leader runs fill up to; the k-th
// character of `leaders` proposes the leader of the k-th run ("." when it is no leader).
// Any other style gives the empty text.
QString GetLinkForText(QStringView nodeText, int style, int widthA, int widthB,
                       QStringView leaders);

} // namespace LinkWriter
