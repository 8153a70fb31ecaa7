#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The notebook's saved versions in a bare Git repository beside it (".Notepad.history"):
// one commit on branch "main" per recorded save, any Git tool can read it. A commit's tree
// holds the tree file whole ("Notepad.tree") and the text file cut at its section
// boundaries ("Notepad.text/<block>/<group>/<place>-<hash>", about 32 pieces to a group and
// 32 groups to a block): joined in name order the pieces give the file's bytes exactly.
// Pieces and groups are named by their place and by a hash of the section's address,
// groups end where an address's hash says so, so an edit rewrites one piece and the few
// small trees above it, and an inserted section renames only the pieces of its own group.
// Each recording goes to the disk as one small pack; small packs are joined with deltas
// now and then.
class VersionStore
{
public:
    // A store not fit to record in.
    enum class Fault {
        None,
        Foreign,       // another program's folder or repository
        OtherNotebook, // made for another notebook
        Broken,        // half-written or damaged
    };

    struct Version
    {
        QString id; // the commit, in hex
        QDateTime when;
        QString computer;
        int changedCount = 0;
        QStringList changed; // the addresses of the changed sections (the first of them)
    };

    struct Refused
    {
        QString path;
        Fault fault = Fault::None;
        QString detail;
    };

    // Where notebook `base` in folder `folder` keeps its versions: the first of
    // ".<base>.history", ".<base>.history-2", ... that is free or holds a sound store
    // of this notebook; the ones passed over, and why.
    struct Location
    {
        QString path;
        bool exists = false;
        QList<Refused> refused;
    };
    static Location Locate(const QString &folder, const QString &base);
    static QString StoreName(const QString &base, int number = 1);

    // Looks at the store in `path` without changing it.
    static Refused Check(const QString &path, const QString &base);

    VersionStore(const QString &path, const QString &base);
    ~VersionStore();
    VersionStore(const VersionStore &) = delete;
    VersionStore &operator=(const VersionStore &) = delete;

    const QString &path() const { return m_path; }

    // Opens the store, making it first when `create` and there is none. Returns "" or why.
    QString open(bool create);

    struct Recorded
    {
        QString error;              // "" when recorded or unchanged
        Fault fault = Fault::None;  // the store turned out unfit (nothing written)
        bool recorded = false;      // false: the pair is the newest version already
        Version version;
    };
    // Records the pair's bytes as a new version. With `checkNotebook`, a store whose newest
    // version shares no section with the text is refused as another notebook's.
    Recorded record(const QByteArray &text, const QByteArray &tree, const QString &computer,
                    const QDateTime &when, bool checkNotebook = false);

    // A text file made from the text this object recorded last: its first `head` bytes,
    // then `middle`, then its bytes from `tailFrom` on, as a spliced save writes it. Only
    // the stretch between is compared and cut again. False (nothing done) when the last
    // recording was not this object's or had another size than `oldSize`.
    struct Splice
    {
        qint64 head = 0;
        QByteArray middle;
        qint64 tailFrom = 0;
        qint64 oldSize = 0;
    };
    bool canSplice(const Splice &splice) const;
    Recorded recordSplice(const Splice &splice, const QByteArray &tree, const QString &computer,
                          const QDateTime &when);

    // Newest first.
    QList<Version> list(QString *error = nullptr) const;

    struct SectionRead
    {
        bool found = false; // the version has the section
        QByteArray bytes;   // its file form
        QString error;
    };
    SectionRead readSection(const QString &id, const QString &key) const;

    struct PairRead
    {
        QByteArray text;
        QByteArray tree;
        QString error;
    };
    PairRead readPair(const QString &id) const;

    // Small packs joined into one once there are this many.
    static constexpr int PacksToJoin = 16;

private:
    struct Git;
    QString m_path;
    QString m_base;
    std::unique_ptr<Git> m_git;
};
