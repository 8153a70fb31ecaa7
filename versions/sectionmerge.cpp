/*
 * Merges two notebooks that grew from one base, working on file bytes. Merge cuts each text into
 * keyed sections, compares the three forms of a section, and goes down to MergeLines only where
 * both sides changed it differently; then it places the sections that only the other side has and
 * joins everything into one text. The tree is merged apart, by mergeTree. Both line merges run
 * through mergeLines and differ in the resolver they pass for a stretch changed on both sides: one
 * refuses it, the other keeps both.
 */
#include "versions/sectionmerge.h"

#include "versions/linediff.h"
#include "versions/sectioncut.h"

#include <QHash>
#include <QSet>

#include <functional>

namespace SectionMerge {

namespace {

using Lines_t = QList<QByteArray>;
// Resolves a stretch both sides changed: appends the result, returns false for a conflict.
using Resolve = std::function<bool(const Lines_t &ours, const Lines_t &theirs, Lines_t *out)>;

// For each line of `from`, the line of `to` it stays as, or -1.
QList<qsizetype> match(const Lines_t &from, const Lines_t &to)
{
    // Latin-1 gives each byte a character of its own, so bytes in any encoding can be compared
    // without two different lines turning into the same string.
    QStringList a;
    QStringList b;
    for (const QByteArray &line : from)
        a.append(QString::fromLatin1(line));
    for (const QByteArray &line : to)
        b.append(QString::fromLatin1(line));
    const LineDiff::Marks marks = LineDiff::Compare(a, b);
    QList<qsizetype> kept(from.size(), -1);
    qsizetype j = 0;
    for (qsizetype i = 0; i < from.size(); ++i) {
        if (marks.before[i])
            continue;
        // Unmarked lines pair up in order, so skipping what only `to` has leaves j on the partner
        // of line i. From a, b, c to a, X, c gives 0, -1, 2.
        while (j < to.size() && marks.after[j])
            ++j;
        kept[i] = j++;
    }
    return kept;
}

// Settles, one after another, the stretches between base lines that both sides kept. Base a b c,
// ours a X c, theirs a b c d: between a and c theirs equals the base, so X is taken; after c ours
// equals it, so d is taken: a X c d. On false, `out` lacks the refused stretches and must not be
// used as the result.
bool mergeLines(const Lines_t &base, const Lines_t &ours, const Lines_t &theirs, Lines_t *out,
                const Resolve &resolve)
{
    const QList<qsizetype> toOurs = match(base, ours);
    const QList<qsizetype> toTheirs = match(base, theirs);
    bool clean = true;
    qsizetype i = 0;
    qsizetype o = 0;
    qsizetype t = 0;
    while (true) {
        // The next base line both sides kept closes the stretch.
        qsizetype k = i;
        while (k < base.size() && (toOurs[k] < 0 || toTheirs[k] < 0))
            ++k;
        // With no shared line left, the stretch runs to the end of each side; this last round
        // picks up what was added after the last shared line.
        const qsizetype oEnd = k < base.size() ? toOurs[k] : ours.size();
        const qsizetype tEnd = k < base.size() ? toTheirs[k] : theirs.size();
        const Lines_t b = base.mid(i, k - i);
        const Lines_t ourStretch = ours.mid(o, oEnd - o);
        const Lines_t theirStretch = theirs.mid(t, tEnd - t);
        if (ourStretch == b || ourStretch == theirStretch)
            out->append(theirStretch);
        else if (theirStretch == b)
            out->append(ourStretch);
        else if (!resolve(ourStretch, theirStretch, out))
            clean = false;
        if (k == base.size())
            break;
        out->append(base[k]);
        i = k + 1;
        o = oEnd + 1;
        t = tEnd + 1;
    }
    return clean;
}

QByteArray join(const Lines_t &lines)
{
    QByteArray all;
    for (const QByteArray &line : lines)
        all += line;
    return all;
}

struct Section
{
    QString key;
    QByteArray bytes;
};

// Pieces cover the whole text, so sections left alone join back into the same bytes.
QList<Section> sections(const QByteArray &text)
{
    QList<Section> all;
    for (const SectionCut::Piece &piece : SectionCut::OfFile(text))
        all.append({piece.key, text.mid(piece.from, piece.length)});
    return all;
}

// Returns the first match: `merged` can hold one key twice, ours before theirs.
qsizetype indexOf(const QList<Section> &list, const QString &key)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].key == key)
            return i;
    }
    return -1;
}

// A tree line's node text: without its indentation and line end.
QByteArray nodeText(const QByteArray &line)
{
    qsizetype from = 0;
    while (from < line.size() && (line[from] == '\t' || line[from] == ' '))
        ++from;
    qsizetype to = line.size();
    while (to > from && (line[to - 1] == '\n' || line[to - 1] == '\r'))
        --to;
    return line.mid(from, to - from);
}

QByteArray mergeTree(const QByteArray &base, const QByteArray &ours, const QByteArray &theirs)
{
    const Lines_t ourLines = Lines(ours);
    // Taken from our whole tree, not just the stretch, and without indentation: a node that ours
    // moved elsewhere or to another depth is not added a second time.
    QSet<QByteArray> ourNodes;
    for (const QByteArray &line : ourLines)
        ourNodes.insert(nodeText(line));
    // Where both changed the same stretch, our nodes stay where they are and their nodes
    // that ours lacks follow them.
    const Resolve keepBoth = [&ourNodes](const Lines_t &o, const Lines_t &t, Lines_t *out) {
        out->append(o);
        for (const QByteArray &line : t) {
            if (!ourNodes.contains(nodeText(line)))
                out->append(line);
        }
        return true;
    };
    Lines_t merged;
    // The return value can be dropped, since keepBoth never refuses.
    mergeLines(Lines(base), ourLines, Lines(theirs), &merged, keepBoth);
    return join(merged);
}

} // namespace

// Each line keeps its '\n', so joining the lines restores the exact bytes: "a\r\nb" gives "a\r\n"
// and "b". Empty input gives no lines.
QList<QByteArray> Lines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        end = end < 0 ? bytes.size() : end + 1;
        lines.append(bytes.mid(from, end - from));
        from = end;
    }
    return lines;
}

bool MergeLines(const QList<QByteArray> &base, const QList<QByteArray> &ours,
                const QList<QByteArray> &theirs, QList<QByteArray> *merged)
{
    const Resolve refuse = [](const Lines_t &, const Lines_t &, Lines_t *) { return false; };
    Lines_t out;
    if (!mergeLines(base, ours, theirs, &out, refuse)) {
        *merged = ours;
        return false;
    }
    *merged = out;
    return true;
}

Result Merge(const Pair &base, const Pair &ours, const Pair &theirs)
{
    Result result;
    const QList<Section> b = sections(base.text);
    const QList<Section> o = sections(ours.text);
    const QList<Section> t = sections(theirs.text);
    QList<Section> merged;
    QList<Section> theirConflicts;
    for (const Section &our : o) {
        const qsizetype inBase = indexOf(b, our.key);
        const qsizetype inTheirs = indexOf(t, our.key);
        if (inBase < 0) {
            merged.append(our);
            // Added on both sides under one address: both are kept, ours first.
            if (inTheirs >= 0 && t[inTheirs].bytes != our.bytes)
                merged.append(t[inTheirs]);
            continue;
        }
        const QByteArray &was = b[inBase].bytes;
        // Deleted there and unchanged here: the deletion stands, and the section is left out.
        if (inTheirs < 0) {
            if (our.bytes != was)
                merged.append(our); // changed here, deleted there: kept as changed
            continue;
        }
        const QByteArray &their = t[inTheirs].bytes;
        if (our.bytes == their || their == was) {
            merged.append(our);
        } else if (our.bytes == was) {
            merged.append({our.key, their});
        } else {
            QList<QByteArray> lines;
            // One refused stretch keeps ours for the entire section; their entire section, with
            // its other changes, goes to theirConflicts.
            if (!MergeLines(Lines(was), Lines(our.bytes), Lines(their), &lines)) {
                result.conflicts.append(our.key);
                theirConflicts.append(t[inTheirs]);
            }
            merged.append({our.key, join(lines)});
        }
    }
    // Their sections ours lacks: the ones they added, and the ones ours deleted but they
    // changed; each goes after the section it follows there.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Section &their = t[i];
        if (indexOf(o, their.key) >= 0)
            continue;
        const qsizetype inBase = indexOf(b, their.key);
        if (inBase >= 0 && b[inBase].bytes == their.bytes)
            continue; // deleted here, untouched there
        qsizetype at = 0;
        // Looks back in their order for the nearest section already in `merged`. Earlier
        // insertions count too, so a run of their new sections keeps its order; with none found,
        // `at` stays 0.
        for (qsizetype before = i - 1; before >= 0; --before) {
            const qsizetype found = indexOf(merged, t[before].key);
            if (found >= 0) {
                at = found + 1;
                break;
            }
        }
        // Past the sections only ours added there, so ours come first.
        while (at < merged.size() && indexOf(t, merged[at].key) < 0
               && indexOf(b, merged[at].key) < 0) {
            // Base A, ours A X, theirs A N: `at` starts at 1, passes X, and N goes in at 2, giving
            // A X N.
            ++at;
        }
        merged.insert(at, their);
    }
    const QByteArray lineEnd = ours.text.contains("\r\n") || ours.text.isEmpty()
                                   ? QByteArrayLiteral("\r\n")
                                   : QByteArrayLiteral("\n");
    for (qsizetype i = 0; i < merged.size(); ++i) {
        // A section that was last in its notebook may lack a line end; once another follows it,
        // that one's header would run on in its last line. The final section stays as it is.
        if (i + 1 < merged.size() && !merged[i].bytes.endsWith('\n'))
            merged[i].bytes += lineEnd;
        result.merged.text += merged[i].bytes;
    }
    for (const Section &their : theirConflicts)
        result.theirConflicts += their.bytes.endsWith('\n') ? their.bytes : their.bytes + lineEnd;
    result.merged.tree = mergeTree(base.tree, ours.tree, theirs.tree);
    return result;
}

} // namespace SectionMerge
