#include "navigation/quickjump.h"

#include "editing/textsearch.h"
#include "text/notebooktext.h"

namespace {

QString comparable(QStringView text)
{
    QString upper = TextSearch::UpperCase(text);
    upper.replace(NotebookText::Nbsp, u' ');
    return upper;
}

// True when `needle` starts a word of `text`: at its start or after a character that
// is neither a letter nor a digit.
bool startsAWord(const QString &text, const QString &needle)
{
    for (qsizetype at = TextSearch::IndexOfUpper(text, needle, 0); at >= 0;
         at = TextSearch::IndexOfUpper(text, needle, at + 1)) {
        if (at == 0 || !text[at - 1].isLetterOrNumber())
            return true;
    }
    return false;
}

} // namespace

QuickJump::QuickJump(const QList<LinkScan::Section> &sections)
{
    m_sections.reserve(sections.size());
    for (const LinkScan::Section &section : sections)
        m_sections.append({comparable(section.identifier), comparable(section.title)});
}

QList<qsizetype> QuickJump::Rank(QStringView query) const
{
    const QString needle = comparable(query).trimmed();
    QList<qsizetype> ranked;
    if (needle.isEmpty()) {
        ranked.reserve(m_sections.size());
        for (qsizetype i = 0; i < m_sections.size(); ++i)
            ranked.append(i);
        return ranked;
    }
    QList<qsizetype> byTitleWord;
    QList<qsizetype> anywhere;
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        const Prepared &section = m_sections[i];
        if (section.identifier.startsWith(needle))
            ranked.append(i);
        else if (startsAWord(section.title, needle))
            byTitleWord.append(i);
        else if (section.identifier.contains(needle) || section.title.contains(needle))
            anywhere.append(i);
    }
    ranked.append(byTitleWord);
    ranked.append(anywhere);
    return ranked;
}
