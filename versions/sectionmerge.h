#pragma once

#include <QByteArray>
#include <QStringList>

// The three-way merge of two notebooks that grew from one version: section by section by
// address, then line by line inside a section both sides changed. Works on the file form
// (bytes), so line ends and hard spaces come out as each side wrote them.
namespace SectionMerge {

struct Pair
{
    QByteArray text;
    QByteArray tree;
};

struct Result
{
    Pair merged;
    // The sections both sides changed on the same lines, by key; the merge keeps ours.
    QStringList conflicts;
    // Their form of those sections, joined in their order: what the conflict copy holds.
    QByteArray theirConflicts;
};

// `ours` wins where both changed the same lines; a section deleted on one side and changed
// on the other is kept as changed; sections added on both sides are all kept.
Result Merge(const Pair &base, const Pair &ours, const Pair &theirs);

// The lines of `bytes`, each with its own line end (LF or CR LF), the last maybe without.
QList<QByteArray> Lines(const QByteArray &bytes);

// Merges lines; false (and `merged` = ours) when both changed the same stretch.
bool MergeLines(const QList<QByteArray> &base, const QList<QByteArray> &ours,
                const QList<QByteArray> &theirs, QList<QByteArray> *merged);

} // namespace SectionMerge
