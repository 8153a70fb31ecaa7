#include "editing/newnote.h"

#include "text/notebooktext.h"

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
    int n = 1;
    while (ExistNote(sections, Address(QString::number(n))))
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
    return title + QStringLiteral(":#") + Address(identifier);
}

} // namespace NewNote
