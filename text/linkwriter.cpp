/*
 * Turns a node's text into a link written in one of four layouts. The text is parsed once into its
 * parts, and the chosen style joins them from left to right with leader characters as padding. The
 * order of the steps matters, because each fill measures the whole line built so far. A style
 * outside the four gives an empty string.
 */
#include "text/linkwriter.h"

#include "text/notebooktext.h"
#include "text/textutils.h"
#include "tree/link.h"

using NotebookText::Nbsp;

namespace LinkWriter {

namespace {

constexpr QChar LineBreak = u'\n';

QChar pickLeader(QStringView proposals, int run)
{
    // `run` counts from 1, so 0 would read before the view; a missing or unlisted proposal falls
    // back to a dot.
    if (proposals.size() < run)
        return u'.';
    const QChar proposed = proposals[run - 1];
    if (proposed == u'.' || proposed == Nbsp || proposed == NotebookText::Ellipsis)
        return proposed;
    return u'.';
}

void fill(QString &text, QChar leader, int width)
{
    if (text.size() < width)
        text += QString(width - text.size(), leader);
}

} // namespace

QString GetLinkForText(QStringView nodeText, int style, int widthA, int widthB,
                       QStringView leaders)
{
    const TLink link = LinkCodec::ParseLink(nodeText);
    const QString &bracket = link.Topic;
    const QString caption = TextUtils::ReplaceText(link.Caption, u" ", QStringView(&Nbsp, 1));
    const QString identifier = TextUtils::TrimLeftChars(link.Anchor, u"\u00A7\u00A0");
    // An anchor alone counts too: identifier 2.1 without a target is written as :#2.1.
    const bool leadsSomewhere = !(link.Target + identifier).isEmpty();

    QString r;
    switch (style) {
    case IdentifierLink:
        r = QString(3, Nbsp) + bracket + identifier + QString(2, Nbsp);
        fill(r, pickLeader(leaders, 1), widthA);
        r += u' ' + caption + LineBreak;
        break;
    case AddressLine: {
        r = u' ' + bracket;
        fill(r, pickLeader(leaders, 1), widthA);
        const QChar leader = pickLeader(leaders, 2);
        if (leadsSomewhere)
            r += u':' + link.Target;
        if (!identifier.isEmpty())
            r += u'#';
        // Two leaders go in before the fill, so they separate the parts even when the line has
        // already passed widthB.
        r += QString(2, leader);
        fill(r, leader, widthB);
        r += identifier.isEmpty() ? u' ' + caption + LineBreak : Nbsp + identifier + LineBreak;
        break;
    }
    case ContentsLine:
        r = QStringLiteral("  ");
        // With widths 4 and 10, dot leaders and the caption Tea, the line becomes two spaces, two
        // dots, Tea and three dots before the topic.
        fill(r, pickLeader(leaders, 1), widthA);
        r += caption;
        fill(r, pickLeader(leaders, 2), widthB);
        r += bracket;
        if (leadsSomewhere)
            r += u':' + link.Target;
        if (!identifier.isEmpty())
            r += u'#' + identifier;
        r += LineBreak;
        break;
    case InlineItem:
        r = bracket;
        if (leadsSomewhere)
            r += u':' + link.Target;
        if (!identifier.isEmpty())
            r += u'#' + identifier;
        // Here widthA is a number of leaders, not a column.
        r += QString(qMax(widthA, 0), pickLeader(leaders, 1));
        r += u", ";
        break;
    default:
        break;
    }
    return r;
}

} // namespace LinkWriter
