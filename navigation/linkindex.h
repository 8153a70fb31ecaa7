#pragma once

#include "navigation/linkscan.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <limits>
#include <vector>

// The links of the notebook text that a check of the links judges, kept between checks
// and following edits: an edit moves the links after it and marks the stretch it wrote,
// and Refresh reads again, by the link rules, only the whole lines around the marked
// stretches. The rules read each line by itself (ScanLinks), so a line no edit touched
// keeps its links; they consult the tree's names only for words that hold no link part,
// and the names they asked about are kept (NamesAsked) for the owner to see whether a
// change of the tree can change a link.
class LinkIndex
{
public:
    enum class Kind : quint8 {
        Section, // leads to a section address, written as a link (no bare "#" + name)
        Target,  // names a file, a program, a web or mail address
    };
    struct Link
    {
        qsizetype position = 0; // the word a double click takes, as ScanLinks gives it
        qint32 length = 0;
        qint32 text = 0; // the section address or the target: Text(text)
        Kind kind = Kind::Section;
    };

    // Whether `link` is one the index keeps: a bare "#" + name, prose read as a target
    // ("caption: more words") and links that lead to no section address are never
    // listed as broken.
    static bool Keeps(const LinkScan::FoundLink &link);

    // Reads the links of the lines that start in [from, until), which lie after every
    // link held, and adds them. Returns where the next line starts, as ScanLinks does.
    qsizetype Read(QStringView text, qsizetype from, qsizetype until, bool hardSpacesShown,
                   const LinkAtCaret::NameLookup &findName);

    // Adds the links of `later`, read from the text after every link held.
    void Append(const LinkIndex &later);

    // Follows an edit of the text: `removed` units at `position` replaced by `added`.
    void Edit(qsizetype position, qsizetype removed, qsizetype added);

    // The units written by edits since the last Refresh, counted per edited stretch.
    qsizetype StaleSize() const;

    // Reads again the whole lines of `text` (the text after the edits) around the
    // stretches edited since the last Refresh, in place of their links. Returns the
    // lines read, as [start, end of the last line) stretches in text order.
    QList<LinkScan::LineSpan> Refresh(QStringView text, bool hardSpacesShown,
                                      const LinkAtCaret::NameLookup &findName);

    const std::vector<Link> &Links() const { return m_links; }
    const QString &Text(qint32 text) const { return m_texts[text]; }
    qint32 TextCount() const { return qint32(m_texts.size()); }

    // A judgement of a text kept with it (the owner's meaning; Unjudged until set), so a
    // text many links share is judged once; forgotten when what it was judged against
    // changes.
    static constexpr qint32 Unjudged = std::numeric_limits<qint32>::min();
    qint32 Verdict(qint32 text) const { return m_verdicts[size_t(text)]; }
    void SetVerdict(qint32 text, qint32 verdict) { m_verdicts[size_t(text)] = verdict; }
    void ForgetVerdicts();

    // The names the link rules asked the tree about while reading the links held (and
    // perhaps others since read again): a link can change with the tree only where
    // what one of them leads to changed.
    const QSet<QString> &NamesAsked() const { return m_namesAsked; }

    // The memory the index holds, roughly, in bytes.
    qsizetype MemoryBytes() const;

private:
    qint32 textId(const QString &text);
    // `findName`, noting each name asked; it must outlive the lookup.
    LinkAtCaret::NameLookup asking(const LinkAtCaret::NameLookup &findName);
    void add(const LinkScan::FoundLink &link, std::vector<Link> &links);

    std::vector<Link> m_links; // in text order
    QList<QString> m_texts;
    QHash<QString, qint32> m_textIds;
    std::vector<qint32> m_verdicts; // one for each text
    QSet<QString> m_namesAsked;
    struct Stretch
    {
        qsizetype from = 0;
        qsizetype to = 0; // just after the units written: the line holding it changed too
    };
    std::vector<Stretch> m_stale; // disjoint, in text order
};
