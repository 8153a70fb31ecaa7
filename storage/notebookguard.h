#pragma once

#include "storage/answer.h"
#include "storage/diskstate.h"

#include <QFileSystemWatcher>
#include <QLockFile>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

#include <functional>
#include <future>
#include <memory>
#include <optional>

// Keeps one window the only writer of a notebook pair and notices when someone else
// changes the pair on disk. A second window on a locked notebook is read-only. A change
// made elsewhere is settled with the user before the window writes over it, and whichever
// version the user does not keep in the window is kept in a copy beside the notebook.
class NotebookGuard : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<bool()> hasUnsavedEdits;
        std::function<bool()> windowActive;
        // Loads the pair from disk into the window, without asking.
        std::function<void()> reload;
        // Writes the window's notebook as the pair `base`; "" or why it failed.
        std::function<QString(const QString &base)> saveCopy;
        // A yes/no question; UserDialogs' answer codes.
        std::function<Answer(const QString &caption, const QString &text)> ask;
        std::function<void(const QString &text)> message;
        // A question in the window that takes no keys, answered later with UserDialogs'
        // codes; a negative one: it gave way to another notice unanswered.
        std::function<void(const QString &caption, const QString &text, const QString &yes,
                           const QString &no, std::function<void(Answer answer)> answered)>
            askInWindow;
        std::function<void()> withdrawInWindow;
    };

    // `base` is the notebook pair's base name, relative to the current directory.
    NotebookGuard(const QString &base, Hooks hooks, QObject *parent = nullptr);

    // Takes the notebook's lock. When another window holds it, says so and makes this
    // window read-only; returns whether this window may write.
    bool acquire();
    bool readOnly() const { return m_readOnly; }
    // The pair on disk now holds what the window shows (after a load or save of it).
    void noteSynced();
    // Tells of a change made elsewhere, when there is one, in the window: the user
    // settles it there whenever they choose, and a save before that asks first.
    void check();
    // Before the window writes the pair `base`: "" when it may, otherwise why not.
    QString beforeSave(const QString &base);
    // A read-only window closing: its unsaved changes go to a kept copy. "" or why not.
    QString keepUnsavedOnClose();
    // The session ends: from here on nothing is asked or shown. A change made elsewhere,
    // also one whose question is open now, is settled as "Nie" settles it (the other
    // version kept in a copy, the window's written by the save that follows).
    void sessionEnding();
    // The session went on after all (the desktop's logout was cancelled).
    void sessionContinues() { m_ending = false; }

    // The lock's file name beside the notebook.
    static QString LockFileName(const QString &base);

private:
    // A file of the pair was written anew with other bytes. One rewritten with the bytes
    // it held (synchronising tools do that) is taken as it is now, without a word.
    bool changedOnDisk();
    // Asks the user and acts; false when the change could not be settled.
    bool settle();
    // Acts on the answer to a change made elsewhere.
    bool settleWith(Answer answer);
    void answeredInWindow(Answer answer);
    // Keeps the version on disk in a copy beside the notebook; false when it could not.
    bool keepDiskVersion();
    QString keepWindowVersion(QString *copyBase);
    // The digest of file `name` as it is with stamp `known`, taken on the worker; none
    // when the file changes meanwhile or a later sync makes it needless.
    std::shared_future<std::optional<size_t>> digestLater(const QString &name,
                                                          const DiskState::Stamp &known);
    void tell(const QString &text);
    void watch();

    QString m_base;
    Hooks m_hooks;
    QLockFile m_lock;
    bool m_readOnly = false;
    bool m_writingCopy = false;
    bool m_busy = false;
    bool m_askingInWindow = false;
    bool m_ending = false;
    int m_sessionEnds = 0; // how many session ends came, to tell one that came while asking
    DiskState::Stamp m_text;
    DiskState::Stamp m_tree;
    // What the files held when the window last synced with them: digests taken on a
    // worker, so that a save does not wait for the whole file to be read once more.
    std::shared_future<std::optional<size_t>> m_textContent;
    std::shared_future<std::optional<size_t>> m_treeContent;
    std::shared_ptr<std::atomic<int>> m_syncs = std::make_shared<std::atomic<int>>(0);
    QThreadPool m_digester;
    QFileSystemWatcher m_watcher;
    QTimer m_settleDelay;
};
