/*
 * Builds the text of a link to a tree item by parsing the node text and joining its topic, target,
 * anchor and caption in the order the style asks for. Runs of leader characters pad the parts to
 * given columns, measured on the whole text built so far. The result is only returned, so putting
 * it into a document is the caller's work.
 */
#include "tree/linkwriter.h"

#include "text/notebooktext.h"
#include "text/textutils.h"
#include "tree/link.h"

#include <QList>

using NotebookText::Nbsp;

namespace LinkWriter {

namespace {

constexpr QChar LineBreak = u'\n';

// Widths and the proposals count code points: a character outside the basic plane
// is one column, not two UTF-16 units.
qsizetype codePointLength(QStringView text)
{
    qsizetype length = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --length;
            ++i;
        }
    }
    return length;
}

QChar pickLeader(QStringView proposals, int run)
{
    // Runs are numbered from 1. With the proposals "..." run 2 gives ".", and run 4 is past their
    // end and also gives ".".
    const QList<uint> codePoints = proposals.toUcs4();
    if (codePoints.size() < run)
        return u'.';
    const char32_t proposed = codePoints[run - 1];
    for (const QChar leader : {QChar(u'.'), Nbsp, NotebookText::Ellipsis}) {
        if (proposed == leader.unicode())
            return leader;
    }
    return u'.';
}

void fill(QString &text, QChar leader, int width)
{
    const qsizetype length = codePointLength(text);
    // A text already at or past the width gets no leaders and is never cut, so a long caption
    // pushes the rest of its line to the right.
    if (length < width)
        text += QString(width - length, leader);
}

} // namespace

QString GetLinkForText(QStringView nodeText, int style, int widthA, int widthB,
                       QStringView leaders)
{
    const TLink link = LinkCodec::ParseLink(nodeText);
    const QString &bracket = link.Topic;
    const QString caption = TextUtils::ReplaceText(link.Caption, u" ", QStringView(&Nbsp, 1));
    // Only leading section signs and non-breaking spaces are trimmed, so an anchor made of nothing
    // else counts as no identifier.
    const QString identifier = TextUtils::TrimLeftChars(link.Anchor, u"\u00A7\u00A0");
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
        // With widths 5 and 10, no topic or target and identifier "12", the text is 5 long after
        // the first fill, 7 after ":#", 9 after these two leaders and 10 after the last fill.
        r += QString(2, leader);
        fill(r, leader, widthB);
        r += identifier.isEmpty() ? u' ' + caption + LineBreak : Nbsp + identifier + LineBreak;
        break;
    }
    case ContentsLine:
        r = QStringLiteral("  ");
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
        // Here widthA is the number of leaders to add, not a column to reach; a negative one
        // counts as 0.
        r += QString(qMax(widthA, 0), pickLeader(leaders, 1));
        r += u", ";
        break;
    default:
        break;
    }
    return r;
}

} // namespace LinkWriter
