#include "storage/ui/notebooksession.h"

#include "storage/defaultnotebook.h"
#include "storage/diskstate.h"
#include "storage/notebookfiles.h"
#include "storage/notebookguard.h"
#include "storage/paircommit.h"
#include "storage/recoverycopy.h"
#include "storage/sectiondiff.h"
#include "storage/standins.h"
#include "storage/storagetexts.h"
#include "storage/textfile.h"
#include "storage/wholefile.h"
#include "storage/ui/sectionlines.h"
#include "storage/ui/editortext.h"
#include "storage/ui/loadinginput.h"
#include "storage/ui/memoedit.h"
#include "storage/ui/notebookdocument.h"
#include "text/notebooktext.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

const QString IconFile = QStringLiteral("Notepad.bmp");
const QString ReadMeFile = QStringLiteral("ReadMe.txt");

} // namespace

const QString NotebookSession::NotebookBase = QStringLiteral("Notepad");
const QString NotebookSession::BackUpBase = QStringLiteral("Notepad_BackUp");

NotebookSession::NotebookSession(TMemoEdit *editor, QPlainTextEdit *memText,
                                 QAbstractItemModel *treeModel, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_memText(memText)
    , m_treeModel(treeModel)
    , m_hooks(std::move(hooks))
{
    m_memReadOnly = DefaultNotebook::readOnlyLines();
    m_readOnlyPrefix = NotebookFiles::ReadOnlyPrefix(m_memReadOnly);

    NotebookGuard::Hooks guardHooks;
    guardHooks.hasUnsavedEdits = [this] { return m_editor->Notebook->hasUnsavedEdits(); };
    guardHooks.windowActive = m_hooks.windowActive;
    guardHooks.reload = [this] { reloadInPlace(); };
    guardHooks.saveCopy = [this](const QString &base) { return saveFiles(base); };
    guardHooks.ask = m_hooks.ask;
    guardHooks.message = [this](const QString &text) { tell(text); };
    guardHooks.askInWindow = m_hooks.askInWindow;
    guardHooks.withdrawInWindow = m_hooks.withdrawInWindow;
    m_guard = new NotebookGuard(NotebookBase, std::move(guardHooks), this);
    if (!m_guard->acquire())
        m_hooks.becameReadOnly();
}

void NotebookSession::start(LoadingInput *input)
{
    // Before anything reads the pair: a save cut short is finished, and the user hears
    // once of notebook files that lie outside the folder.
    if (!m_guard->readOnly())
        PairCommit::FinishInterrupted(QDir::currentPath());
    if (const QString outside = NotebookFiles::OutsideFolderNotice(
            {NotebookFiles::TextFileName(NotebookBase), NotebookFiles::TreeFileName(NotebookBase),
             NotebookFiles::TextFileName(BackUpBase), NotebookFiles::TreeFileName(BackUpBase),
             IconFile, ReadMeFile});
        !outside.isEmpty()) {
        m_hooks.message(outside);
    }
    writeMissingFiles();
    load(NotebookBase, input);
    // When the notebook text could not be read, the editor shows the built-in one
    // behind the read-only prefix, and a save writes it.
    if (m_editor->FileName.isEmpty()) {
        m_memText->setPlainText(m_readOnlyPrefix
                                + TextFile::DecodeText(DefaultNotebook::text()).text);
        rebuildSectionList();
    }
    // Made once the window holds the whole notebook: until then nothing is saved.
    m_recovery = new RecoveryCopy(NotebookBase, [this] {
        return RecoveryCopy::State{editorText(), m_readOnlyPrefix, m_hooks.hardSpacesVisible(),
                                   m_editor->EditorStandIns, m_hooks.treeNodes()};
    }, this);
    // The recovery copy belongs to the window that writes the notebook; a read-only
    // window keeps its changes its own way at the close.
    if (!m_guard->readOnly())
        connectRecoveryCopy();
}

void NotebookSession::connectRecoveryCopy()
{
    restoreRecoveryCopy();
    // From here on every change of the text or the tree is kept in the recovery copy
    // until it is saved.
    connect(m_editor->Notebook, &NotebookDocument::edited, m_recovery,
            &RecoveryCopy::noteChange);
    const auto treeChanged = [this] { m_recovery->noteChange(); };
    connect(m_treeModel, &QAbstractItemModel::rowsInserted, m_recovery, treeChanged);
    connect(m_treeModel, &QAbstractItemModel::rowsRemoved, m_recovery, treeChanged);
    connect(m_treeModel, &QAbstractItemModel::rowsMoved, m_recovery, treeChanged);
    connect(m_treeModel, &QAbstractItemModel::dataChanged, m_recovery, treeChanged);
    // Said in the window, where it takes no key from the typing that goes on.
    connect(m_recovery, &RecoveryCopy::writeFailed, this, [this](const QString &error) {
        if (!m_ending)
            m_hooks.tellInWindow(StorageText::RecoveryNotWritten().arg(
                RecoveryCopy::TextName(NotebookBase), error));
    });
}

void NotebookSession::restoreRecoveryCopy()
{
    const QString copy = RecoveryCopy::TextName(NotebookBase);
    const QString notebook = NotebookFiles::TextFileName(NotebookBase);
    if (!RecoveryCopy::Exists(NotebookBase)) {
        // A text without its tree is not offered; it is kept, not deleted.
        if (QFileInfo::exists(copy))
            RecoveryCopy::SetAside(NotebookBase);
        return;
    }
    // A copy older than the notebook was saved over already; it is kept, not asked about.
    if (!RecoveryCopy::IsNewerThan(NotebookBase, notebook)) {
        RecoveryCopy::SetAside(NotebookBase);
        return;
    }
    // The copy is read as the notebook is, and what the reader found is said.
    const TextFile::ReadResult read = TextFile::ReadTextFile(copy);
    if (!read.error.isEmpty()) {
        tell(StorageText::RecoveryUnreadable().arg(copy, read.error));
        RecoveryCopy::SetAside(NotebookBase);
        return;
    }
    const QLocale locale;
    const QFileInfo copyInfo(copy);
    const QFileInfo notebookInfo(notebook);
    const QString written = locale.toString(copyInfo.lastModified(), QLocale::ShortFormat);
    const SectionDiff::Counts differs = SectionDiff::Compare(
        NotebookFiles::WithoutPrefix(editorText(), m_readOnlyPrefix), read.text);
    QStringList parts = {StorageText::RecoveryQuestion().arg(copy, written)};
    parts << StorageText::RecoveryComparison()
                 .arg(locale.formattedDataSize(copyInfo.size()), written,
                      locale.formattedDataSize(notebookInfo.size()),
                      locale.toString(notebookInfo.lastModified(), QLocale::ShortFormat))
                 .arg(differs.added)
                 .arg(differs.removed)
                 .arg(differs.changed);
    if (read.text.isEmpty())
        parts << StorageText::RecoveryEmpty();
    else if (differs.common() == 0 && differs.removed > 0)
        parts << StorageText::RecoveryOtherNotebook();
    if (const QString guessed = NotebookFiles::KeepGuessedFile(copy, read); !guessed.isEmpty())
        parts << guessed;
    const QString keptBase = DiskState::CopyBase(
        NotebookBase, StorageText::RecoveryReplacedLabel(), QDateTime::currentDateTime());
    parts << StorageText::RecoveryKeepsNotebook().arg(NotebookFiles::TextFileName(keptBase),
                                                      NotebookFiles::TreeFileName(keptBase));

    const int endsBefore = m_sessionEnds;
    m_askingRecovery = true;
    const Answer answer = m_hooks.ask(StorageText::RecoveryCaption(), parts.join(u"\n\n"));
    m_askingRecovery = false;
    // The session ended while the question was open: it was not answered, and the copy
    // stays where the next start finds it.
    if (m_sessionEnds != endsBefore)
        return;
    if (answer != Answer::Yes) {
        RecoveryCopy::SetAside(NotebookBase);
        return;
    }
    // What the copy replaces in the window is kept first.
    if (const QString error = DiskState::CopyPair(NotebookBase, keptBase); !error.isEmpty()) {
        tell(StorageText::RecoveryNotebookNotKept().arg(error));
        return;
    }
    m_editor->ShowUnsavedText(read.text, m_readOnlyPrefix);
    loadTree(RecoveryCopy::TreeName(NotebookBase));
    m_hooks.treeLoaded();
    rebuildSectionList();
}

void NotebookSession::writeMissingFiles()
{
    QStringList failures;
    const auto note = [&failures](const QString &name, const QString &error) {
        if (!error.isEmpty())
            failures << StorageText::DefaultWriteFailed().arg(name, error);
    };
    const QList<std::pair<QString, QByteArray (*)()>> files = {
        {IconFile, &DefaultNotebook::icon},
        {NotebookFiles::TextFileName(NotebookBase), &DefaultNotebook::text},
        {NotebookFiles::TreeFileName(NotebookBase), &DefaultNotebook::tree},
        // The short description of the program the new-item dialog carries.
        {ReadMeFile, &DefaultNotebook::readMe},
    };
    for (const auto &[name, bytes] : files) {
        if (NotebookFiles::IsFile(name))
            continue;
        const QString error = WholeFile::WriteWholeFile(name, bytes());
        note(name, error);
        if (error.isEmpty() && bytes == &DefaultNotebook::tree)
            m_treeFromDefaults = true;
    }
    if (!failures.isEmpty())
        tell(failures.join(QLatin1Char('\n')));
}

void NotebookSession::load(const QString &base, LoadingInput *input)
{
    const QString textName = NotebookFiles::TextFileName(base);
    WorkProgress progress(m_hooks.progress, WorkProgress::Work::Loading, textName,
                          textName != m_editor->FileName, input);
    switch (m_editor->LoadTextFile(textName, m_readOnlyPrefix, &progress)) {
    case TMemoEdit::LoadResult::Missing:
        tell(StorageText::FileNotFound());
        break;
    case TMemoEdit::LoadResult::Failed:
        // The editor keeps other text; saving it would destroy the unread file.
        m_protectedTextFile = textName;
        tell(StorageText::ReadFailedNotOverwritten().arg(textName, m_editor->LastError));
        break;
    case TMemoEdit::LoadResult::Loaded:
        if (m_protectedTextFile == textName)
            m_protectedTextFile.clear();
        if (!m_editor->LoadNotice.isEmpty())
            tell(m_editor->LoadNotice);
        break;
    case TMemoEdit::LoadResult::SameFile:
        break;
    }
    if (input)
        input->yieldToWindow();
    loadTree(NotebookFiles::TreeFileName(base));
    m_hooks.treeLoaded();
    progress.report(100);
    // What the window shows now came from the files: nothing unsaved to keep. (At
    // start-up an earlier run's copy is looked at before this is wired.)
    if (m_shown && !m_guard->readOnly())
        m_recovery->discard();
    m_hooks.notebookLoaded();
    rebuildSectionList();
    if (base == NotebookBase) {
        m_editor->Notebook->noteSynced();
        m_guard->noteSynced();
        m_textOnDisk = 0;
    }
}

void NotebookSession::loadTree(const QString &fileName)
{
    const NotebookFiles::TreeLoad load = NotebookFiles::LoadTreeFile(fileName);
    if (load.replaceNodes)
        m_hooks.loadNodes(load.nodes);
    else if (!m_treeFilled)
        m_hooks.loadNodes(TreeFile::ParseTree(DefaultNotebook::tree()).nodes);
    // The built-in tree stands in for a tree file that cannot be read at the start only;
    // later the tree in the window is kept.
    m_treeFilled = true;
    if (!load.protectReason.isEmpty()) {
        m_protectedTreeFile = fileName;
        m_treeProtectReason = load.protectReason;
    } else if (load.replaceNodes) {
        // A tree read whole or kept aside may be overwritten again.
        m_protectedTreeFile.clear();
    }
    if (!load.message.isEmpty())
        tell(load.message);
}

const QString &NotebookSession::editorText() const
{
    return m_editor->Notebook->text().text();
}

bool NotebookSession::readOnly() const
{
    return m_guard->readOnly();
}

int NotebookSession::revision() const
{
    return m_memText->document()->revision();
}

bool NotebookSession::hasUnsavedEdits() const
{
    return m_editor->Notebook->hasUnsavedEdits();
}

QByteArray NotebookSession::treeFileForm() const
{
    return TreeFile::SerializeTree(m_hooks.treeNodes());
}

std::function<NotebookSession::FileForm()> NotebookSession::fileFormLater() const
{
    return [text = editorText(), prefix = m_readOnlyPrefix,
            hardSpaces = m_hooks.hardSpacesVisible(), standIns = m_editor->EditorStandIns,
            nodes = m_hooks.treeNodes()] {
        QString holder;
        const QStringView stored =
            NotebookFiles::StoredView(text, prefix, hardSpaces, standIns, holder);
        return FileForm{TextFile::EncodeTextFile(stored), TreeFile::SerializeTree(nodes)};
    };
}

bool NotebookSession::takeEdit(const NotebookFiles::TextEdit &edit)
{
    const QString &editor = editorText();
    const qsizetype prefix = m_readOnlyPrefix.size();
    if (edit.from < 0 || m_editor->EditorStandIns.active() || !editor.startsWith(m_readOnlyPrefix)
        || editor.size() - prefix != edit.before) {
        return false;
    }
    const bool shown = m_hooks.hardSpacesVisible();
    QString removed = edit.removedText;
    QString inserted = edit.inserted;
    if (shown) {
        removed.replace(NotebookText::Nbsp, NotebookText::VisibleHardSpace);
        inserted.replace(NotebookText::Nbsp, NotebookText::VisibleHardSpace);
    }
    if (QStringView(editor).sliced(prefix + edit.from, edit.removed) != removed)
        return false;
    if (removed.isEmpty() && inserted.isEmpty())
        return true;
    QTextCursor cursor(m_memText->document());
    cursor.beginEditBlock();
    cursor.setPosition(int(prefix + edit.from));
    cursor.setPosition(int(prefix + edit.from + edit.removed), QTextCursor::KeepAnchor);
    cursor.insertText(inserted);
    cursor.endEditBlock();
    return true;
}

void NotebookSession::takeFileForm(const FileForm &files, const NotebookFiles::TextEdit &edit)
{
    if (takeEdit(edit)) {
        // The text is the new one now; the tree follows below.
    } else if (QString text = TextFile::DecodeText(files.text).text;
               StandIns::For(text).active() || m_editor->EditorStandIns.active()) {
        // Characters the editor cannot hold as they are: the text is set anew with its
        // own stand-ins (one step that cannot be undone).
        m_editor->ShowUnsavedText(text, m_readOnlyPrefix);
    } else {
        // The stretch that differs from the text in the editor, in its shown form.
        if (m_hooks.hardSpacesVisible())
            text.replace(NotebookText::Nbsp, NotebookText::VisibleHardSpace);
        const QStringView shown = NotebookFiles::WithoutPrefix(editorText(), m_readOnlyPrefix);
        if (!takeEdit(NotebookFiles::EditBetweenTexts(shown, text)))
            m_editor->ShowUnsavedText(text, m_readOnlyPrefix);
    }
    if (files.tree != treeFileForm()) {
        const TreeFile::ReadResult tree = TreeFile::ParseTree(files.tree);
        m_hooks.loadNodes(tree.nodes);
        m_hooks.treeLoaded();
        m_editor->Notebook->setModified();
    }
    rebuildSectionList();
}

QString NotebookSession::replaceNotebook(const FileForm &files)
{
    const QString textName = NotebookFiles::TextFileName(NotebookBase);
    const QString treeName = NotebookFiles::TreeFileName(NotebookBase);
    if (const QString refused = m_guard->beforeSave(NotebookBase); !refused.isEmpty())
        return refused;
    WholeFile::PendingWrite tree(treeName, textName);
    WholeFile::PendingWrite text(textName, textName);
    QString failed = treeName;
    QString error = tree.write(files.tree);
    if (error.isEmpty()) {
        failed = textName;
        error = text.write(files.text);
    }
    int committed = 0;
    if (error.isEmpty())
        error = PairCommit::Commit(PairCommit::RecordName(textName), {&tree, &text}, &committed);
    if (!error.isEmpty())
        return StorageText::SaveFailed().arg(failed, error);
    reload();
    return {};
}

void NotebookSession::rebuildSectionList()
{
    m_editor->TopicList->items = m_editor->Notebook->sectionLines().lines();
}

QString NotebookSession::saveFiles(const QString &base)
{
    const QString textName = NotebookFiles::TextFileName(base);
    const QString treeName = NotebookFiles::TreeFileName(base);
    // Before the notebook is loaded the window holds nothing of it to write; after the
    // session's end it was written.
    if (!started() || m_ended)
        return {};
    if (const QString refused = m_guard->beforeSave(base); !refused.isEmpty())
        return refused;
    if (textName == m_protectedTextFile)
        return StorageText::TextNotWritten().arg(textName);
    const bool writeTree = treeName != m_protectedTreeFile;
    const bool hardSpaces = m_hooks.hardSpacesVisible();
    // A text file that already holds what would be written is left alone, and the
    // editor's text is not even read for it.
    NotebookDocument &notebook = *m_editor->Notebook;
    const bool writeText = !notebook.isStored(textName, hardSpaces);
    // At a session end the display may be gone: no wait cursor, no title painted.
    WorkProgress progress(m_hooks.progress, WorkProgress::Work::Saving, textName,
                          writeText && !m_ending);
    // Without shown hard spaces the stored text is a view of the editor's text: a large
    // notebook is not copied once more.
    // When the file holds the text as last loaded or saved, with its places known, and
    // only a known stretch changed, the save reads that stretch and its surroundings up
    // to the nearest places from the document: the whole text is not gathered.
    QTextDocument *document = m_memText->document();
    std::optional<NotebookFiles::ChangedStretch> changed =
        writeText ? changedSinceSave(textName) : std::nullopt;
    const bool inPieces = changed && notebook.storedPlaces().length >= 0
                          && document->characterCount() - 1 >= m_readOnlyPrefix.size()
                          && DocumentPiece(document, 0, m_readOnlyPrefix.size()) == m_readOnlyPrefix;
    static const QString nothing;
    const QString &text = writeText && !inPieces ? editorText() : nothing;
    // A prefix in the shown form, or not in front, is found by the slower copy.
    const bool copy =
        writeText && !inPieces && (hardSpaces || !text.startsWith(m_readOnlyPrefix));
    if (copy)
        changed.reset();
    const QString replaced =
        copy ? NotebookFiles::StoredText(text, m_readOnlyPrefix, hardSpaces) : QString();
    QStringView stored =
        copy ? QStringView(replaced) : NotebookFiles::WithoutPrefix(text, m_readOnlyPrefix);
    const QString restored = m_editor->EditorStandIns.active()
                                 ? m_editor->EditorStandIns.fromEditor(stored) : QString();
    if (m_editor->EditorStandIns.active())
        stored = restored;
    m_editor->TopicList->text.clear();
    // The text to store is at hand; encoding and writing it are most of a save.
    constexpr int TextGatheredPercent = 10;
    progress.report(TextGatheredPercent);
    // Back-ups and copies made anew are as private as the notebook.
    const QString modeOf = NotebookFiles::TextFileName(NotebookBase);
    const NotebookFiles::SaveResult result =
        inPieces ? NotebookFiles::SavePair(textName,
                                           DocumentPieces(document, m_readOnlyPrefix.size()),
                                           treeName, m_hooks.treeNodes(), writeTree, writeText,
                                           changed, &notebook.storedPlaces(), modeOf)
                 : NotebookFiles::SavePair(textName, stored, treeName, m_hooks.treeNodes(),
                                           writeTree, writeText, changed,
                                           &notebook.storedPlaces(), modeOf);
    if (!result.ok())
        return StorageText::SaveFailed().arg(result.failedFile, result.error);
    if (base != BackUpBase && (result.textWritten || result.treeWritten))
        emit pairWritten(writtenPair(base, result));
    notebook.noteStored(textName, hardSpaces);
    if (base == NotebookBase) {
        notebook.noteSynced();
        m_guard->noteSynced();
        if (writeTree && !m_guard->readOnly())
            m_recovery->discard();
    }
    if (!writeTree)
        return StorageText::TreeNotWritten().arg(treeName, m_treeProtectReason);
    return {};
}

WrittenPair NotebookSession::writtenPair(const QString &base,
                                         const NotebookFiles::SaveResult &result)
{
    WrittenPair pair{base, result.text, result.tree, result.textKnown, result.treeKnown, {}, {}};
    if (base == NotebookBase && result.textWritten) {
        pair.serial = ++m_textSaves;
        if (result.spliceHead >= 0) {
            pair.basedOn = m_textOnDisk;
            pair.spliceHead = result.spliceHead;
            pair.spliceTailFrom = result.spliceTailFrom;
            pair.spliceOldSize = result.spliceOldSize;
            pair.spliceMiddle = result.spliceMiddle;
        }
        m_textOnDisk = pair.serial;
    }
    // A file whose bytes the save did not hold whole is opened now, before any other save
    // can replace it; reading it is left to whoever takes the pair.
    const auto open = [](const QString &name) {
        auto file = std::make_shared<QFile>(name);
        file->open(QIODevice::ReadOnly);
        return file;
    };
    if (!pair.textKnown)
        pair.textFile = open(NotebookFiles::TextFileName(base));
    if (!pair.treeKnown)
        pair.treeFile = open(NotebookFiles::TreeFileName(base));
    return pair;
}

std::optional<NotebookFiles::ChangedStretch>
NotebookSession::changedSinceSave(const QString &textName) const
{
    // The stored text is the editor's text behind the prefix, unchanged, and the file
    // holds what it was at the last load or save: the edits made since are all that
    // differs.
    const bool hardSpaces = m_hooks.hardSpacesVisible();
    if (hardSpaces || m_editor->EditorStandIns.active()
        || !m_editor->Notebook->holdsMarkedText(textName, hardSpaces)) {
        return std::nullopt;
    }
    std::optional<NotebookFiles::ChangedStretch> changed =
        m_editor->Notebook->text().changedSinceMark();
    const qsizetype prefix = m_readOnlyPrefix.size();
    if (!changed || changed->from < prefix)
        return std::nullopt;
    changed->from -= prefix;
    changed->to -= prefix;
    changed->oldTo -= prefix;
    return changed;
}

bool NotebookSession::save(const QString &base)
{
    const QString error = saveFiles(base);
    if (error.isEmpty())
        return true;
    tell(error);
    return false;
}

void NotebookSession::askReload()
{
    if (m_hooks.ask(StorageText::ReloadCaption(), StorageText::ReloadQuestion()) == Answer::Yes)
        reload();
}

void NotebookSession::reload()
{
    m_editor->FileName.clear();
    load(NotebookBase);
    m_hooks.showFirstNote();
}

void NotebookSession::reloadInPlace()
{
    // Numbers, not a cursor: a cursor would follow the text as it is replaced.
    const int anchor = m_memText->textCursor().anchor();
    const int position = m_memText->textCursor().position();
    const int scroll = m_memText->verticalScrollBar()->value();
    reload();
    // Never into the read-only prefix, never past the end.
    const int first = int(m_readOnlyPrefix.size());
    const int last = std::max(first, m_memText->document()->characterCount() - 1);
    QTextCursor cursor(m_memText->document());
    cursor.setPosition(std::clamp(anchor, first, last));
    cursor.setPosition(std::clamp(position, first, last), QTextCursor::KeepAnchor);
    m_memText->setTextCursor(cursor);
    m_memText->verticalScrollBar()->setValue(scroll);
    if (m_hooks.caretReturned)
        m_hooks.caretReturned();
}

void NotebookSession::askLoadBackUp()
{
    if (m_hooks.ask(StorageText::ReloadBackUpCaption(), StorageText::ReloadBackUpQuestion())
        != Answer::Yes) {
        return;
    }
    load(BackUpBase);
    m_hooks.showFirstNote();
}

void NotebookSession::activated()
{
    if (!started())
        return;
    m_guard->check();
}

QString NotebookSession::saveOnClose()
{
    if (!started())
        return {};
    return m_guard->readOnly() ? m_guard->keepUnsavedOnClose() : saveFiles(NotebookBase);
}

void NotebookSession::keepUnsaved()
{
    if (started() && !m_guard->readOnly())
        m_recovery->writeNow();
}

void NotebookSession::endSession(bool final)
{
    if (!started() || m_ended)
        return;
    // Only an end that is final leaves an open question unanswered: after a logout that
    // may still be cancelled, the user's answer counts.
    if (final)
        ++m_sessionEnds;
    m_ending = true;
    m_guard->sessionEnding();
    // While the earlier run's copy is offered the window holds only the notebook as it is
    // on disk: there is nothing to save, and the copy must not be replaced.
    if (!m_askingRecovery) {
        if (m_guard->readOnly())
            m_guard->keepUnsavedOnClose();
        else if (!saveFiles(NotebookBase).isEmpty())
            m_recovery->writeNow();
    }
    m_ended = final;
    m_ending = final;
    if (!final)
        m_guard->sessionContinues();
    emit sessionEnded(final);
}

void NotebookSession::tell(const QString &text)
{
    if (!m_ending)
        m_hooks.message(text);
}
