#include "tree/linktargets.h"

#include "text/textutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// Extensions (lower case, with the dot) of the files the desktop runs rather than shows.
constexpr std::array<QStringView, 19> ProgramExtensions = {
    u".exe", u".com", u".msi", u".scr", u".pif", u".cpl", u".msc", u".jar",
    u".appimage", u".run", u".bat", u".cmd", u".ps1", u".vbs", u".vbe", u".js",
    u".jse", u".wsf", u".hta",
};
constexpr std::array<QStringView, 3> ScriptExtensions = {u".sh", u".bash", u".command"};
constexpr QStringView DesktopEntryExtension = u".desktop";

bool endsWithAny(const QString &lowerName, const auto &extensions)
{
    return std::any_of(extensions.begin(), extensions.end(),
                       [&lowerName](QStringView extension) {
                           return lowerName.endsWith(extension);
                       });
}

bool startsWithShebang(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(2) == "#!";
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

CodeKind RunsCode(QStringView target, const QString &currentDir)
{
    const QUrl url = UrlForTarget(target, currentDir);
    if (!url.isLocalFile())
        return CodeKind::None; // a web or mail address
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (info.isDir())
        return CodeKind::None;

    const QString lowerName = info.fileName().toLower();
    if (lowerName.endsWith(DesktopEntryExtension))
        return CodeKind::DesktopEntry;
    if (endsWithAny(lowerName, ScriptExtensions))
        return CodeKind::Script;
    if (endsWithAny(lowerName, ProgramExtensions))
        return CodeKind::Program;
    if (!info.isFile())
        return CodeKind::None;
    if (startsWithShebang(path))
        return CodeKind::Script;
#ifndef Q_OS_WIN
    constexpr QFile::Permissions executable =
        QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    if (info.permissions() & executable)
        return CodeKind::Program;
#endif
    return CodeKind::None;
}

} // namespace LinkTargets
