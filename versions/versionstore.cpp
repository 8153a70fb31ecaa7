/*
 * Keeps the saved states of a notebook as commits in a bare Git repository. A recording cuts the
 * text into sections stored as blobs, gathers those into groups and subgroups, and commits when
 * the resulting tree differs from the newest version's. New objects wait in memory until they go
 * to disk as a pack, and the branch moves after that. What one recording leaves behind lets the
 * next cut and hash just the stretch that changed. Reading walks a commit's trees back into one
 * section or the whole pair. open() has to succeed before recording or reading.
 */
#include "versions/versionstore.h"

#include "versions/sectioncut.h"
#include "versions/versiontexts.h"

#include <git2.h>
#include <git2/sys/mempack.h>
#include <git2/sys/odb_backend.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// The tip of this branch is the newest version. A store without the branch is valid and simply has
// no versions yet.
const char *const Branch = "refs/heads/main";
// The mark of a store this program made, and the notebook it belongs to.
const char *const MarkKey = "tarn.history";
// Check() compares the mark with this value, so a changed string would turn existing stores into
// foreign ones.
const char *const MarkValue = "notebook";
const char *const NotebookKey = "tarn.notebook";
// record() writes these prefixes into commit messages and list() looks for the same bytes, so a
// changed prefix would hide that field in versions already stored.
const QByteArray ComputerField = QByteArrayLiteral("Computer: ");
const QByteArray ChangedField = QByteArrayLiteral("Changed: ");
const QByteArray SectionField = QByteArrayLiteral("Section: ");
// The addresses of changed sections a commit message names at most.
constexpr int NamedSections = 200;
// Pieces per group, groups per subgroup: about 32 each, never over 256.
constexpr quint64 GroupMask = 31;
// Moves to the hash bits above those GroupMask tests first; they decide where a subgroup ends. A
// hash of 0x1f closes its group, one of 0x3ff its subgroup as well.
constexpr int GroupShift = 5;
// Caps a group when no hash in a long run of sections hits the mask, so a single tree stays small
// to rewrite.
constexpr int MaxGroup = 256;
// A recording with more new objects than this (the first of a large notebook) is packed
// without looking for deltas, which would take long for little.
constexpr int PlainPackObjects = 512;
// A pack this small is one recording's, to be joined with the others.
constexpr qint64 SmallPack = 4 * 1024 * 1024;

// The entries of a version's tree: the pair's file names.
QByteArray textEntry(const QString &base)
{
    return (base + QStringLiteral(".text")).toUtf8();
}

QByteArray treeEntry(const QString &base)
{
    return (base + QStringLiteral(".tree")).toUtf8();
}

// Reads the library's last error, so it has to be called right after the failing call, before any
// clean-up that might replace that error. Without a message the text ends in a question mark.
QString gitError(const char *what)
{
    const git_error *error = git_error_last();
    return QString::fromUtf8(what) + QStringLiteral(": ")
           + (error && error->message ? QString::fromUtf8(error->message)
                                      : QStringLiteral("?"));
}

// Owns one libgit2 object and frees it with `Free`.
template<typename T, void (*Free)(T *)>
class Owned
{
public:
    Owned() = default;
    ~Owned() { reset(); }
    // A copy would free the same object twice.
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;
    // Hands the address to a libgit2 function that fills it in. What was held before is freed
    // first, so one variable can be used for several lookups.
    T **out()
    {
        reset();
        return &m_p;
    }
    T *get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset()
    {
        if (m_p)
            Free(m_p);
        m_p = nullptr;
    }

private:
    T *m_p = nullptr;
};

using Tree = Owned<git_tree, git_tree_free>;
using Commit = Owned<git_commit, git_commit_free>;
using Blob = Owned<git_blob, git_blob_free>;
using Builder = Owned<git_treebuilder, git_treebuilder_free>;
using Config = Owned<git_config, git_config_free>;
using Repository = Owned<git_repository, git_repository_free>;
using Walk = Owned<git_revwalk, git_revwalk_free>;
using Signature = Owned<git_signature, git_signature_free>;
using PackBuilder = Owned<git_packbuilder, git_packbuilder_free>;
using Odb = Owned<git_odb, git_odb_free>;

// The first eight bytes of the key's SHA-1 as a number. The value goes into stored entry names and
// decides where groups end, so it must be the same across runs and computers; qHash() with its
// random seed would not do.
quint64 keyHash(const QString &key)
{
    const QByteArray sha =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
    return qFromBigEndian<quint64>(sha.constData());
}

// Place 7 with hash 0xab becomes "00007-00000000000000ab". Git sorts tree entries by their bytes,
// and the zero padding makes that order the order of the places, in which readPair() joins the
// pieces.
QByteArray pieceName(int place, quint64 hash)
{
    return QByteArray::number(place).rightJustified(5, '0') + '-'
           + QByteArray::number(hash, 16).rightJustified(16, '0');
}

// Padded for the same reason as a piece's name.
QByteArray groupName(int place)
{
    return QByteArray::number(place).rightJustified(5, '0');
}

// The hash a piece's name carries, or nothing.
std::optional<quint64> hashOfName(const char *name)
{
    // The place is made of digits, so the first dash is the one pieceName() put before the hash.
    const char *dash = std::strchr(name, '-');
    if (!dash)
        return std::nullopt;
    bool ok = false;
    const quint64 hash = QByteArray(dash + 1).toULongLong(&ok, 16);
    return ok ? std::optional<quint64>(hash) : std::nullopt;
}

// Takes full-length hex names only. An abbreviated one is refused by its length, since
// git_oid_fromstr() reads a fixed number of digits.
bool isOid(const QString &hex, git_oid *oid)
{
    return hex.size() == GIT_OID_HEXSZ && git_oid_fromstr(oid, hex.toLatin1().constData()) == 0;
}

// Calls `visit` with each piece of text tree `tree`, in order; false when one could not
// be read.
bool forEachPiece(git_repository *repo, const git_tree *tree,
                  const std::function<void(const git_tree_entry *)> &visit, int depth = 0)
{
    const size_t count = git_tree_entrycount(tree);
    for (size_t i = 0; i < count; ++i) {
        const git_tree_entry *entry = git_tree_entry_byindex(tree, i);
        // The text's tree is at depth 0, its subgroups at 1 and their groups at 2, so nothing
        // below that is entered. Blobs are visited at whatever of these levels they stand.
        if (depth < 2 && git_tree_entry_type(entry) == GIT_OBJECT_TREE) {
            Tree sub;
            if (git_tree_lookup(sub.out(), repo, git_tree_entry_id(entry)) != 0
                || !forEachPiece(repo, sub.get(), visit, depth + 1)) {
                return false;
            }
        } else if (git_tree_entry_type(entry) == GIT_OBJECT_BLOB) {
            visit(entry);
        }
    }
    return true;
}

// The object names an index file of a pack lists (version 2).
QList<git_oid> packObjects(const QString &indexFile)
{
    QFile file(indexFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Magic bytes and a version number come first, then a table of 256 running totals by the first
    // byte of the name. The last total is the number of objects, and the raw names follow right
    // after the table.
    constexpr qsizetype Header = 8;
    constexpr qsizetype Fanout = 256 * 4;
    if (bytes.size() < Header + Fanout || !bytes.startsWith("\377tOc"))
        return {};
    const quint32 count =
        qFromBigEndian<quint32>(bytes.constData() + Header + Fanout - 4);
    // The count comes from the file, so the size is checked against it before any name is read: 10
    // objects need 8 + 1024 + 200 bytes.
    if (bytes.size() < Header + Fanout + qsizetype(count) * GIT_OID_RAWSZ)
        return {};
    QList<git_oid> oids(count);
    for (quint32 i = 0; i < count; ++i) {
        git_oid_fromraw(&oids[i], reinterpret_cast<const unsigned char *>(bytes.constData())
                                      + Header + Fanout + qsizetype(i) * GIT_OID_RAWSZ);
    }
    return oids;
}

} // namespace

// The store's open repository and what the last recording left to compare the next with.
struct VersionStore::Git
{
    Repository repo;
    Odb odb;
    git_odb_backend *memory = nullptr; // owned by the object database
    QByteArray textName;               // the entries of a version's tree
    QByteArray treeName;
    // The newest version as the last recording left it.
    git_oid head{};
    // False makes loadHead() read the newest version from disk again, even when the branch has not
    // moved.
    bool known = false;
    // The text that the offsets in `order` point into, except between the replacement in
    // recordSplice() and the end of its record().
    QByteArray lastText;
    struct Piece
    {
        git_oid oid{};
        QString key;          // "" when known only by its hash
        qsizetype from = -1;  // in lastText; -1 when not there
        qsizetype length = 0;
    };
    // The newest version's pieces by key hash, used when the whole text is cut. loadHead() fills
    // it from entry names alone, without keys or offsets; record() rebuilds it from `order` when
    // that is known.
    QHash<quint64, Piece> last;
    // The last recording's pieces in order, when this object made it.
    struct Ordered
    {
        QString key;
        quint64 hash = 0;
        git_oid oid{};
        qsizetype from = 0;
        qsizetype length = 0;
        // The entry's name in its group, kept while its place there stays.
        QByteArray name = {};
        int place = -1;
    };
    // Feeds cutAgain(): pieces outside the changed stretch are taken over from here with their
    // object names and entry names.
    QList<Ordered> order;
    // `order` counts only while this is true. A failed recording clears it, and so does a head
    // that has to be read from disk.
    bool orderKnown = false;
    // Bytes at the start and the end of the next text known to be those of lastText.
    qsizetype sameHead = -1;
    // Read only when sameHead is not negative; with -1 cutAgain() compares the texts itself.
    qsizetype sameTail = 0;
    // lastText already spliced into the next text, in place: of the text before, only the
    // stretch the splice cuts again is kept, from `oldPartFrom` on, `oldSize` in all.
    bool inPlace = false;
    QByteArray oldPart;
    qsizetype oldPartFrom = 0;
    qsizetype oldSize = 0;
    // The groups' trees by their entries: those of the last recording, and those of this
    // one (only they are kept for the next).
    QHash<QByteArray, git_oid> trees;
    QHash<QByteArray, git_oid> usedTrees;
    // Objects written by this recording, with the names that help the pack find deltas.
    QList<std::pair<git_oid, QByteArray>> written;

    Git() { git_libgit2_init(); }
    ~Git()
    {
        // Both must go before the library is shut down; left to the members' own destructors they
        // would be freed after it.
        odb.reset();
        repo.reset();
        git_libgit2_shutdown();
    }

    QString writeTree(const QList<std::pair<QByteArray, git_oid>> &entries, bool trees,
                      const QByteArray &path, git_oid *out);
    QString loadHead(bool *exists);
    bool cutAgain(const QByteArray &text, QList<Ordered> *pieces, QList<qsizetype> *fresh) const;
    static std::pair<qsizetype, qsizetype> touched(const QList<Ordered> &order, qsizetype head,
                                                   qsizetype tail, qsizetype oldSize);
    QString pack();
    QString packPlain(const QList<git_oid> &oids);
    QString joinPacks();
};

// Writes a tree of `entries` unless one with the same names and objects is already known, and
// returns an error text or an empty string. Hits in `trees` are copied into `usedTrees`, so trees
// the new version no longer needs drop out after the recording. `path` is a hint for pack(), not
// part of the tree.
QString VersionStore::Git::writeTree(const QList<std::pair<QByteArray, git_oid>> &entries,
                                     bool subtrees, const QByteArray &path, git_oid *out)
{
    // The entries in raw form are the cache key. Names end with a zero byte and object names have
    // a fixed length, so two different lists cannot give the same key. The final letter keeps
    // lists of trees apart from lists of blobs.
    QByteArray key;
    key.reserve(entries.size() * 48);
    for (const auto &[name, oid] : entries)
        key += name + '\0'
               + QByteArray(reinterpret_cast<const char *>(oid.id), GIT_OID_RAWSZ);
    key += subtrees ? 't' : 'b';
    if (const auto used = usedTrees.constFind(key); used != usedTrees.cend()) {
        *out = *used;
        return {};
    }
    if (const auto found = trees.constFind(key); found != trees.cend()) {
        *out = *found;
        usedTrees.insert(key, *out);
        return {};
    }
    Builder builder;
    if (git_treebuilder_new(builder.out(), repo.get(), nullptr) != 0)
        return gitError("treebuilder");
    for (const auto &[name, oid] : entries) {
        if (git_treebuilder_insert(nullptr, builder.get(), name.constData(), &oid,
                                   subtrees ? GIT_FILEMODE_TREE : GIT_FILEMODE_BLOB) != 0) {
            return gitError("tree entry");
        }
    }
    if (git_treebuilder_write(out, builder.get()) != 0)
        return gitError("tree");
    usedTrees.insert(key, *out);
    // Trees taken from the cache are not listed: they are stored already, or were listed when this
    // recording first made them.
    written.append({*out, path});
    return {};
}

// Finds the newest version and makes sure the remembered state fits it. There may be no branch
// yet, and the state is cleared; the head may be the one this object knows, and everything is
// kept, `order` included; or it is another one, and its pieces are read from its tree.
QString VersionStore::Git::loadHead(bool *exists)
{
    *exists = false;
    git_oid oid;
    const int found = git_reference_name_to_id(&oid, repo.get(), Branch);
    if (found == GIT_ENOTFOUND) {
        known = false;
        last.clear();
        lastText.clear();
        order.clear();
        orderKnown = false;
        return {};
    }
    if (found != 0)
        return gitError("branch");
    *exists = true;
    if (known && git_oid_equal(&oid, &head))
        return {};
    // The newest version is not the one this object recorded: its pieces are read from it.
    Commit commit;
    Tree top;
    Tree text;
    if (git_commit_lookup(commit.out(), repo.get(), &oid) != 0
        || git_commit_tree(top.out(), commit.get()) != 0) {
        return gitError("commit");
    }
    const git_tree_entry *textEntry = git_tree_entry_byname(top.get(), textName.constData());
    if (!textEntry || git_tree_lookup(text.out(), repo.get(), git_tree_entry_id(textEntry)) != 0)
        return gitError("text tree");
    last.clear();
    lastText.clear();
    trees.clear();
    order.clear();
    orderKnown = false;
    const bool read = forEachPiece(repo.get(), text.get(), [this](const git_tree_entry *entry) {
        // Only the entry's name is read, not the blob. The key stays empty and the offset -1,
        // which tells record() that there are no old bytes to compare with.
        if (const std::optional<quint64> hash = hashOfName(git_tree_entry_name(entry)))
            last.insert(*hash, Piece{*git_tree_entry_id(entry), {}, -1, 0});
    });
    if (!read)
        return gitError("text tree");
    head = oid;
    known = true;
    return {};
}

// The bytes `a` and `b` share at their start, counted up to `length`.
qsizetype commonStart(const char *a, const char *b, qsizetype length)
{
    // Whole blocks are compared first for speed; the byte loop then finds the exact place in the
    // block that differs. With the first difference at 5000, one block passes and the loop counts
    // on from 4096 to 5000.
    constexpr qsizetype Block = 4096;
    qsizetype at = 0;
    while (at + Block <= length && std::memcmp(a + at, b + at, Block) == 0)
        at += Block;
    while (at < length && a[at] == b[at])
        ++at;
    return at;
}

// The same at their ends: `a` and `b` point past their last bytes.
qsizetype commonEnd(const char *a, const char *b, qsizetype length)
{
    // Counts backwards: with `at` bytes found equal, the next block ends `at` bytes before the
    // given pointers.
    constexpr qsizetype Block = 4096;
    qsizetype at = 0;
    while (at + Block <= length && std::memcmp(a - at - Block, b - at - Block, Block) == 0)
        at += Block;
    while (at < length && a[-at - 1] == b[-at - 1])
        ++at;
    return at;
}

// The pieces of `text` from those of the last recorded text, cutting again only where the
// two differ: false when that stretch holds other sections than before (the whole text is
// cut then). `fresh` receives the places of the pieces whose bytes changed.
// The last recording's pieces [first, end) that a change keeping `head` bytes at the
// start and `tail` at the end of the `oldSize` bytes may touch.
std::pair<qsizetype, qsizetype> VersionStore::Git::touched(const QList<Ordered> &order,
                                                           qsizetype head, qsizetype tail,
                                                           qsizetype oldSize)
{
    // A header line's start near the change may come or go with it: a margin around.
    constexpr qsizetype Margin = 16;
    const auto byFrom = [](const Ordered &piece, qsizetype at) { return piece.from < at; };
    // The last piece that starts at or before the margin is the first one touched. With pieces at
    // 0, 250 and 600 and head = 300, start is 284; the search for 285 finds the piece at 600, and
    // the one before it, at 250, is first.
    const qsizetype start = std::max<qsizetype>(0, head - Margin);
    qsizetype first = std::lower_bound(order.cbegin(), order.cend(), start + 1, byFrom)
                      - order.cbegin() - 1;
    first = std::max<qsizetype>(first, 0);
    // The first piece that starts beyond the change and its margin. If the text in that example
    // has 1000 bytes and the tail 700, the search is for 316 and finds the piece at 600, so only
    // the middle piece is touched.
    const qsizetype end =
        std::lower_bound(order.cbegin(), order.cend(), oldSize - tail + Margin, byFrom)
        - order.cbegin();
    return {first, end};
}

// Carries the last recording's pieces over to `text`. When it returns false, `pieces` and `fresh`
// are untouched and record() cuts the whole text instead. A piece listed in `fresh` still has its
// old object name, which record() replaces when it writes the new bytes.
bool VersionStore::Git::cutAgain(const QByteArray &text, QList<Ordered> *pieces,
                                 QList<qsizetype> *fresh) const
{
    if (!orderKnown || order.isEmpty() || text.isEmpty())
        return false;
    // The text before: whole, or what is kept of it when it was spliced in place.
    const QByteArray &old = inPlace ? oldPart : lastText;
    const qsizetype oldFrom = inPlace ? oldPartFrom : 0;
    const qsizetype oldLength = inPlace ? oldSize : lastText.size();
    const qsizetype shorter = std::min(oldLength, text.size());
    const qsizetype head = sameHead >= 0 ? std::min(sameHead, shorter)
                                         : commonStart(old.constData(), text.constData(), shorter);
    // The end may count only what the start left over. From "aa" to "aaa" the start takes both old
    // bytes, so the end is 0; counting them twice would make the changed stretch negative.
    const qsizetype tail =
        sameHead >= 0 ? std::min(sameTail, shorter - head)
                      : commonEnd(old.constData() + old.size(), text.constData() + text.size(),
                                  shorter - head);
    const auto [first, end] = touched(order, head, tail, oldLength);
    // How far everything behind the change moves. Five bytes inserted at 300 into a text of 1000
    // give 5, and the old stretch from 250 to 600 is the one from 250 to 605 in the new text.
    const qsizetype delta = text.size() - oldLength;
    const qsizetype from = order[first].from;
    const qsizetype oldEnd = end < order.size() ? order[end].from : oldLength;
    const qsizetype newEnd = oldEnd + delta;
    // Guards the slices below, which must lie in the new text and in the part of the old one that
    // was kept.
    if (newEnd < from || oldEnd < from || from < oldFrom
        || oldEnd - oldFrom > old.size()) {
        return false;
    }
    // The old stretch is cut again too: its result shows whether cutting the stretch alone yields
    // the pieces the whole text had. If the count differs, the borders cannot be relied on.
    const QList<SectionCut::Piece> before =
        SectionCut::OfFile(QByteArrayView(old).sliced(from - oldFrom, oldEnd - from));
    const QList<SectionCut::Piece> after =
        SectionCut::OfFile(QByteArrayView(text).sliced(from, newEnd - from));
    if (before.size() != end - first || after.size() != before.size())
        return false;
    for (qsizetype i = 0; i < before.size(); ++i) {
        // The keys of two cuts of a stretch are compared, not those in `order`: these come from a
        // cut of the whole text and may have a '#' suffix that a part alone does not show (see
        // readSection()).
        if (before[i].key != after[i].key)
            return false;
    }
    pieces->reserve(order.size());
    pieces->append(order.mid(0, first));
    for (qsizetype i = 0; i < after.size(); ++i) {
        // Starting from the old piece keeps its key, hash, entry name and place; the offset and
        // the length are set anew.
        Ordered piece = order[first + i];
        const qsizetype at = from + after[i].from;
        const bool same = piece.length == after[i].length
                          && std::memcmp(old.constData() + piece.from - oldFrom,
                                         text.constData() + at, size_t(piece.length))
                                 == 0;
        piece.from = at;
        piece.length = after[i].length;
        if (!same)
            fresh->append(pieces->size());
        pieces->append(piece);
    }
    // Behind the stretch the bytes are the same and only moved: the piece at 600 is now at 605.
    for (qsizetype i = end; i < order.size(); ++i) {
        Ordered piece = order[i];
        piece.from += delta;
        pieces->append(piece);
    }
    return true;
}

// Writes the objects as a pack by hand, each compressed on its own with no search for similar
// ones. They are read back through the database, which still has them in memory at this point. A
// failed step stops the loop, and the pack is committed only when everything went through.
QString VersionStore::Git::packPlain(const QList<git_oid> &oids)
{
    git_odb_writepack *writer = nullptr;
    if (git_odb_write_pack(&writer, odb.get(), nullptr, nullptr) != 0)
        return gitError("pack");
    git_indexer_progress progress{};
    QCryptographicHash sum(QCryptographicHash::Sha1);
    bool ok = true;
    const auto put = [&](const QByteArray &bytes) {
        // The pack ends with the sum of all bytes before it, so nothing may be appended except
        // through here.
        sum.addData(bytes);
        ok = ok && writer->append(writer, bytes.constData(), size_t(bytes.size()), &progress) == 0;
    };
    QByteArray header("PACK");
    char number[4];
    // Numbers in a pack are big-endian. This one is the format's version, the next is the object
    // count, which has to match the entries that follow.
    qToBigEndian<quint32>(2, number);
    header.append(number, 4);
    qToBigEndian<quint32>(quint32(oids.size()), number);
    header.append(number, 4);
    put(header);
    for (const git_oid &oid : oids) {
        git_odb_object *object = nullptr;
        if (git_odb_read(&object, odb.get(), &oid) != 0) {
            ok = false;
            break;
        }
        // The object's type and size, seven bits to a byte after the first four.
        size_t size = git_odb_object_size(object);
        QByteArray entry;
        // The first byte holds the type and the low four bits of the size; a set top bit says that
        // another byte follows. A blob (type 3) of 300 bytes gives 0xbc 0x12, as 300 is 18 * 16 +
        // 12.
        entry.append(char((git_odb_object_type(object) << 4) | (size & 15)));
        size >>= 4;
        while (size > 0) {
            entry.back() = char(entry.back() | 0x80);
            entry.append(char(size & 0x7f));
            size >>= 7;
        }
        // A zlib stream: qCompress puts the length in front of one.
        entry += qCompress(static_cast<const uchar *>(git_odb_object_data(object)),
                           qsizetype(git_odb_object_size(object)), 1)
                     .sliced(4);
        git_odb_object_free(object);
        put(entry);
        if (!ok)
            break;
    }
    if (ok)
        put(sum.result());
    const bool done = ok && writer->commit(writer, &progress) == 0;
    const QString error = done ? QString() : gitError("pack");
    writer->free(writer);
    return error;
}

// Writes the new objects from memory to disk. 512 of them still go through libgit2's pack builder,
// which looks for deltas; 513 go through packPlain(). It must run before git_mempack_reset(),
// since the objects are read from memory.
QString VersionStore::Git::pack()
{
    QList<git_oid> plain;
    QSet<QByteArray> seen;
    for (const auto &[oid, name] : std::as_const(written)) {
        const QByteArray raw(reinterpret_cast<const char *>(oid.id), GIT_OID_RAWSZ);
        // The same object can be listed twice, for two sections with equal bytes for instance, and
        // may go into the pack only once.
        if (!seen.contains(raw) && memory->exists(memory, &oid)) {
            seen.insert(raw);
            plain.append(oid);
        }
    }
    if (plain.size() > PlainPackObjects)
        return packPlain(plain);
    PackBuilder builder;
    if (git_packbuilder_new(builder.out(), repo.get()) != 0)
        return gitError("pack");
    git_packbuilder_set_threads(builder.get(), 1);
    int count = 0;
    for (const auto &[oid, name] : std::as_const(written)) {
        // Objects some pack holds already stay there.
        if (!memory->exists(memory, &oid))
            continue;
        // Objects named alike come close together in the search for deltas; that is why sections
        // are listed under their key and trees under their path.
        if (git_packbuilder_insert(builder.get(), &oid, name.isEmpty() ? nullptr
                                                                        : name.constData())
            != 0) {
            return gitError("pack");
        }
        ++count;
    }
    if (count > 0 && git_packbuilder_write(builder.get(), nullptr, 0, nullptr, nullptr) != 0)
        return gitError("pack");
    return {};
}

// Keeps the number of packs down, as a recording adds one. Small packs are joined once there are
// PacksToJoin of them; larger ones are left alone, so their bytes are not copied again and again.
QString VersionStore::Git::joinPacks()
{
    const QDir packs(QString::fromUtf8(git_repository_path(repo.get()))
                     + QStringLiteral("objects/pack"));
    QStringList small;
    const QFileInfoList files =
        packs.entryInfoList({QStringLiteral("pack-*.pack")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        // A pack without its index is passed over, as its objects could not be listed. The removal
        // below takes the index first, so if it is cut short it leaves just such a pack.
        if (file.size() < SmallPack
            && QFileInfo::exists(packs.filePath(file.completeBaseName() + QStringLiteral(".idx"))))
            small << file.completeBaseName();
    }
    if (small.size() < PacksToJoin)
        return {};
    PackBuilder builder;
    if (git_packbuilder_new(builder.out(), repo.get()) != 0)
        return gitError("pack");
    git_packbuilder_set_threads(builder.get(), 1);
    QSet<QByteArray> seen;
    for (const QString &name : std::as_const(small)) {
        const QList<git_oid> oids = packObjects(packs.filePath(name + QStringLiteral(".idx")));
        for (const git_oid &oid : oids) {
            const QByteArray raw(reinterpret_cast<const char *>(oid.id), GIT_OID_RAWSZ);
            if (seen.contains(raw))
                continue;
            seen.insert(raw);
            if (git_packbuilder_insert(builder.get(), &oid, nullptr) != 0)
                return gitError("pack");
        }
    }
    if (git_packbuilder_write(builder.get(), nullptr, 0, nullptr, nullptr) != 0)
        return gitError("pack");
    // The joined pack holds every object of the small ones: they go.
    const QString joined = QStringLiteral("pack-")
                           + QString::fromLatin1(
                               git_oid_tostr_s(git_packbuilder_hash(builder.get())));
    for (const QString &name : std::as_const(small)) {
        // A pack is named after its content, so the joined one can have the name of a small one;
        // deleting that would delete the result.
        if (name == joined)
            continue;
        QFile::remove(packs.filePath(name + QStringLiteral(".idx")));
        QFile::remove(packs.filePath(name + QStringLiteral(".pack")));
        QFile::remove(packs.filePath(name + QStringLiteral(".rev")));
    }
    // Makes the open database notice the joined pack and forget the removed ones.
    git_odb_refresh(odb.get());
    return {};
}

// For "notes", number 1 gives ".notes.history" and number 2 ".notes.history-2". Locate() and the
// recorder both count through these names, so a changed pattern would leave existing stores
// unfound.
QString VersionStore::StoreName(const QString &base, int number)
{
    return u'.' + base + QStringLiteral(".history")
           + (number > 1 ? u'-' + QString::number(number) : QString());
}

// Judges whether a directory can serve as this notebook's store, without changing it. The mark and
// the notebook's name are tested before the newest version, so another program's repository is
// reported as foreign and not as broken for lacking this notebook's files.
VersionStore::Refused VersionStore::Check(const QString &path, const QString &base)
{
    Refused refused{path, Fault::None, {}};
    git_libgit2_init();
    Repository repo;
    Config config;
    const auto fault = [&refused](Fault kind, const QString &detail) {
        refused.fault = kind;
        refused.detail = detail;
    };
    if (git_repository_open_bare(repo.out(), QFile::encodeName(path).constData()) != 0) {
        // Git's own files there, yet unreadable: a store cut short or damaged.
        const QDir dir(path);
        const bool gitLike =
            dir.exists(QStringLiteral("HEAD")) || dir.exists(QStringLiteral("objects"));
        fault(gitLike ? Fault::Broken : Fault::Foreign, gitError("open"));
    } else if (git_repository_config_snapshot(config.out(), repo.get()) != 0) {
        fault(Fault::Broken, gitError("config"));
    } else {
        const char *mark = nullptr;
        const char *notebook = nullptr;
        // The strings read here belong to the snapshot, so `config` has to stay alive while they
        // are used.
        if (git_config_get_string(&mark, config.get(), MarkKey) != 0
            || qstrcmp(mark, MarkValue) != 0) {
            fault(Fault::Foreign, QString());
        } else if (git_config_get_string(&notebook, config.get(), NotebookKey) != 0
                   || QString::fromUtf8(notebook) != base) {
            fault(Fault::OtherNotebook, QString::fromUtf8(notebook ? notebook : ""));
        } else {
            // The newest version and its files must be there.
            git_oid oid;
            const int found = git_reference_name_to_id(&oid, repo.get(), Branch);
            Commit commit;
            Tree top;
            // GIT_ENOTFOUND passes as no fault: a store just made has no version yet.
            if (found != 0 && found != GIT_ENOTFOUND) {
                fault(Fault::Broken, gitError("branch"));
            } else if (found == 0
                       && (git_commit_lookup(commit.out(), repo.get(), &oid) != 0
                           || git_commit_tree(top.out(), commit.get()) != 0
                           || !git_tree_entry_byname(top.get(), textEntry(base).constData())
                           || !git_tree_entry_byname(top.get(), treeEntry(base).constData()))) {
                fault(Fault::Broken, gitError("newest version"));
            }
        }
    }
    // Freed by hand because the destructors would run only after the shutdown.
    config.reset();
    repo.reset();
    git_libgit2_shutdown();
    return refused;
}

// Walks the numbered names until one is free or holds a store that passes Check(). Those refused
// on the way are collected for the caller and left as they are. Nothing is created for a free
// name; open(true) does that.
VersionStore::Location VersionStore::Locate(const QString &folder, const QString &base)
{
    Location location;
    const QDir dir(folder);
    for (int number = 1;; ++number) {
        const QString path = dir.filePath(StoreName(base, number));
        const QFileInfo info(path);
        // For a dangling link exists() is false although the name is taken, so links are asked for
        // separately. Such a link is then refused as foreign, as it is not a directory.
        if (!info.exists() && !info.isSymLink()) {
            location.path = path;
            return location;
        }
        const Refused refused = info.isDir() ? Check(path, base)
                                             : Refused{path, Fault::Foreign, QString()};
        if (refused.fault == Fault::None) {
            location.path = path;
            location.exists = true;
            return location;
        }
        location.refused << refused;
    }
}

VersionStore::VersionStore(const QString &path, const QString &base)
    : m_path(path)
    , m_base(base)
{
}

VersionStore::~VersionStore() = default;

// Starts with a fresh state, so nothing remembered from an earlier open() is used. Without
// `create` a missing store is an error. An empty result means success.
QString VersionStore::open(bool create)
{
    m_git = std::make_unique<Git>();
    Git &git = *m_git;
    git.textName = textEntry(m_base);
    git.treeName = treeEntry(m_base);
    const QByteArray path = QFile::encodeName(m_path);
    if (!QFileInfo::exists(m_path)) {
        if (!create)
            return VersionText::NoStore();
        // Made under another name and marked there, so no half-made store is ever found.
        const QString making = m_path + QStringLiteral(".new");
        // Clears what an earlier attempt that was cut off may have left.
        QDir(making).removeRecursively();
        git_repository_init_options options = GIT_REPOSITORY_INIT_OPTIONS_INIT;
        options.flags = GIT_REPOSITORY_INIT_BARE | GIT_REPOSITORY_INIT_MKPATH;
        options.initial_head = "main";
        Config config;
        const QByteArray makingPath = QFile::encodeName(making);
        if (git_repository_init_ext(git.repo.out(), makingPath.constData(), &options) != 0
            || git_repository_config(config.out(), git.repo.get()) != 0
            || git_config_set_string(config.get(), MarkKey, MarkValue) != 0
            || git_config_set_string(config.get(), NotebookKey, m_base.toUtf8().constData())
                   != 0) {
            // The error text is taken before the clean-up, whose own calls could replace it.
            const QString error = gitError("init");
            config.reset();
            git.repo.reset();
            QDir(making).removeRecursively();
            return error;
        }
        // The repository is closed before the rename, which on Windows can fail while files in the
        // directory are open. The finished store is then opened below like one that was there
        // before.
        config.reset();
        git.repo.reset();
        if (!QDir().rename(making, m_path)) {
            QDir(making).removeRecursively();
            return VersionText::StoreNotMade().arg(m_path);
        }
    }
    if (git_repository_open_bare(git.repo.out(), path.constData()) != 0)
        return gitError("open");
    // This is the repository's own object database, so trees and commits made through `repo` also
    // go to the memory backend added below.
    if (git_repository_odb(git.odb.out(), git.repo.get()) != 0)
        return gitError("odb");
    // New objects gather in memory and reach the disk as one pack per recording.
    if (git_mempack_new(&git.memory) != 0)
        return gitError("odb");
    // The high priority puts memory ahead of the backends on disk, so new objects are written
    // there. Once added, the backend belongs to the database; only when adding fails must it be
    // freed by hand.
    if (git_odb_add_backend(git.odb.get(), git.memory, 1000) != 0) {
        git.memory->free(git.memory);
        git.memory = nullptr;
        return gitError("odb");
    }
    return {};
}

// Stores one saved pair as a version: it finds the pieces and what changed, builds the trees from
// the bottom up, packs the new objects and moves the branch. When the result equals the newest
// version no commit is made. With `checkNotebook`, a store that shares no section with `text` is
// turned down through `fault` before anything is written.
VersionStore::Recorded VersionStore::record(const QByteArray &text, const QByteArray &tree,
                                            const QString &computer, const QDateTime &when,
                                            bool checkNotebook)
{
    Recorded result;
    if (!m_git || !m_git->repo) {
        result.error = VersionText::NoStore();
        return result;
    }
    Git &git = *m_git;
    git.written.clear();
    git.usedTrees.clear();
    bool hasHead = false;
    if (QString error = git.loadHead(&hasHead); !error.isEmpty()) {
        result.error = error;
        result.fault = Fault::Broken;
        return result;
    }
    // Drops the objects in memory, and with them everything remembered that might name them: a
    // cached tree whose object is gone could otherwise end up in a later version. Clearing `known`
    // makes the next recording read the head from disk.
    const auto fail = [&](const QString &error) {
        git_mempack_reset(git.memory);
        git.written.clear();
        git.trees.clear();
        git.usedTrees.clear();
        git.known = false;
        git.orderKnown = false;
        result.error = error;
        return result;
    };
    // Writing also hashes: `oid` comes back as the name of these bytes, and the callers compare it
    // with the old one to see whether the section changed. The piece's offset and length must
    // refer to `text`.
    const auto writeBlob = [&](const Git::Ordered &piece, git_oid *oid) {
        if (git_odb_write(oid, git.odb.get(), text.constData() + piece.from,
                          size_t(piece.length), GIT_OBJECT_BLOB) != 0) {
            return false;
        }
        git.written.append({*oid, piece.key.toUtf8()});
        return true;
    };
    const auto nameOf = [](const QString &key) {
        return key.isEmpty() ? VersionText::Prologue() : key;
    };

    // The pieces: after a recording of this object, only the stretch that differs from
    // the text it recorded is cut again and hashed.
    QList<Git::Ordered> order;
    QList<qsizetype> fresh;
    QStringList changed;
    // `checkNotebook` forces the whole cut, because the check needs the hashes of all sections.
    if (hasHead && !checkNotebook && git.cutAgain(text, &order, &fresh)) {
        for (const qsizetype at : std::as_const(fresh)) {
            // The piece still has its old object name, kept here for the comparison because
            // writeBlob() overwrites it.
            const git_oid before = order[at].oid;
            if (!writeBlob(order[at], &order[at].oid))
                return fail(gitError("blob"));
            if (!git_oid_equal(&before, &order[at].oid))
                changed << nameOf(order[at].key);
        }
    } else {
        order.clear();
        // Turns the ordered pieces into a lookup by hash. After a splice in place, lastText no
        // longer holds the old bytes, so the offsets become -1 and those sections are written and
        // compared by object name instead.
        if (git.orderKnown) {
            git.last.clear();
            for (const Git::Ordered &piece : std::as_const(git.order)) {
                git.last.insert(piece.hash, {piece.oid, piece.key,
                                             git.inPlace ? -1 : piece.from, piece.length});
            }
        }
        const QList<SectionCut::Piece> pieces = SectionCut::OfFile(text);
        order.reserve(pieces.size());
        QSet<quint64> present;
        for (const SectionCut::Piece &piece : pieces) {
            order.append({piece.key, keyHash(piece.key), {}, piece.from, piece.length});
            present.insert(order.back().hash);
        }
        // One shared section is enough to count as the same notebook. A store without versions or
        // a text without pieces offers nothing to compare and passes.
        if (checkNotebook && hasHead && !git.last.isEmpty() && !order.isEmpty()) {
            bool shared = false;
            for (const Git::Ordered &piece : std::as_const(order))
                shared = shared || git.last.contains(piece.hash);
            if (!shared) {
                result.fault = Fault::OtherNotebook;
                return result;
            }
        }
        for (Git::Ordered &piece : order) {
            const auto before = git.last.constFind(piece.hash);
            // Equal bytes take over the old object without hashing. That needs the old bytes, so a
            // piece known from the tree alone is written, and its object name then shows whether
            // it changed.
            const bool known =
                before != git.last.cend() && before->from >= 0 && before->key == piece.key
                && before->length == piece.length
                && std::memcmp(git.lastText.constData() + before->from,
                               text.constData() + piece.from, size_t(piece.length))
                       == 0;
            if (known) {
                piece.oid = before->oid;
                continue;
            }
            if (!writeBlob(piece, &piece.oid))
                return fail(gitError("blob"));
            if (before == git.last.cend() || !git_oid_equal(&before->oid, &piece.oid))
                changed << nameOf(piece.key);
        }
        // Sections that are gone count as changed too. They are listed in the hash table's order,
        // not in the text's.
        for (auto it = git.last.cbegin(); it != git.last.cend(); ++it) {
            if (present.contains(it.key()))
                continue;
            QString key = it->key;
            // A piece read from the tree has just a hash, so its key is found by cutting the old
            // blob again.
            if (key.isEmpty() && it->from < 0) {
                Blob blob;
                if (git_blob_lookup(blob.out(), git.repo.get(), &it->oid) == 0) {
                    const QByteArrayView bytes(
                        static_cast<const char *>(git_blob_rawcontent(blob.get())),
                        qsizetype(git_blob_rawsize(blob.get())));
                    const QList<SectionCut::Piece> cut = SectionCut::OfFile(bytes);
                    key = cut.isEmpty() ? QString() : cut.front().key;
                }
            }
            changed << nameOf(key);
        }
    }
    const qsizetype count = order.size();

    // Groups, subgroups and the text's tree.
    QList<std::pair<QByteArray, git_oid>> top;
    QList<std::pair<QByteArray, git_oid>> subgroup;
    QList<std::pair<QByteArray, git_oid>> group;
    // Places start at 0 again in a new group, so an inserted section as a rule renames entries
    // only up to the end of its group. Later groups keep their trees, which writeTree() then finds
    // in its cache.
    const auto closeGroup = [&]() -> QString {
        git_oid oid;
        const QByteArray path = QByteArrayLiteral("text/") + groupName(int(top.size())) + '/'
                                + groupName(int(subgroup.size()));
        if (QString error = git.writeTree(group, false, path, &oid); !error.isEmpty())
            return error;
        subgroup.append({groupName(int(subgroup.size())), oid});
        group.clear();
        return {};
    };
    // The same one level up: the groups gathered so far become one subgroup of the text's tree.
    const auto closeSubgroup = [&]() -> QString {
        git_oid oid;
        const QByteArray path = QByteArrayLiteral("text/") + groupName(int(top.size()));
        if (QString error = git.writeTree(subgroup, true, path, &oid); !error.isEmpty())
            return error;
        top.append({groupName(int(top.size())), oid});
        subgroup.clear();
        return {};
    };
    // Where a group ends depends on a section's own hash, not on a count. With fixed groups of 32,
    // a section inserted at the front would shift and rewrite all later groups; here about one
    // section in 32 ends a group, and about one group in 32 a subgroup.
    for (qsizetype i = 0; i < count; ++i) {
        Git::Ordered &piece = order[i];
        const quint64 hash = piece.hash;
        // The name is built only for a piece that is new (place -1) or has moved within its group.
        if (piece.place != int(group.size())) {
            piece.place = int(group.size());
            piece.name = pieceName(piece.place, hash);
        }
        group.append({piece.name, piece.oid});
        const bool groupEnds = (hash & GroupMask) == GroupMask || group.size() >= MaxGroup;
        if (!groupEnds && i + 1 < count)
            continue;
        if (QString error = closeGroup(); !error.isEmpty())
            return fail(error);
        const bool subgroupEnds = ((hash >> GroupShift) & GroupMask) == GroupMask
                                  || subgroup.size() >= MaxGroup;
        // A subgroup can end only where a group does. The last piece closes both, whatever its
        // hash, so no piece is left out of the tree.
        if ((subgroupEnds && groupEnds) || i + 1 == count) {
            if (QString error = closeSubgroup(); !error.isEmpty())
                return fail(error);
        }
    }
    git_oid textTree;
    git_oid treeBlob;
    git_oid topTree;
    if (QString error = git.writeTree(top, true, QByteArrayLiteral("text"), &textTree);
        !error.isEmpty()) {
        return fail(error);
    }
    // The tree file is stored whole. A save that changed nothing else still makes a version, one
    // with 0 changed sections.
    if (git_odb_write(&treeBlob, git.odb.get(), tree.constData(), size_t(tree.size()),
                      GIT_OBJECT_BLOB) != 0) {
        return fail(gitError("blob"));
    }
    git.written.append({treeBlob, QByteArrayLiteral("tree")});
    {
        Builder builder;
        if (git_treebuilder_new(builder.out(), git.repo.get(), nullptr) != 0
            || git_treebuilder_insert(nullptr, builder.get(), git.textName.constData(), &textTree,
                                      GIT_FILEMODE_TREE) != 0
            || git_treebuilder_insert(nullptr, builder.get(), git.treeName.constData(), &treeBlob,
                                      GIT_FILEMODE_BLOB) != 0
            || git_treebuilder_write(&topTree, builder.get()) != 0) {
            return fail(gitError("tree"));
        }
        git.written.append({topTree, QByteArray()});
    }

    Commit parent;
    if (hasHead) {
        if (git_commit_lookup(parent.out(), git.repo.get(), &git.head) != 0)
            return fail(gitError("commit"));
        // Equal tree names mean equal content, so nothing is committed and `recorded` is not set.
        // What was worked out is kept all the same, since it describes the newest version and
        // speeds up the next recording.
        if (git_oid_equal(git_commit_tree_id(parent.get()), &topTree)) {
            git_mempack_reset(git.memory);
            git.written.clear();
            git.trees = std::move(git.usedTrees);
            git.order = std::move(order);
            git.orderKnown = true;
            git.lastText = text;
            return result;
        }
    }
    // The count is the full number, while at most NamedSections names follow: 250 changes give
    // "Changed: 250" and 200 section lines. list() reads both back.
    QByteArray message = VersionText::CommitSummary().arg(changed.size()).toUtf8() + "\n\n";
    message += ComputerField + computer.toUtf8() + '\n';
    message += ChangedField + QByteArray::number(changed.size()) + '\n';
    for (qsizetype i = 0; i < changed.size() && i < NamedSections; ++i)
        message += SectionField + changed[i].toUtf8() + '\n';
    Signature signature;
    QString host = computer;
    // Angle brackets enclose the address in a Git signature, so they may not occur inside it.
    host.replace(u'<', u'_').replace(u'>', u'_');
    // The time is given in seconds and its zone in minutes: two hours east of UTC is 7200 / 60 =
    // 120.
    if (git_signature_new(signature.out(), "Tarn - Notepad",
                          (QStringLiteral("notepad@") + host).toUtf8().constData(),
                          when.toSecsSinceEpoch(), when.offsetFromUtc() / 60)
        != 0) {
        return fail(gitError("signature"));
    }
    Tree topObject;
    if (git_tree_lookup(topObject.out(), git.repo.get(), &topTree) != 0)
        return fail(gitError("tree"));
    git_oid commitId;
    const git_commit *parents[] = {parent.get()};
    // No branch name is passed, so the commit is made without moving the branch, which must not
    // point to objects that are still only in memory. For the first version the parent count is 0
    // and the null in the array is not used.
    if (git_commit_create(&commitId, git.repo.get(), nullptr, signature.get(), signature.get(),
                          "UTF-8", message.constData(), topObject.get(), hasHead ? 1 : 0,
                          parents)
        != 0) {
        return fail(gitError("commit"));
    }
    git.written.append({commitId, QByteArray()});
    if (QString error = git.pack(); !error.isEmpty())
        return fail(error);
    // The order matters: the pack is on disk, so memory can be emptied; the refresh lets the
    // database find the objects there; the branch moves last. If packing fails, the branch still
    // names the previous version.
    git_mempack_reset(git.memory);
    git_odb_refresh(git.odb.get());
    git_reference *ref = nullptr;
    // The 1 allows an existing branch to be replaced, which is the case from the second version
    // on.
    if (git_reference_create(&ref, git.repo.get(), Branch, &commitId, 1, "record") != 0)
        return fail(gitError("branch"));
    git_reference_free(ref);
    git.written.clear();
    git.trees = std::move(git.usedTrees);
    git.head = commitId;
    git.known = true;
    git.order = std::move(order);
    git.orderKnown = true;
    git.lastText = text;
    result.recorded = true;
    result.version.id = QString::fromLatin1(git_oid_tostr_s(&commitId));
    // Cut to whole seconds, as a commit stores them, so the time equals the one list() reads
    // later.
    result.version.when = QDateTime::fromSecsSinceEpoch(when.toSecsSinceEpoch());
    result.version.computer = computer;
    result.version.changedCount = int(changed.size());
    result.version.changed = changed.mid(0, NamedSections);
    // Joining small packs costs the recording nothing it waits for, yet fails it never.
    git.joinPacks();
    return result;
}

// Tests the numbers, not the bytes: the caller has to know that the splice was made from the text
// recorded last. The recorder tells by the save's serial.
bool VersionStore::canSplice(const Splice &splice) const
{
    return m_git && m_git->orderKnown && m_git->lastText.size() == splice.oldSize
           && splice.head >= 0 && splice.head <= splice.tailFrom
           && splice.tailFrom <= splice.oldSize;
}

// Replaces the bytes from `head` up to `tailFrom` in the last text with `middle` and records the
// result. With oldSize 1000, head 300, tailFrom 310 and 15 bytes in the middle, the tail is 690
// and the new text has 1005 bytes.
VersionStore::Recorded VersionStore::recordSplice(const Splice &splice, const QByteArray &tree,
                                                  const QString &computer,
                                                  const QDateTime &when)
{
    if (!canSplice(splice)) {
        Recorded result;
        result.error = VersionText::NoStore();
        return result;
    }
    // The text before is spliced where it lies (no copy of it, no fresh memory to fill);
    // only the stretch that is cut again is kept of it.
    Git &git = *m_git;
    const qsizetype tail = splice.oldSize - splice.tailFrom;
    // This has to be the range cutAgain() works out later, so that the part kept covers the
    // stretch it compares.
    const auto [first, end] = Git::touched(git.order, splice.head, tail, splice.oldSize);
    git.oldPartFrom =
        git.order.isEmpty() ? 0 : git.order[std::min(first, git.order.size() - 1)].from;
    const qsizetype oldEnd = end < git.order.size() ? git.order[end].from : splice.oldSize;
    // A real copy, made before replace() changes these bytes.
    git.oldPart =
        QByteArray(git.lastText.constData() + git.oldPartFrom, oldEnd - git.oldPartFrom);
    git.oldSize = splice.oldSize;
    git.inPlace = true;
    git.sameHead = splice.head;
    git.sameTail = tail;
    git.lastText.replace(splice.head, splice.tailFrom - splice.head, splice.middle);
    // A second handle on the same bytes, not a copy of them. record() may clear lastText when it
    // finds another head, and the text has to survive that.
    const QByteArray text = git.lastText;
    Recorded result = record(text, tree, computer, when);
    // The known ends and the kept part hold for this one recording; an ordinary record() has to
    // compare the texts itself again.
    git.sameHead = -1;
    git.inPlace = false;
    git.oldPart.clear();
    return result;
}

// Walks the history from the newest version and rebuilds the entries from the commit messages. A
// store without versions gives an empty list and no error. `error` may be null, and is set only
// when the walk cannot start.
QList<VersionStore::Version> VersionStore::list(QString *error) const
{
    QList<Version> versions;
    if (!m_git || !m_git->repo)
        return versions;
    git_repository *repo = m_git->repo.get();
    git_oid oid;
    if (git_reference_name_to_id(&oid, repo, Branch) != 0)
        return versions;
    Walk walk;
    if (git_revwalk_new(walk.out(), repo) != 0 || git_revwalk_push(walk.get(), &oid) != 0) {
        if (error)
            *error = gitError("log");
        return versions;
    }
    // Topological order puts a version before its parents even when the clocks of two computers
    // disagree; otherwise the time decides.
    git_revwalk_sorting(walk.get(), GIT_SORT_TOPOLOGICAL | GIT_SORT_TIME);
    while (git_revwalk_next(&oid, walk.get()) == 0) {
        Commit commit;
        // A commit that cannot be read is left out, and the rest are still listed.
        if (git_commit_lookup(commit.out(), repo, &oid) != 0)
            continue;
        Version version;
        version.id = QString::fromLatin1(git_oid_tostr_s(&oid));
        const git_signature *author = git_commit_author(commit.get());
        version.when = QDateTime::fromSecsSinceEpoch(author->when.time);
        const QByteArray message(git_commit_message(commit.get()));
        bool counted = false;
        const QList<QByteArray> lines = message.split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith(ComputerField)) {
                version.computer = QString::fromUtf8(line.sliced(ComputerField.size()));
            } else if (line.startsWith(ChangedField)) {
                version.changedCount = line.sliced(ChangedField.size()).toInt();
                counted = true;
            } else if (line.startsWith(SectionField)) {
                version.changed << QString::fromUtf8(line.sliced(SectionField.size()));
            }
        }
        // A message without a count line is counted by the names it has.
        if (!counted)
            version.changedCount = int(version.changed.size());
        versions << version;
    }
    return versions;
}

// Finds one section without reading the others: the key's hash picks entries by their names, and
// just those blobs are opened. When the version has no such section, neither `found` nor `error`
// is set; an error means an invalid id or a failed read.
VersionStore::SectionRead VersionStore::readSection(const QString &id, const QString &key) const
{
    SectionRead read;
    git_oid oid;
    if (!m_git || !m_git->repo || !isOid(id, &oid)) {
        read.error = VersionText::NoStore();
        return read;
    }
    git_repository *repo = m_git->repo.get();
    Commit commit;
    Tree top;
    Tree text;
    const git_tree_entry *entry = nullptr;
    if (git_commit_lookup(commit.out(), repo, &oid) != 0
        || git_commit_tree(top.out(), commit.get()) != 0
        || !(entry = git_tree_entry_byname(top.get(), m_git->textName.constData()))
        || git_tree_lookup(text.out(), repo, git_tree_entry_id(entry)) != 0) {
        read.error = gitError("version");
        return read;
    }
    const quint64 wanted = keyHash(key);
    QList<git_oid> candidates;
    const bool walked = forEachPiece(repo, text.get(), [&](const git_tree_entry *piece) {
        if (hashOfName(git_tree_entry_name(piece)) == wanted)
            candidates << *git_tree_entry_id(piece);
    });
    if (!walked) {
        read.error = gitError("version");
        return read;
    }
    for (const git_oid &candidate : std::as_const(candidates)) {
        Blob blob;
        if (git_blob_lookup(blob.out(), repo, &candidate) != 0) {
            read.error = gitError("section");
            return read;
        }
        const QByteArray bytes(static_cast<const char *>(git_blob_rawcontent(blob.get())),
                               qsizetype(git_blob_rawsize(blob.get())));
        const QList<SectionCut::Piece> cut = SectionCut::OfFile(bytes);
        const QString found = cut.isEmpty() ? QString() : cut.front().key;
        // The hash alone is no proof, so the blob's own key is compared. Cut on its own, a blob
        // lacks the '#' suffix the wanted key may have: for "a#2" it gives "a", and the key starts
        // with "a#". The isEmpty() test keeps an empty key from matching one that begins with '#'.
        if (found == key || (!found.isEmpty() && key.startsWith(found + u'#'))) {
            read.found = true;
            read.bytes = bytes;
            return read;
        }
    }
    return read;
}

// Puts the two files of a version back together. The walk visits the pieces in the order of their
// places, so joining the blobs, with nothing between them, gives the text's bytes.
VersionStore::PairRead VersionStore::readPair(const QString &id) const
{
    PairRead read;
    git_oid oid;
    if (!m_git || !m_git->repo || !isOid(id, &oid)) {
        read.error = VersionText::NoStore();
        return read;
    }
    git_repository *repo = m_git->repo.get();
    Commit commit;
    Tree top;
    Tree text;
    Blob treeBlob;
    const git_tree_entry *textEntry = nullptr;
    const git_tree_entry *treeEntry = nullptr;
    if (git_commit_lookup(commit.out(), repo, &oid) != 0
        || git_commit_tree(top.out(), commit.get()) != 0
        || !(textEntry = git_tree_entry_byname(top.get(), m_git->textName.constData()))
        || !(treeEntry = git_tree_entry_byname(top.get(), m_git->treeName.constData()))
        || git_tree_lookup(text.out(), repo, git_tree_entry_id(textEntry)) != 0
        || git_blob_lookup(treeBlob.out(), repo, git_tree_entry_id(treeEntry)) != 0) {
        read.error = gitError("version");
        return read;
    }
    read.tree = QByteArray(static_cast<const char *>(git_blob_rawcontent(treeBlob.get())),
                           qsizetype(git_blob_rawsize(treeBlob.get())));
    // A visit cannot stop the walk, so a blob that failed is remembered here.
    bool readAll = true;
    const bool walked = forEachPiece(repo, text.get(), [&](const git_tree_entry *piece) {
        Blob blob;
        if (git_blob_lookup(blob.out(), repo, git_tree_entry_id(piece)) != 0) {
            readAll = false;
            return;
        }
        read.text.append(static_cast<const char *>(git_blob_rawcontent(blob.get())),
                         qsizetype(git_blob_rawsize(blob.get())));
    });
    // A text with a piece missing must not pass for a whole one, so both files are emptied.
    if (!walked || !readAll) {
        read.error = gitError("version");
        read.text.clear();
        read.tree.clear();
    }
    return read;
}
