#include "editing/newnote.h"

#include "text/notebooktext.h"
#include "tree/link.h"

#include <vector>

namespace NewNote {

namespace {

void normalize(QString &value)
{
    qsizetype blanks = 0;
    while (blanks < value.size()
           && (value[blanks] == u' ' || value[blanks] == NotebookText::Nbsp)) {
        ++blanks;
    }
    value.remove(0, blanks);
    value.replace(u' ', NotebookText::Nbsp);
}

} // namespace

bool ExistNote(const QStringList &sections, QStringView address)
{
    for (const QString &entry : sections) {
        const qsizetype space = entry.indexOf(u' ');
        if (QStringView(entry).first(space < 0 ? entry.size() : space) == address)
            return true;
    }
    return false;
}

QString ProposeIdentifier(const QStringList &sections)
{
    // The lowest free number is at most one past the number of entries, so only the
    // numbers up to there are marked; an entry counts for n when its address (up to
    // the first space) is exactly the header prefix and the decimal n, as ExistNote
    // compares it. One pass, however many sections the notebook has.
    const QStringView prefix = NotebookText::HeaderPrefix;
    const qsizetype limit = sections.size() + 1;
    std::vector<bool> taken(size_t(limit) + 1, false);
    for (const QString &entry : sections) {
        const qsizetype space = entry.indexOf(u' ');
        const QStringView address = QStringView(entry).first(space < 0 ? entry.size() : space);
        if (!address.startsWith(prefix))
            continue;
        const QStringView digits = address.sliced(prefix.size());
        // QString::number writes no sign and no leading zero.
        if (digits.isEmpty() || digits.size() > 10 || digits.front() == u'0')
            continue;
        qint64 n = 0;
        for (const QChar c : digits) {
            if (c < u'0' || c > u'9') {
                n = 0;
                break;
            }
            n = n * 10 + (c.unicode() - u'0');
        }
        if (n >= 1 && n <= limit)
            taken[size_t(n)] = true;
    }
    qsizetype n = 1;
    while (taken[size_t(n)])
        ++n;
    return QString::number(n);
}

QString ProposeSubIdentifier(QStringView anchor, int childCount)
{
    const qsizetype at = anchor.indexOf(NotebookText::HeaderPrefix);
    if (at < 0)
        return {};
    const QStringView parent = anchor.sliced(at + NotebookText::HeaderPrefix.size());
    if (parent.isEmpty() || parent.back() < u'0' || parent.back() > u'9')
        return {};
    return parent.toString() + u'.' + QString::number(childCount + 1);
}

bool NormalizeIdTitle(QString &identifier, QString &title)
{
    normalize(identifier);
    normalize(title);
    if (identifier.isEmpty() && title.isEmpty())
        return false;
    if (title.isEmpty())
        title = identifier;
    return true;
}

QString Address(const QString &identifier)
{
    return NotebookText::HeaderPrefix.toString() + identifier;
}

QString HeaderLine(const QString &identifier, const QString &title)
{
    if (title == identifier)
        return Address(identifier);
    return Address(identifier) + u' ' + title;
}

QString NodeText(const QString &identifier, const QString &title)
{
    return LinkCodec::EscapeCaption(title) + QStringLiteral(":#") + Address(identifier);
}

} // namespace NewNote
