/*
 * Brings a notebook's store and its remote to one common version through libgit2. Run fetches into
 * the tracking reference, then compares the tips of main and of that reference: depending on how
 * they are related it does nothing, pushes, takes the remote's notebook or merges the two by
 * sections. A merge is recorded and main is moved before the push, because the push sends what
 * main points to; if the push fails, main is put back. Failures pass through one helper that
 * clears the outcome, and the libgit2 handles are released by their owners on every return.
 */
#include "versions/notebooksync.h"

#include "versions/synctexts.h"
#include "versions/versionstore.h"

#include <QFile>

#include <git2.h>

#include <memory>

namespace {

const char *const Branch = "refs/heads/main";
const char *const Tracking = "refs/remotes/origin/main";
const char *const Origin = "origin";

// Makes a libgit2 free function the deleter of a unique_ptr, so early returns release the handle.
template<typename T, void (*Free)(T *)>
struct Freer
{
    void operator()(T *p) const { Free(p); }
};
using Repository = std::unique_ptr<git_repository, Freer<git_repository, git_repository_free>>;
using Remote = std::unique_ptr<git_remote, Freer<git_remote, git_remote_free>>;
using Commit = std::unique_ptr<git_commit, Freer<git_commit, git_commit_free>>;
using Tree = std::unique_ptr<git_tree, Freer<git_tree, git_tree_free>>;
using Reference = std::unique_ptr<git_reference, Freer<git_reference, git_reference_free>>;

// libgit2 keeps only the latest error of a thread, so this has to be read before another call can
// replace it.
QString lastError()
{
    const git_error *error = git_error_last();
    return error && error->message ? QString::fromUtf8(error->message).trimmed()
                                   : QStringLiteral("?");
}

// libgit2 set up for the scope of one call.
struct Library
{
    // libgit2 counts these calls, so the scope in SetRemote may nest inside the one in Run without
    // ending it.
    Library() { git_libgit2_init(); }
    ~Library() { git_libgit2_shutdown(); }
};

// Opens `path` itself as a bare repository, with no search through parent folders. The result is
// null on failure, and the reason is left for lastError().
Repository openRepository(const QString &path)
{
    git_repository *repo = nullptr;
    if (git_repository_open_bare(&repo, QFile::encodeName(path).constData()) != 0)
        return {};
    return Repository(repo);
}

// What the transfer callbacks learn.
struct Transfer
{
    int credentialTries = 0;
    qint64 sent = 0;
    QString refused;
};

// Keys come from the user's ssh agent only; a second ask means the agent had none fit.
int credentials(git_credential **out, const char *, const char *user, unsigned int allowed,
                void *payload)
{
    auto *transfer = static_cast<Transfer *>(payload);
    if (++transfer->credentialTries > 1)
        return GIT_EAUTH;
    if (allowed & GIT_CREDENTIAL_SSH_KEY)
        return git_credential_ssh_key_from_agent(out, user ? user : "git");
    if (allowed & GIT_CREDENTIAL_USERNAME)
        return git_credential_username_new(out, user ? user : "git");
    return GIT_PASSTHROUGH;
}

int pushProgress(unsigned int, unsigned int, size_t bytes, void *payload)
{
    // libgit2 reports the running total, so the value is replaced, not added up. Returning 0 lets
    // the push go on.
    static_cast<Transfer *>(payload)->sent = qint64(bytes);
    return 0;
}

int pushUpdate(const char *, const char *status, void *payload)
{
    // The remote answers for each pushed reference; a null status means it accepted the update.
    if (status)
        static_cast<Transfer *>(payload)->refused = QString::fromUtf8(status);
    return 0;
}

// `transfer` is the payload of the callbacks, so it has to outlive the fetch or push that uses
// them.
git_remote_callbacks callbacks(Transfer *transfer)
{
    git_remote_callbacks calls;
    git_remote_init_callbacks(&calls, GIT_REMOTE_CALLBACKS_VERSION);
    calls.credentials = credentials;
    calls.push_transfer_progress = pushProgress;
    calls.push_update_reference = pushUpdate;
    calls.payload = transfer;
    return calls;
}

QString hex(const git_oid &oid)
{
    char buffer[GIT_OID_HEXSZ + 1];
    git_oid_tostr(buffer, sizeof buffer, &oid);
    return QString::fromLatin1(buffer);
}

// Creates the branch or, because of the force flag 1, moves it from wherever it points. That also
// allows moving it back to an older commit when a sync is undone. `why` goes to the reflog.
bool setBranch(git_repository *repo, const git_oid &oid, const char *why)
{
    git_reference *ref = nullptr;
    if (git_reference_create(&ref, repo, Branch, &oid, 1, why) != 0)
        return false;
    git_reference_free(ref);
    return true;
}

// A commit with the tree of `treeOf` and the parents `ours` and `theirs`.
bool mergeCommit(git_repository *repo, const git_oid &treeOf, const git_oid &ours,
                 const git_oid &theirs, git_oid *out)
{
    // `raw` is reused for each lookup, so every commit gets its owner before the next lookup
    // overwrites the pointer.
    git_commit *raw = nullptr;
    if (git_commit_lookup(&raw, repo, &treeOf) != 0)
        return false;
    const Commit source(raw);
    Commit first;
    Commit second;
    git_tree *tree = nullptr;
    if (git_commit_lookup(&raw, repo, &ours) != 0)
        return false;
    first.reset(raw);
    if (git_commit_lookup(&raw, repo, &theirs) != 0)
        return false;
    second.reset(raw);
    if (git_commit_tree(&tree, source.get()) != 0)
        return false;
    const Tree top(tree);
    const git_commit *parents[] = {first.get(), second.get()};
    // With a null reference name only the commit object is written; no branch moves until the
    // caller calls setBranch. Author, committer and message are those of `treeOf`, and `ours` is
    // the first parent.
    return git_commit_create(out, repo, nullptr, git_commit_author(source.get()),
                             git_commit_committer(source.get()), "UTF-8",
                             git_commit_message(source.get()), top.get(), 2, parents)
           == 0;
}

} // namespace

QString NotebookSync::Remote(const QString &storePath)
{
    // Declared before the handles, so that libgit2 is shut down only after they are freed.
    const Library library;
    const Repository repo = openRepository(storePath);
    git_remote *raw = nullptr;
    if (!repo || git_remote_lookup(&raw, repo.get(), Origin) != 0)
        return {};
    // Inside this class plain `Remote` means the method, so the owning type above needs the `::`.
    const ::Remote remote(raw);
    const char *url = git_remote_url(remote.get());
    return url ? QString::fromUtf8(url) : QString();
}

QString NotebookSync::SetRemote(const QString &storePath, const QString &url)
{
    const Library library;
    const Repository repo = openRepository(storePath);
    if (!repo)
        return lastError();
    const QByteArray address = url.trimmed().toUtf8();
    git_remote *raw = nullptr;
    // The lookup only tells whether "origin" exists: if so its address is replaced, otherwise the
    // remote is created.
    if (git_remote_lookup(&raw, repo.get(), Origin) == 0) {
        git_remote_free(raw);
        if (git_remote_set_url(repo.get(), Origin, address.constData()) != 0)
            return lastError();
        return {};
    }
    if (git_remote_create(&raw, repo.get(), Origin, address.constData()) != 0)
        return lastError();
    git_remote_free(raw);
    return {};
}

NotebookSync::Outcome NotebookSync::Run(VersionStore &store, const QString &,
                                        const Request &request, const QString &computer,
                                        const QDateTime &when)
{
    Outcome outcome;
    const auto fail = [&outcome](const QString &why) {
        // Nothing of a merge made before the failure reaches the window.
        const qint64 received = outcome.received;
        outcome = {};
        outcome.received = received;
        outcome.kind = Outcome::Kind::Failed;
        outcome.error = why + u'\n' + SyncText::NothingChanged();
        return outcome;
    };
    const Library library;
    // This comes before the remote is looked up, because a new address does not reach a handle
    // that is already loaded.
    if (!request.newRemote.isEmpty()) {
        if (const QString error = SetRemote(store.path(), request.newRemote); !error.isEmpty())
            return fail(SyncText::RemoteNotSet().arg(error));
    }
    const Repository repo = openRepository(store.path());
    if (!repo)
        return fail(SyncText::StoreFailed().arg(lastError()));
    git_remote *rawRemote = nullptr;
    if (git_remote_lookup(&rawRemote, repo.get(), Origin) != 0)
        return fail(SyncText::NoRemote());
    const ::Remote remote(rawRemote);
    const QString url = QString::fromUtf8(git_remote_url(remote.get()));

    Transfer transfer;
    git_fetch_options fetch;
    git_fetch_options_init(&fetch, GIT_FETCH_OPTIONS_VERSION);
    fetch.callbacks = callbacks(&transfer);
    fetch.update_fetchhead = 0;
    // The leading "+" lets the tracking reference follow the remote even when its history was
    // rewritten. The store's own main is not touched by the fetch.
    char fetchRef[] = "+refs/heads/main:refs/remotes/origin/main";
    char *fetchRefs[] = {fetchRef};
    const git_strarray fetchList{fetchRefs, 1};
    if (git_remote_fetch(remote.get(), &fetchList, &fetch, "sync") != 0)
        return fail(SyncText::Unreachable().arg(url, lastError()));
    outcome.received = qint64(git_remote_stats(remote.get())->received_bytes);

    git_oid local;
    git_oid theirs;
    const bool hasLocal = git_reference_name_to_id(&local, repo.get(), Branch) == 0;
    const bool hasTheirs = git_reference_name_to_id(&theirs, repo.get(), Tracking) == 0;

    const auto push = [&]() -> QString {
        git_push_options options;
        git_push_options_init(&options, GIT_PUSH_OPTIONS_VERSION);
        options.callbacks = callbacks(&transfer);
        // Fetch and push share `transfer`, and the fetch may have used up the one credential try,
        // so the push starts counting anew.
        transfer.credentialTries = 0;
        // Without a "+" this push is not forced, so versions the remote gained since the fetch are
        // not overwritten.
        char pushRef[] = "refs/heads/main:refs/heads/main";
        char *pushRefs[] = {pushRef};
        const git_strarray pushList{pushRefs, 1};
        if (git_remote_push(remote.get(), &pushList, &options) != 0)
            return SyncText::PushRefused().arg(url, lastError());
        // A push can succeed as a transfer while the remote rejects the reference; that shows only
        // in the status kept by pushUpdate.
        if (!transfer.refused.isEmpty())
            return SyncText::PushRefused().arg(url, transfer.refused);
        outcome.sent = transfer.sent;
        return {};
    };

    // With no tracking reference there is nothing to merge: a store with versions pushes them, and
    // one without any is done.
    if (!hasTheirs) {
        if (!hasLocal) {
            outcome.kind = Outcome::Kind::UpToDate;
            return outcome;
        }
        if (const QString error = push(); !error.isEmpty())
            return fail(error);
        outcome.kind = Outcome::Kind::Pushed;
        return outcome;
    }
    // The remote's newest version, read only when it is needed: it is the whole notebook.
    const auto readTheirs = [&]() {
        VersionStore::PairRead pair = store.readPair(hex(theirs));
        // Whatever the reason the remote's version cannot be read, the user is told it is another
        // notebook.
        if (!pair.error.isEmpty())
            pair.error = SyncText::OtherNotebook().arg(url);
        return pair;
    };
    if (!hasLocal) {
        // Only a new notebook takes the remote's; another has no version in common with it.
        if (!request.replaceable)
            return fail(SyncText::Diverged().arg(url));
        // The remote's version is read before the branch is set, so an unreadable one leaves the
        // store without a branch.
        const VersionStore::PairRead theirPair = readTheirs();
        if (!theirPair.error.isEmpty())
            return fail(theirPair.error);
        if (!setBranch(repo.get(), theirs, "sync: fetched"))
            return fail(SyncText::StoreFailed().arg(lastError()));
        outcome.kind = Outcome::Kind::Changed;
        outcome.pair = {theirPair.text, theirPair.tree};
        return outcome;
    }
    if (git_oid_equal(&local, &theirs)) {
        outcome.kind = Outcome::Kind::UpToDate;
        return outcome;
    }
    git_oid common;
    // Without a common version no merge is possible. The remote's version is read here only to
    // choose the message: an unreadable one is reported as another notebook, a readable one as
    // diverged.
    if (git_merge_base(&common, repo.get(), &local, &theirs) != 0) {
        const VersionStore::PairRead theirPair = readTheirs();
        return fail(theirPair.error.isEmpty() ? SyncText::Diverged().arg(url) : theirPair.error);
    }
    // The remote's tip is an ancestor of the local one, so it only lacks versions and nothing
    // needs merging.
    if (git_oid_equal(&common, &theirs)) {
        // Only saved versions are in the store: they may leave, also while the window
        // holds unsaved edits.
        if (const QString error = push(); !error.isEmpty())
            return fail(error);
        outcome.kind = Outcome::Kind::Pushed;
        return outcome;
    }
    const VersionStore::PairRead theirPair = readTheirs();
    if (!theirPair.error.isEmpty())
        return fail(theirPair.error);
    const VersionStore::PairRead basePair = store.readPair(hex(common));
    if (!basePair.error.isEmpty())
        return fail(SyncText::StoreFailed().arg(basePair.error));
    SectionMerge::Pair ours;
    // The window's unsaved text takes the place of the newest stored version as this computer's
    // side.
    if (request.current) {
        ours = *request.current;
    } else {
        const VersionStore::PairRead localPair = store.readPair(hex(local));
        if (!localPair.error.isEmpty())
            return fail(SyncText::StoreFailed().arg(localPair.error));
        ours = {localPair.text, localPair.tree};
    }
    const SectionMerge::Pair base{basePair.text, basePair.tree};
    SectionMerge::Result merged =
        SectionMerge::Merge(base, ours, {theirPair.text, theirPair.tree});
    // `ours` is moved away only now, since the merge above still needed it.
    outcome.ours = std::move(ours);
    outcome.conflicts = merged.conflicts;
    outcome.theirConflicts = merged.theirConflicts;
    // Returning here leaves main where it was and pushes nothing.
    if (request.mergeOnly) {
        outcome.kind = Outcome::Kind::Changed;
        outcome.pair = std::move(merged.merged);
        return outcome;
    }
    git_oid next = theirs;
    // When the store is merely behind and the merge gives exactly the remote's notebook, main
    // moves straight to the remote's commit and no merge commit is made. Unsaved edits that
    // survive the merge make the texts differ, so that case is recorded.
    const bool onlyTheirs = git_oid_equal(&common, &local)
                            && merged.merged.text == theirPair.text
                            && merged.merged.tree == theirPair.tree;
    if (!onlyTheirs) {
        const VersionStore::Recorded recorded =
            store.record(merged.merged.text, merged.merged.tree, computer, when);
        if (!recorded.error.isEmpty()) {
            setBranch(repo.get(), local, "sync: undone");
            return fail(SyncText::StoreFailed().arg(recorded.error));
        }
        // If record() made no new version, the local tip supplies the tree. Otherwise only the
        // tree and the signatures and message of the recorded commit are used: with local L,
        // remote T and recorded R, the merge commit has R's tree but the parents L and T, so R
        // itself stays out of main's history.
        git_oid treeOf = local;
        if (recorded.recorded)
            git_oid_fromstr(&treeOf, recorded.version.id.toLatin1().constData());
        if (!mergeCommit(repo.get(), treeOf, local, theirs, &next)) {
            // The message is taken first, because moving the branch back calls libgit2 again and
            // could replace it.
            const QString error = lastError();
            setBranch(repo.get(), local, "sync: undone");
            return fail(SyncText::StoreFailed().arg(error));
        }
    }
    if (!setBranch(repo.get(), next, "sync: merged"))
        return fail(SyncText::StoreFailed().arg(lastError()));
    if (const QString error = push(); !error.isEmpty()) {
        // The merge is made again on the next try, from what the remote holds then.
        setBranch(repo.get(), local, "sync: undone");
        return fail(error);
    }
    outcome.kind = Outcome::Kind::Changed;
    outcome.pair = std::move(merged.merged);
    return outcome;
}
