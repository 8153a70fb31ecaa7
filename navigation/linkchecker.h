#pragma once

#include "navigation/linkatcaret.h"
#include "navigation/linkindex.h"
#include "navigation/linkscan.h"
#include "navigation/resultsmodel.h"

#include <QList>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>

// Checks the notebook text's links on two worker threads and keeps the links they read,
// so the next check reads again only what was edited since. The owner starts a check,
// takes the rows found so far in text order, keeps the links once the check is done,
// and tells the kept links of every edit; the workers see nothing of the owner.
class LinkChecker
{
public:
    // The notes of the rows a check lists.
    static const QString NoteMissingSection;
    static const QString NoteMissingFile;
    static const QString NoteNotChecked;

    LinkChecker();
    ~LinkChecker();

    // Starts the workers on a read-only copy of `text`, dropping the links kept. They
    // judge section addresses by `addresses`, read tree names through `findName` (called
    // on the workers, so it must hold what it needs by value) and look for files and
    // programs in `directory`.
    void Start(const QString &text, bool hardSpaces, const LinkScan::AddressResolver &addresses,
               const LinkAtCaret::NameLookup &findName, const QString &directory);
    // True from Start until the check is stopped or its links are kept.
    bool Running() const { return bool(m_check); }
    // Adds the rows the workers found and not yet taken to `broken` and `notChecked`, in
    // text order. Returns whether the check is done (all its rows taken).
    bool Take(QList<ResultRow> &broken, QList<ResultRow> &notChecked);
    // True once both workers are done.
    bool Done() const;
    // Cancels the workers and waits for them; their rows and links are let go.
    void Stop();
    // Keeps the links of the done check as those of the text it was started on.
    void Keep();

    // Follows an edit of the text in the kept links.
    void Edit(qsizetype position, qsizetype removed, qsizetype added);
    // The text changed by an edit that announced no stretch: the kept links are not
    // used again (they are let go when the next check starts).
    void Forget() { m_kept = false; }
    // True if links are kept, with little to read again.
    bool LinksKept() const;
    // True if the kept links follow a text of `length` units read in this form of hard
    // spaces, with little to read again.
    bool Usable(bool hardSpaces, qsizetype length) const;
    // Lets the kept links go unless `leadsAlike` holds for every name the link rules
    // asked the tree about while reading them: whether that name still leads where it did.
    void FollowNames(const std::function<bool(const QString &name)> &leadsAlike);
    // The section addresses the kept links lead to are to be judged again.
    void ForgetVerdicts() { m_index.ForgetVerdicts(); }
    // Reads again the kept links of the edited lines of `text`.
    void Refresh(const QString &text, bool hardSpaces, const LinkAtCaret::NameLookup &findName);
    // Judges all the kept links, as the workers judge theirs.
    void Judge(const LinkScan::AddressResolver &addresses, const QString &directory,
               QList<ResultRow> &broken, QList<ResultRow> &notChecked);

    // What the workers of a check of the links share with it.
    struct LinkCheck;

private:
    std::shared_ptr<LinkCheck> m_check; // the text's links checked on worker threads
    QThreadPool m_workers;
    // The text's links a check judges, read once and kept while they follow the edits
    // exactly: an edit moves them and marks its lines to be read again, a rebuilt
    // resolver makes their section addresses judged again, and a change of the hard
    // spaces' form or of a tree name the rules asked about drops them.
    LinkIndex m_index;
    bool m_kept = false;
    bool m_hardSpaces = false;
    qsizetype m_length = 0; // the checked text's length, then by the edits followed
};
