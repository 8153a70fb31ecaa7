#pragma once

#include "navigation/linkatcaret.h"
#include "navigation/linkchecker.h"
#include "navigation/linkscan.h"
#include "navigation/quickjump.h"
#include "storage/notebookedit.h"
#include "tree/link.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class ContentModel;

// What the commands of the results list read from the notebook, kept between commands
// and told of every edit of the text and every change of the tree, so that a command
// reads again only what went stale: the section list (which follows the edits, the lines
// around edited stretches read again), the address resolver, the tree's items and names,
// the quick jump's ranking and the text's links kept by the link checker.
// A command reads the copy of the text handed to setText; the index holds no document.
class ResultsIndex
{
public:
    // The places of the section sign in [from, to] (both included) of the notebook's text
    // as it is now, in ascending order: every header line and fragment address begins at
    // one, so the text need not be searched for them.
    using SignReader = std::function<QList<qsizetype>(qsizetype from, qsizetype to)>;

    struct TreeItem
    {
        QString caption;
        QString text;
        TLink link;
    };
    // A tree item a check of the links lists or looks at: its absolute index and whether
    // it names a file (looked for anew each time) or a section no header has.
    struct JudgedItem
    {
        int node = 0;
        bool file = false;
    };

    // Whether a tree item of this link is followed to a section address of the notebook.
    static bool LeadsToSection(const TLink &link);

    ResultsIndex(const ContentModel &tree, SignReader signs);
    ~ResultsIndex();

    // An edit of the text; one whose stretch is not known has everything read again.
    void noteEdit(const NotebookEdit &edit);
    // Any change of the tree: its items are read and judged again.
    void noteTreeChange() { m_itemsKept = false; }

    // The copy of the notebook's text the next reads take, with the hard spaces in the
    // form `hardSpaces` says. Released when the notebook changes, so the editor's own
    // copy is not copied whole by an edit.
    void setText(const QString &text, bool hardSpaces);
    void releaseText() { m_text.clear(); }
    bool hasText() const { return !m_text.isNull(); }
    const QString &text() const { return m_text; }
    bool hardSpaces() const { return m_hardSpaces; }

    // Brings the section list up to date with the text: read whole when it was not kept
    // in this form of hard spaces, otherwise the lines around the edited stretches.
    void updateSections();
    // True if the section list is kept in the form of hard spaces of the text set.
    bool sectionsRead() const { return m_sectionsKept && m_sectionsHardSpaces == m_hardSpaces; }
    const QList<LinkScan::Section> &sections() const { return m_sections; }

    // Builds the address resolver again unless the one kept still holds; returns whether
    // it was built. A rebuilt resolver makes the kept links' addresses judged again.
    bool keepAddresses();
    const LinkScan::AddressResolver &addresses() const { return m_addresses; }

    // True while the tree's items read last still hold.
    bool itemsKept() const { return m_itemsKept; }
    void readTree();
    const QList<TreeItem> &items() const { return m_items; }
    // What the tree's name lookup gives for `name`: the node text of the first item of
    // that caption, letter case ignored, or the name itself.
    QString nameLookup(const QString &name) const;
    // The same, holding the names by value (for the workers).
    LinkAtCaret::NameLookup namesByValue() const;
    // The tree's items a check of the links lists or looks at.
    const QList<JudgedItem> &judgedItems();

    // What a command listing links needs before it reads the text: the resolver (the
    // workers still reading are stopped when it is built again) and the tree's items.
    void prepareLinks();

    // Reads the quick jump's ranking of the sections and fragment addresses again after
    // an edit.
    void updateRanking();
    const ::QuickJump &ranking() const { return m_ranking; }
    const QList<LinkScan::Section> &fragments() const { return m_fragments; }

    // Starts the workers reading and checking the links of the text set, judging the
    // files and programs they name in `directory`.
    void startChecker(const QString &directory);
    // The text's links checked on worker threads, and kept between checks.
    LinkChecker &checker() { return m_checker; }
    const LinkChecker &checker() const { return m_checker; }

private:
    QList<qsizetype> allSigns() const;

    const ContentModel &m_tree;
    SignReader m_signs;
    QString m_text; // the copy being read; released when the notebook changes
    bool m_hardSpaces = false;

    // The section list is kept between commands and follows edits: sections after an
    // edit move, and the header lines around the edited stretches are read again when
    // a command next needs the list.
    QList<LinkScan::Section> m_sections;
    bool m_sectionsKept = false;
    bool m_sectionsHardSpaces = false; // the form of hard spaces they were read in
    qsizetype m_staleFrom = -1;        // the edited stretch not yet read again, or -1
    qsizetype m_staleTo = -1;

    // The resolver is kept until a header or fragment address may have changed.
    LinkScan::AddressResolver m_addresses;
    bool m_addressesKept = false;
    bool m_addressesHardSpaces = false;
    qsizetype m_addressesSigns = 0; // the places of the section sign it was built with

    // The tree's items in absolute-index order, kept until the tree changes.
    QList<TreeItem> m_items;
    QHash<QString, QString> m_names; // lower-cased tree captions: their node texts
    bool m_itemsKept = false;
    QList<JudgedItem> m_judgedItems;
    bool m_itemsJudged = false;

    ::QuickJump m_ranking;
    QList<LinkScan::Section> m_fragments; // the fragment addresses the ranking holds
    bool m_rankingKept = false;

    LinkChecker m_checker;
};
