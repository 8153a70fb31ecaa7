#include "tree/link.h"

#include "text/textutils.h"

#include <QStringBuilder>

#include <algorithm>
#include <array>

using namespace TextUtils;

namespace LinkCodec {

namespace {

// The units a caption cannot hold as they are, each written "#" + two hex digits: ":"
// begins the link part, ",", ";" and "=" cut the text, "#" begins an escape, and "(" and
// "[" are trimmed or read as a topic at the start. ("|" is left as it is: it splits the
// caption from the image and type keywords but leaves the link whole.)
struct Escape
{
    QChar unit;
    QStringView code;
};
constexpr Escape Escapes[] = {
    {u':', u"3A"}, {u',', u"2C"}, {u';', u"3B"}, {u'=', u"3D"},
    {u'#', u"23"}, {u'(', u"28"}, {u'[', u"5B"},
};

// The unit the escape code at the start of `text` stands for, or a null QChar.
QChar escapedUnit(QStringView text)
{
    if (text.size() < 2)
        return {};
    for (const Escape &escape : Escapes) {
        if (text.first(2) == escape.code)
            return escape.unit;
    }
    return {};
}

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

// A set of ASCII units, each tested with one look-up.
class AsciiSet
{
public:
    constexpr explicit AsciiSet(QStringView units)
    {
        for (qsizetype i = 0; i < units.size(); ++i) {
            const char16_t unit = units[i].unicode();
            m_bits[unit >> 6] |= quint64(1) << (unit & 63); // ASCII only: fails to compile else
        }
    }
    constexpr bool holds(QChar c) const
    {
        const char16_t unit = c.unicode();
        return unit < 128 && ((m_bits[unit >> 6] >> (unit & 63)) & 1) != 0;
    }
    bool holdsAny(QStringView text) const
    {
        return std::any_of(text.begin(), text.end(), [this](QChar c) { return holds(c); });
    }

private:
    quint64 m_bits[2] = {};
};

// Units that cut the text (",;="), begin the link part (":"), split or escape a field
// ("|", "#"): a caption that holds none is read back as it is.
constexpr AsciiSet CaptionBreaks(u",;=:|#");
// Units that end an anchor or cut the text, or begin the position after it.
constexpr AsciiSet AddressBreaks(u" ,;=():");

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

// A descriptor field with its escaped units restored.
QString unescaped(QStringView field)
{
    return indexOfUnit(field, u'#') >= 0 ? UnescapeCaption(field) : field.toString();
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
        link.Target = TrimTrailingBlanks(TrimmedNameStart(cutFirst(u'#', rest), LeaderSet));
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
        link.Target =
            TrimTrailingBlanks(TrimmedNameStart(cutFirst(u'>', rest), u".\u00A0\u2026("));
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

// Appends `text` with each ":" written as "#3A", as a topic is written.
void appendEscapedColons(QString &out, QStringView text)
{
    for (const QChar c : text) {
        if (c == u':')
            out += QLatin1String("#3A");
        else
            out += c;
    }
}

// The fields read from the others: the scheme of a web or mail address joined again, the
// node type and the numbers.
void readNumbers(TLink &link)
{
    repairScheme(link);
    link.NodeType = TypeNumber(link.TypeName);
    if (!parseInt32(link.PosText, &link.Position))
        link.Position = 0;
    if (link.ModeText.isEmpty() || link.ModeText == u"Default")
        link.Mode = 0;
    else if (!parseInt32(link.ModeText, &link.Mode))
        link.Mode = link.ModeText == u"PopUp" ? 3 : 0;
}

} // namespace

QStringView TrimmedNameStart(QStringView text, QStringView set)
{
    const QStringView rest = TrimmedLeft(text, set);
    if (!rest.startsWith(u'/') && !rest.startsWith(u'\\'))
        return rest;
    qsizetype start = text.size() - rest.size();
    while (start > 0 && text[start - 1] == u'.')
        --start;
    return text.sliced(start);
}

QString EscapeCaption(QStringView caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        // A "#" needs its escape only where it would read as one; "(" and "[" only first.
        bool escape = false;
        if (c == u'#')
            escape = !escapedUnit(caption.sliced(i + 1)).isNull();
        else if (c == u'(' || c == u'[')
            escape = i == 0;
        else
            escape = c == u':' || c == u',' || c == u';' || c == u'=';
        if (!escape) {
            out += c;
            continue;
        }
        for (const Escape &e : Escapes) {
            if (e.unit == c)
                out += u'#' + e.code.toString();
        }
    }
    return out;
}

QString UnescapeCaption(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar unit = text[i] == u'#' ? escapedUnit(text.sliced(i + 1)) : QChar();
        // Only where EscapeCaption writes them: "#23" before another code, "#28" and
        // "#5B" first. Elsewhere they are the caption's own text ("Úloha #23" of a tree
        // written before these escapes), which reads as it always did.
        if ((unit == u'#' && escapedUnit(text.sliced(i + 3)).isNull())
            || ((unit == u'(' || unit == u'[') && i != 0)) {
            unit = QChar();
        }
        if (unit.isNull()) {
            out += text[i];
        } else {
            out += unit;
            i += 2;
        }
    }
    return out;
}

qint32 TypeNumber(QStringView typeName)
{
    for (size_t i = 0; i < TypeNames.size(); ++i) {
        if (TypeNames[i] == typeName)
            return qint32(i + 1);
    }
    return 0;
}

bool IsFollowed(const TLink &link)
{
    constexpr qint32 FileNodeType = 9;   // "tFile"
    constexpr qint32 TopicNodeType = 10; // "tTopic"
    return link.NodeType == 0 || link.NodeType == FileNodeType
           || link.NodeType == TopicNodeType;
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
    readNumbers(link);
    return link;
}

TLink ParseAddressLink(QStringView caption, QStringView address)
{
    // ParseLink reads the parts back unchanged unless the caption holds a unit that cuts
    // the text or splits or escapes a field, or begins with a unit it trims or a topic,
    // or the address holds a unit that ends an anchor or cuts the text, or ends with a
    // blank that is trimmed.
    const bool asWritten = !address.isEmpty() && !CaptionBreaks.holdsAny(caption)
                           && (caption.isEmpty() || caption.front() != u'[')
                           && TrimmedLeft(caption, DescriptorLeftSet).size() == caption.size()
                           && !AddressBreaks.holdsAny(address)
                           && TrimmedRight(address, BlankSet).size() == address.size();
    if (!asWritten) {
        QString text;
        text.reserve(caption.size() + 2 + address.size());
        text += caption;
        text += QLatin1String(":#");
        text += address;
        return ParseLink(text);
    }
    TLink link;
    readDescriptor(caption, link);
    link.Target = address.first(0).toString(); // nothing between ":" and "#"
    link.Anchor = address.toString();
    readNumbers(link);
    return link;
}

QString BuildNodeText(const TLink &link)
{
    QString text;
    text.reserve(link.Topic.size() + link.Caption.size() + link.ImageName.size()
                 + link.TypeName.size() + link.Target.size() + link.Anchor.size()
                 + link.PosText.size() + link.ModeText.size() + 16);
    if (!link.Topic.isEmpty()) {
        appendEscapedColons(text, link.Topic);
        text += QLatin1String("   ");
    }
    text += EscapeCaption(link.Caption);
    text += u'|' % link.ImageName % u'|' % link.TypeName % u':' % link.Target % u'#'
        % link.Anchor % u':' % link.PosText % u'>' % link.ModeText;
    return text;
}

} // namespace LinkCodec
