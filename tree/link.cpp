#include "tree/link.h"

#include "text/textutils.h"

#include <QStringBuilder>

#include <array>

using namespace TextUtils;

namespace LinkCodec {

namespace {

constexpr QStringView EscapedColon = u"#3A";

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

// The place of the first `c` in `text`, or -1: a plain loop, as the fields of a link are
// short.
qsizetype indexOfUnit(QStringView text, QChar c)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == c)
            return i;
    }
    return -1;
}

// The part before the first `c`; `text` keeps the part after it, or becomes empty when
// there is no `c`.
QStringView cutFirst(QChar c, QStringView &text)
{
    const qsizetype at = indexOfUnit(text, c);
    const QStringView head = at < 0 ? text : text.first(at);
    text = at < 0 ? QStringView() : text.sliced(at + 1);
    return head;
}

// A descriptor field with its escaped colons restored.
QString unescaped(QStringView field)
{
    return indexOfUnit(field, u'#') >= 0 && field.contains(EscapedColon)
               ? ReplaceText(field, EscapedColon, u":")
               : field.toString();
}

// A whole decimal number that fits in 32 bits, with an optional sign; nothing else.
bool parseInt32(QStringView text, qint32 *value)
{
    if (text.isEmpty())
        return false;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok, 10);
    const bool plainDigits = !text.front().isSpace() && !text.back().isSpace();
    if (!ok || !plainDigits || number < INT32_MIN || number > INT32_MAX)
        return false;
    *value = qint32(number);
    return true;
}

const QString &defaultImage()
{
    static const QString image = QStringLiteral("iEmpty");
    return image;
}

const QString &defaultType()
{
    static const QString type = QStringLiteral("tDefault");
    return type;
}

// Splits the descriptor "caption|image|type" into its fields.
void readDescriptor(QStringView descriptor, TLink &link)
{
    link.Caption = unescaped(cutFirst(u'|', descriptor));
    if (descriptor.isEmpty()) {
        link.ImageName = defaultImage();
        link.TypeName = defaultType();
        return;
    }
    const QStringView image = cutFirst(u'|', descriptor);
    if (descriptor.isEmpty()) {
        // A single keyword after the caption is the type.
        link.TypeName = unescaped(image);
        link.ImageName = defaultImage();
        return;
    }
    link.ImageName = unescaped(image);
    link.TypeName = unescaped(cutFirst(u'|', descriptor));
}

// Splits the part after the first ":" into target, anchor, position and mode.
void readLinkPart(QStringView rest, TLink &link)
{
    if (indexOfUnit(rest, u'#') >= 0) {
        link.Target = TrimTrailingBlanks(TrimmedLeft(cutFirst(u'#', rest), LeaderSet));
        QStringView anchor = cutFirst(u':', rest);
        for (qsizetype i = 0; i < anchor.size(); ++i) {
            if (HoldsUnit(AnchorEnd, anchor[i])) {
                anchor.truncate(i);
                break;
            }
        }
        link.Anchor = anchor.toString();
        link.PosText = cutFirst(u'>', rest).toString();
        link.ModeText = rest.toString();
    } else if (indexOfUnit(rest, u'>') >= 0) {
        link.Target = TrimTrailingBlanks(TrimmedLeft(cutFirst(u'>', rest), u".\u00A0\u2026("));
        link.ModeText = rest.toString();
    } else {
        link.Target = TrimmedLeft(rest, u" \u00A0\u2026").toString();
    }
}

// A web or mail address written whole arrives split at its first ":"; join it again.
void repairScheme(TLink &link)
{
    const QStringView scheme = link.Caption;
    if (EqualsAsciiUpper(scheme, u"HTTP")) {
        link.Target = link.Caption + u':' + link.Target;
        if (!link.Anchor.isEmpty())
            link.Target += u'#' + link.Anchor;
    } else if (EqualsAsciiUpper(scheme, u"WWW")) {
        if (!StartsWithAsciiLower(link.Target, u"http"))
            link.Target.prepend(u"HTTP://");
    } else if (EqualsAsciiUpper(scheme, u"MAILTO") || EqualsAsciiUpper(scheme, u"EMAIL")
               || EqualsAsciiUpper(scheme, u"E-MAIL") || EqualsAsciiUpper(scheme, u"MAIL")) {
        link.Target.prepend(u"mailto:");
    }
}

// Appends `text` with each ":" written as "#3A".
void appendEscaped(QString &out, QStringView text)
{
    for (const QChar c : text) {
        if (c == u':')
            out += EscapedColon;
        else
            out += c;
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
    QStringView work = text;
    for (qsizetype i = work.size() - 1; i >= 0; --i) {
        const QChar c = work[i];
        if (c == u',' || c == u';' || c == u'=') {
            work.truncate(i);
            break;
        }
    }

    QStringView descriptor = TrimmedLeft(cutFirst(u':', work), DescriptorLeftSet);
    const QStringView rest = TrimmedRight(work, BlankSet);

    if (descriptor.startsWith(u'[')) {
        const qsizetype close = indexOfUnit(descriptor, u']');
        if (close >= 0) {
            link.Topic = descriptor.first(close + 1).toString();
            descriptor = descriptor.sliced(close + 1);
        }
    }
    readDescriptor(TrimmedLeft(descriptor, BlankSet), link);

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
    QString text;
    text.reserve(link.Topic.size() + link.Caption.size() + link.ImageName.size()
                 + link.TypeName.size() + link.Target.size() + link.Anchor.size()
                 + link.PosText.size() + link.ModeText.size() + 16);
    if (!link.Topic.isEmpty()) {
        appendEscaped(text, link.Topic);
        text += QLatin1String("   ");
    }
    appendEscaped(text, link.Caption);
    text += u'|' % link.ImageName % u'|' % link.TypeName % u':' % link.Target % u'#'
        % link.Anchor % u':' % link.PosText % u'>' % link.ModeText;
    return text;
}

} // namespace LinkCodec
