#pragma once

#include "storage/answer.h"
#include "storage/notebookfiles.h"
#include "storage/treefile.h"
#include "storage/ui/workprogress.h"
#include "storage/writtenpair.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class LoadingInput;
class NotebookGuard;
class QAbstractItemModel;
class QPlainTextEdit;
class RecoveryCopy;
struct TMemoEdit;

// The notebook's life cycle in one window: the first start (the missing files written,
// an earlier run's unsaved changes offered back), load, save, back-up, reload, the lock
// that keeps one window the writer, and the save at the end of the session. What it needs
// from the window above it (the tree, the history, the dialogs) it reaches through hooks.
class NotebookSession : public QObject
{
    Q_OBJECT

public:
    static const QString NotebookBase;
    static const QString BackUpBase;

    struct Hooks
    {
        std::function<void(const QString &text)> message;
        // A yes/no question; UserDialogs' answer codes.
        std::function<Answer(const QString &caption, const QString &text)> ask;
        std::function<bool()> windowActive;
        std::function<bool()> hardSpacesVisible;
        // The tree's nodes as stored, and a new set of them to show.
        std::function<QList<TreeFile::Node>()> treeNodes;
        std::function<void(const QList<TreeFile::Node> &nodes)> loadNodes;
        // A tree file was read (whole, in part or not at all).
        std::function<void()> treeLoaded;
        // A notebook was loaded: the navigation history starts anew.
        std::function<void()> notebookLoaded;
        // A reload is done: the window shows the notebook's first note.
        std::function<void()> showFirstNote;
        // Another window writes the notebook: this one only reads it.
        std::function<void()> becameReadOnly;
        // How far a long load or save has come.
        WorkProgress::Observer progress;
        // Questions and notices in the window, which take no keys (UserDialogs).
        std::function<void(const QString &caption, const QString &text, const QString &yes,
                           const QString &no, std::function<void(Answer answer)> answered)>
            askInWindow;
        std::function<void(const QString &text)> tellInWindow;
        std::function<void()> withdrawInWindow;
        // The caret was put back where it was after the text was read anew.
        std::function<void()> caretReturned;
    };

    // `editor` holds the editor's state, `memText` the editor, `treeModel` the tree whose
    // changes the recovery copy follows. Takes the notebook's lock.
    NotebookSession(TMemoEdit *editor, QPlainTextEdit *memText, QAbstractItemModel *treeModel,
                    Hooks hooks, QObject *parent = nullptr);

    // Writes what is missing, loads the notebook and offers back an earlier run's
    // unsaved changes. A load given `input` lets the window in between its steps.
    void start(LoadingInput *input = nullptr);
    // start() has run: the window holds the notebook. Until then the saves write nothing.
    bool started() const { return m_recovery != nullptr; }
    // The window was first shown: from now on a load drops the recovery copy.
    void noteShown() { m_shown = true; }
    // "Notepad.tree" was written from the built-in tree at the start.
    bool treeFromDefaults() const { return m_treeFromDefaults; }

    // Loads base + ".text" and base + ".tree" into the editor and the tree.
    void load(const QString &base, LoadingInput *input = nullptr);
    // Writes base + ".text" and base + ".tree"; false (after telling the user) when
    // they could not be written, in which case both files are as they were.
    bool save(const QString &base);
    // Rebuilds the section list from the editor's text.
    void rebuildSectionList();

    void askReload();
    void askLoadBackUp();
    // The window became active: changes made elsewhere are looked at.
    void activated();

    // The save at the close: "" or why it failed. A read-only window keeps its changes
    // in a copy.
    QString saveOnClose();
    // What a failed save at the close could not write stays in the recovery copy.
    void keepUnsaved();
    // The session ends without the window being closed: saves as the close does, asking
    // nothing, showing nothing, also while a question is open; if the save fails, the
    // recovery copy keeps the changes. An earlier run's recovery copy not yet answered
    // for stays as it is, for the next start to offer. `final` false: the session may
    // still go on (the desktop asked to save before logging out).
    void endSession(bool final = true);

    RecoveryCopy *recoveryCopy() const { return m_recovery; }
    // The read-only prefix kept in front of the notebook text in the editor.
    const QString &readOnlyPrefix() const { return m_readOnlyPrefix; }
    // The editor's whole text, '\n' line breaks, hard spaces kept.
    const QString &editorText() const;
    // Another window writes the notebook: this one only reads it.
    bool readOnly() const;
    // The window holds what the notebook's own files do not.
    bool hasUnsavedEdits() const;
    // Changes with every edit of the text (and its undo).
    int revision() const;

    // The notebook in its files' form.
    struct FileForm
    {
        QByteArray text;
        QByteArray tree;
    };
    // What a save would write now, saved or not, made later on any thread from what the
    // window holds now (the text is shared, not copied); and the tree file alone, now.
    std::function<FileForm()> fileFormLater() const;
    QByteArray treeFileForm() const;
    // Takes `files` into the window: the stretch of text that differs is replaced as one
    // undo step, so the caret, the view and the edits around it stay, and the tree takes
    // its items when they differ. Nothing is written; the window counts as modified.
    // `edit`, when given, is how the window's text becomes that of `files` (checked, then
    // used instead of reading `files` whole).
    void takeFileForm(const FileForm &files, const NotebookFiles::TextEdit &edit = {});
    // Makes `edit` in the stored text behind the prefix as one undo step, when the text
    // has its length and the stretch it removes; false (nothing changed) otherwise.
    bool takeEdit(const NotebookFiles::TextEdit &edit);
    // Replaces the notebook's files by `files`, both or neither, and reads them as a reload
    // does. For a window with nothing unsaved. Returns "" or why nothing was replaced.
    QString replaceNotebook(const FileForm &files);

signals:
    // A save replaced the notebook's files or a copy of them (a back-up excepted): what
    // it wrote, handed on right after the save.
    void pairWritten(const WrittenPair &pair);
    // The session ended (`final`) or was told it may end: what it had to save is saved.
    void sessionEnded(bool final);

private:
    void writeMissingFiles();
    void loadTree(const QString &fileName);
    void connectRecoveryCopy();
    void restoreRecoveryCopy();
    QString saveFiles(const QString &base);
    WrittenPair writtenPair(const QString &base, const NotebookFiles::SaveResult &result);
    // Where the stored text differs from what text file `textName` holds, when that is
    // known: the file was last loaded or saved by this window and not changed since.
    std::optional<NotebookFiles::ChangedStretch> changedSinceSave(const QString &textName) const;
    void reload();
    // Reads the notebook anew after a change made elsewhere: the caret and the view go
    // back where they were, as near as the new text allows.
    void reloadInPlace();
    void tell(const QString &text);

    TMemoEdit *m_editor;
    QPlainTextEdit *m_memText;
    QAbstractItemModel *m_treeModel;
    Hooks m_hooks;
    NotebookGuard *m_guard = nullptr;
    RecoveryCopy *m_recovery = nullptr;
    QStringList m_memReadOnly;
    QString m_readOnlyPrefix;
    // Files that exist but could not be read (a tree file also when read only in part
    // and not kept elsewhere): the window's content did not come from them, so saving
    // must not overwrite them.
    QString m_protectedTextFile;
    QString m_protectedTreeFile;
    QString m_treeProtectReason;
    bool m_shown = false;
    bool m_ending = false;   // a session end runs: nothing is asked, shown or painted
    bool m_ended = false;    // the session ended: nothing more is written
    int m_sessionEnds = 0;   // to tell a session end that came while a question was open
    bool m_askingRecovery = false;
    bool m_treeFromDefaults = false;
    bool m_treeFilled = false; // the tree holds the notebook's items or the built-in ones
    quint64 m_textSaves = 0;     // saves that wrote the notebook's text file
    quint64 m_textOnDisk = 0;    // the one whose bytes the text file holds, 0 for none
};
