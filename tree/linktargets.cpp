#include "tree/linktargets.h"

#include "text/textutils.h"

#include <QDir>

#include <array>

namespace LinkTargets {

namespace {

constexpr QStringView PathDelimiters = u"/\\:";
constexpr QStringView MailScheme = u"mailto:";
constexpr QStringView SchemeEnd = u"://";
constexpr QStringView WebHostStart = u"www.";

// Where the entries of ImageExtensions begin: the places of its dots.
constexpr qsizetype ImageEntries = [] {
    qsizetype count = 0;
    for (qsizetype i = 0; i < ImageExtensions.size(); ++i)
        count += ImageExtensions[i] == u'.';
    return count;
}();
constexpr std::array<qsizetype, ImageEntries> ImageEntryStarts = [] {
    std::array<qsizetype, ImageEntries> starts{};
    qsizetype count = 0;
    for (qsizetype i = 0; i < ImageExtensions.size(); ++i) {
        if (ImageExtensions[i] == u'.')
            starts[count++] = i;
    }
    return starts;
}();

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The scheme of "scheme://...": a letter, then letters, digits, "+", "-" or ".".
// One letter alone is a drive ("c://x" is a file), so a scheme has two characters or more.
QString schemeOf(QStringView target)
{
    const qsizetype end = target.indexOf(SchemeEnd);
    if (end < 2)
        return {};
    const QStringView scheme = target.left(end);
    if (!isAsciiLetter(scheme.front()))
        return {};
    for (QChar c : scheme) {
        if (!isAsciiLetter(c) && !c.isDigit() && c != u'+' && c != u'-' && c != u'.')
            return {};
    }
    return scheme.toString().toLower();
}

} // namespace

bool IsImageFile(QStringView fileName)
{
    qsizetype dot = -1;
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        if (fileName[i] == u'.') {
            dot = i;
            break;
        }
        if (TextUtils::HoldsUnit(PathDelimiters, fileName[i]))
            break;
    }
    if (dot < 0)
        return false;

    // The extension (letters A-Z lowered) begins with its dot, so it can occur in
    // ImageExtensions only where a dot stands.
    const QStringView extension = fileName.sliced(dot);
    const qsizetype length = extension.size();
    for (const qsizetype at : ImageEntryStarts) {
        if (at + length > ImageExtensions.size())
            break;
        qsizetype k = 1;
        for (; k < length; ++k) {
            char16_t c = extension[k].unicode();
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c + (u'a' - u'A'));
            if (c != ImageExtensions[at + k].unicode())
                break;
        }
        if (k == length)
            return true;
    }
    return false;
}

QString EscapeSpaces(QStringView target)
{
    QString escaped = target.toString();
    if (escaped.contains(u"//"))
        escaped.replace(u' ', QStringLiteral("%20"));
    return escaped;
}

QUrl UrlForTarget(QStringView target, const QString &currentDir)
{
    if (target.isEmpty())
        return {};

    if (target.startsWith(MailScheme, Qt::CaseInsensitive)) {
        const QString address = MailScheme.toString().append(target.mid(MailScheme.size()));
        return QUrl(address, QUrl::TolerantMode);
    }

    const QString scheme = schemeOf(target);
    if (!scheme.isEmpty()) {
        QUrl url(target.toString(), QUrl::TolerantMode);
        url.setScheme(scheme);
        return url;
    }

    // A bare "www." host is a web address, as the desktop's own run box reads it; as a
    // file name it would open nothing.
    if (target.startsWith(WebHostStart, Qt::CaseInsensitive)) {
        return QUrl(QStringLiteral("http://") + target.toString(), QUrl::TolerantMode);
    }

    const QString path = QDir(currentDir).absoluteFilePath(target.toString());
    return QUrl::fromLocalFile(QDir::cleanPath(path));
}

} // namespace LinkTargets
