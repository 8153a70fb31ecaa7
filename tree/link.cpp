#include "tree/link.h"

#include "text/textutils.h"

#include <array>

using namespace TextUtils;

namespace LinkCodec {

namespace {

constexpr QStringView EscapedColon = u"#3A";
constexpr QStringView DefaultImage = u"iEmpty";
constexpr QStringView DefaultType = u"tDefault";

constexpr std::array<QStringView, 10> TypeNames = {
    u"tHome", u"tNode", u"tLeafNode", u"tEmpty", u"tThisComp",
    u"tDisk", u"tDir",  u"tDirUp",    u"tFile",  u"tTopic",
};

// Leaders that may stand between a caption and its target, and blanks around a descriptor.
constexpr QStringView LeaderSet = u".\u00A0\u2026";
constexpr QStringView DescriptorLeftSet = u"( \u2026\t";
constexpr QStringView BlankSet = u" \u2026\t";
// An anchor ends before the first of these; a hard space does not end it.
constexpr QStringView AnchorEnd = u" ,;=()";

// A whole decimal number that fits in 32 bits, with an optional sign; nothing else.
bool parseInt32(QStringView text, qint32 *value)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok, 10);
    const bool plainDigits = !text.isEmpty() && !text.front().isSpace() && !text.back().isSpace();
    if (!ok || !plainDigits || number < INT32_MIN || number > INT32_MAX)
        return false;
    *value = qint32(number);
    return true;
}

QString asciiUpper(QStringView text)
{
    QString upper = text.toString();
    for (QChar &c : upper) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return upper;
}

// Splits the descriptor "caption|image|type" into its fields.
void readDescriptor(QString descriptor, TLink &link)
{
    link.Caption = CutFirst(u"|", descriptor);
    if (descriptor.isEmpty()) {
        link.ImageName = DefaultImage.toString();
        link.TypeName = DefaultType.toString();
        return;
    }
    link.ImageName = CutFirst(u"|", descriptor);
    if (descriptor.isEmpty()) {
        // A single keyword after the caption is the type.
        link.TypeName = link.ImageName;
        link.ImageName = DefaultImage.toString();
        return;
    }
    link.TypeName = CutFirst(u"|", descriptor);
}

// Splits the part after the first ":" into target, anchor, position and mode.
void readLinkPart(QString rest, TLink &link)
{
    if (rest.contains(u'#')) {
        link.Target = TrimTrailingBlanks(TrimLeftChars(CutFirst(u"#", rest), LeaderSet));
        link.Anchor = CutFirst(u":", rest);
        for (qsizetype i = 0; i < link.Anchor.size(); ++i) {
            if (AnchorEnd.contains(link.Anchor[i])) {
                link.Anchor.truncate(i);
                break;
            }
        }
        link.PosText = CutFirst(u">", rest);
        link.ModeText = rest;
    } else if (rest.contains(u'>')) {
        link.Target = TrimTrailingBlanks(
            TrimLeftChars(CutFirst(u">", rest), u".\u00A0\u2026("));
        link.ModeText = rest;
    } else {
        link.Target = TrimLeftChars(rest, u" \u00A0\u2026");
    }
}

// A web or mail address written whole arrives split at its first ":"; join it again.
void repairScheme(TLink &link)
{
    const QString scheme = asciiUpper(link.Caption);
    if (scheme == u"HTTP") {
        link.Target = link.Caption + u':' + link.Target;
        if (!link.Anchor.isEmpty())
            link.Target += u'#' + link.Anchor;
    } else if (scheme == u"WWW") {
        if (!asciiUpper(QStringView(link.Target).left(4)).startsWith(u"HTTP"))
            link.Target.prepend(u"HTTP://");
    } else if (scheme == u"MAILTO" || scheme == u"EMAIL" || scheme == u"E-MAIL"
               || scheme == u"MAIL") {
        link.Target.prepend(u"mailto:");
    }
}

} // namespace

qint32 TypeNumber(QStringView typeName)
{
    for (size_t i = 0; i < TypeNames.size(); ++i) {
        if (TypeNames[i] == typeName)
            return qint32(i + 1);
    }
    return 0;
}

TLink ParseLink(QStringView text)
{
    TLink link;

    // Everything from the last ",", ";" or "=" on belongs to the text around the link.
    QString work = text.toString();
    for (qsizetype i = work.size() - 1; i >= 0; --i) {
        const QChar c = work[i];
        if (c == u',' || c == u';' || c == u'=') {
            work.truncate(i);
            break;
        }
    }

    QString descriptor = CutFirst(u":", work);
    descriptor = TrimLeftChars(descriptor, DescriptorLeftSet);
    const QString rest = TrimRightChars(work, BlankSet);

    if (descriptor.startsWith(u'[')) {
        const qsizetype close = descriptor.indexOf(u']');
        if (close >= 0) {
            link.Topic = descriptor.left(close + 1);
            descriptor.remove(0, close + 1);
        }
    }
    descriptor = TrimLeftChars(descriptor, BlankSet);
    descriptor = ReplaceText(descriptor, EscapedColon, u":");
    readDescriptor(descriptor, link);

    readLinkPart(rest, link);
    repairScheme(link);

    link.NodeType = TypeNumber(link.TypeName);
    if (!parseInt32(link.PosText, &link.Position))
        link.Position = 0;
    if (link.ModeText.isEmpty() || link.ModeText == u"Default")
        link.Mode = 0;
    else if (!parseInt32(link.ModeText, &link.Mode))
        link.Mode = link.ModeText == u"PopUp" ? 3 : 0;
    return link;
}

QString BuildNodeText(const TLink &link)
{
    const QString descriptor =
        link.Topic.isEmpty() ? link.Caption : link.Topic + QLatin1String("   ") + link.Caption;
    return ReplaceText(descriptor, u":", EscapedColon) + u'|' + link.ImageName + u'|'
        + link.TypeName + u':' + link.Target + u'#' + link.Anchor + u':' + link.PosText + u'>'
        + link.ModeText;
}

} // namespace LinkCodec
