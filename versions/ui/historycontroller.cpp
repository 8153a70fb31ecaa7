/*
 * Fills the history panel and carries out its requests. open() picks the section at the editor's
 * caret, refresh() lists the store's versions, and showCurrent() compares that section in the
 * chosen version with the editor's text. restore() puts the old section into the editor, while
 * saveCopy() writes the whole version out as new files. They share m_store, opened on demand, and
 * m_section, whose range holds for one document revision, so followSection() has to run before the
 * range is used.
 */
#include "versions/ui/historycontroller.h"

#include "storage/diskstate.h"
#include "storage/notebookfiles.h"
#include "storage/textfile.h"
#include "storage/wholefile.h"
#include "text/notebooktext.h"
#include "versions/linediff.h"
#include "versions/ui/historypanel.h"
#include "versions/versionlistmodel.h"
#include "versions/versionrecorder.h"
#include "versions/versionstore.h"
#include "versions/versiontexts.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// The text as stored: hard spaces shown are hard spaces.
QString storedForm(QString text, bool hardSpacesVisible)
{
    // An address read from the editor goes through this before it becomes a section key, because
    // the editor may be showing its hard spaces as another character.
    if (hardSpacesVisible)
        text.replace(NotebookText::VisibleHardSpace, NotebookText::Nbsp);
    return text;
}

QString shownForm(QString text, bool hardSpacesVisible)
{
    // The way back: stored text takes the editor's form before it is compared or inserted, or
    // lines would differ merely by how hard spaces are shown.
    if (hardSpacesVisible)
        text.replace(NotebookText::Nbsp, NotebookText::VisibleHardSpace);
    return text;
}

} // namespace

HistoryController::HistoryController(QPlainTextEdit *editor, HistoryPanel *panel,
                                     VersionRecorder *recorder, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_panel(panel)
    , m_recorder(recorder)
    , m_hooks(std::move(hooks))
    , m_model(new VersionListModel(this))
{
    m_panel->setModel(m_model);
    connect(m_panel, &HistoryPanel::currentRowChanged, this, &HistoryController::showCurrent);
    connect(m_panel, &HistoryPanel::restoreRequested, this, &HistoryController::restore);
    connect(m_panel, &HistoryPanel::copyRequested, this, &HistoryController::saveCopy);
    connect(m_panel, &HistoryPanel::closed, m_editor, [this] { m_editor->setFocus(); });
    // A version recorded while the panel is open joins the list at its top.
    connect(m_recorder, &VersionRecorder::recorded, this, [this] {
        // A hidden panel needs no update, as open() reads the list anew.
        if (m_panel->isVisible())
            refresh();
    });
}

HistoryController::~HistoryController() = default;

void HistoryController::open()
{
    // Forced, because moving the caret does not change the document's revision, and the panel must
    // show the section where the caret is now.
    followSection(true);
    m_panel->open();
    refresh();
}

// Makes m_store ready and returns false when there is no store or it does not open; m_store is
// then not to be relied on. A store already open on the same path is reused, so a caller that
// needs a fresh view resets m_store first.
bool HistoryController::openStore()
{
    QString path = m_recorder->storePath();
    // The recorder may have no path to give; the store is then looked for beside the notebook.
    if (path.isEmpty()) {
        const VersionStore::Location location =
            VersionStore::Locate(m_recorder->folder(), m_recorder->base());
        if (!location.exists)
            return false;
        path = location.path;
    }
    if (m_store && m_store->path() == path)
        return true;
    m_store = std::make_unique<VersionStore>(path, m_recorder->base());
    if (!m_store->open(false).isEmpty()) {
        m_store.reset();
        return false;
    }
    return true;
}

void HistoryController::refresh()
{
    // The choice is remembered by id, and before the model is refilled, because a new version at
    // the top shifts the rows: the one chosen at row 2 is found again at row 3. An id no longer
    // listed falls back to row 0.
    const QString chosen = m_panel->currentRow() >= 0
                               ? m_model->version(m_panel->currentRow()).id : QString();
    QList<VersionStore::Version> versions;
    // Opened anew: the recorder may have joined the packs this one had open.
    m_store.reset();
    if (openStore())
        versions = m_store->list();
    m_model->setVersions(versions);
    m_panel->setCount(versions.isEmpty() ? VersionText::NoVersions()
                                         : VersionText::VersionCount().arg(versions.size()));
    int row = 0;
    for (int i = 0; i < versions.size(); ++i) {
        if (versions[i].id == chosen)
            row = i;
    }
    m_panel->setCurrentRow(row);
    // Called directly, so the comparison is renewed even when the row number stays the same and
    // only the store or the list changed.
    showCurrent();
}

// Finds the section around the caret as a range of editor positions, `to` excluded, with the key
// the store uses for it. The read-only prefix is no part of any section: a caret inside it counts
// as standing at its end.
HistoryController::Place HistoryController::currentSection() const
{
    const QString &text = m_hooks.editorText();
    const bool visible = m_hooks.hardSpacesVisible();
    const QStringView prefix =
        visible ? NotebookText::VisibleHeaderPrefix : NotebookText::HeaderPrefix;
    const QString needle = u'\n' + prefix.toString();
    const qsizetype start = std::min(m_hooks.readOnlyPrefixLength(), text.size());
    const qsizetype caret = std::clamp(qsizetype(m_editor->textCursor().position()), start,
                                       text.size());
    // The header line at or above the caret's line.
    const qsizetype lineStart = caret == 0 ? 0 : text.lastIndexOf(u'\n', caret - 1) + 1;
    qsizetype header = -1;
    if (QStringView(text).sliced(lineStart).startsWith(prefix)) {
        header = lineStart;
    } else if (lineStart > 0) {
        // The needle begins with the line break, so a match is a header at the start of a line,
        // and the header itself lies one further on.
        const qsizetype found = text.lastIndexOf(needle, lineStart - 1);
        header = found < 0 ? -1 : found + 1;
    }
    if (header < start && !(header == start && header >= 0))
        header = -1;
    Place place;
    if (header < 0) {
        // The lines before the first header.
        place.from = start;
        const qsizetype next = QStringView(text).sliced(start).startsWith(prefix)
                                   ? start : text.indexOf(needle, start);
        place.to = next < 0 ? text.size() : (next == start ? start : next + 1);
        return place;
    }
    // The search cannot hit this section's own header, whose line break lies before `header`. The
    // break before the next header still belongs here: header at 10 and needle at 52 give the
    // range 10 to 53.
    const qsizetype next = text.indexOf(needle, header);
    place.from = header;
    place.to = next < 0 ? text.size() : next + 1;
    qsizetype lineEnd = text.indexOf(u'\n', header);
    if (lineEnd < 0)
        lineEnd = text.size();
    const QString address = NotebookText::SectionAddress(
        storedForm(text.mid(header, lineEnd - header), visible));
    // A repeated address counts the headers with it before this one.
    const QString shownAddress = shownForm(address, visible);
    // Counts only matches that start a line and end at a space, a break or the text's end, so a
    // longer address beginning with the same characters is not counted.
    int repeat = 0;
    for (qsizetype at = start; (at = text.indexOf(shownAddress, at)) >= 0 && at < header;
         at += shownAddress.size()) {
        const bool lineStarts = at == start || text[at - 1] == u'\n';
        const qsizetype after = at + shownAddress.size();
        const bool whole = after == text.size() || text[after] == u' ' || text[after] == u'\n';
        if (lineStarts && whole)
            ++repeat;
    }
    // The first section with an address has the plain key, the second gets "#1", the third "#2",
    // as SectionCut numbers them.
    place.key = repeat > 0 ? address + u'#' + QString::number(repeat) : address;
    return place;
}

// Reads m_section as it was in version `id`, in the editor's form. False with an empty `error`
// means that the version has no such section; with a text in it, that reading failed. m_store must
// be set on entry, but can be null afterwards if opening it again fails.
bool HistoryController::sectionThen(const QString &id, QString *text, QString *error)
{
    VersionStore::SectionRead read = m_store->readSection(id, m_section.key);
    if (!read.error.isEmpty()) {
        // Packs joined by the recorder since the store was opened: opened anew, read again.
        m_store.reset();
        if (openStore())
            read = m_store->readSection(id, m_section.key);
    }
    *error = read.error;
    if (!read.found)
        return false;
    *text = shownForm(TextFile::DecodeText(read.bytes).text, m_hooks.hardSpacesVisible());
    return true;
}

// Keeps the section while the user goes through the versions: a caret moved without an edit does
// not change it unless `always` is set.
void HistoryController::followSection(bool always)
{
    // The place is found again once the text changed: the section may have moved.
    const int revision = m_editor->document()->revision();
    if (always || revision != m_sectionRevision) {
        m_section = currentSection();
        m_sectionRevision = revision;
    }
}

void HistoryController::showCurrent()
{
    followSection();
    const int row = m_panel->currentRow();
    const QString &all = m_hooks.editorText();
    const QString now = all.mid(m_section.from, m_section.to - m_section.from);
    const QString name = m_section.key.isEmpty() ? VersionText::Prologue() : m_section.key;
    // With no version to compare, the current text is shown alone.
    if (row < 0 || !m_store) {
        m_panel->showSection(QString(), false, QString(), {}, now, {});
        return;
    }
    QString then;
    QString error;
    if (!sectionThen(m_model->version(row).id, &then, &error)) {
        m_panel->showSection(error.isEmpty() ? VersionText::SectionMissing().arg(name)
                                             : VersionText::VersionUnreadable().arg(error),
                             false, QString(), {}, now, {});
        return;
    }
    // The version is the earlier side, so lines count as added when the editor has them and the
    // version does not.
    const LineDiff::Marks marks = LineDiff::Compare(LineDiff::Lines(then), LineDiff::Lines(now));
    const QString status = marks.same() ? VersionText::SectionSame().arg(name)
                                        : VersionText::SectionDiffers()
                                              .arg(name)
                                              .arg(marks.removed)
                                              .arg(marks.added);
    m_panel->showSection(status, true, then, marks.before, now, marks.after);
}

void HistoryController::restore()
{
    const int row = m_panel->currentRow();
    if (row < 0 || !m_store)
        return;
    QString then;
    QString error;
    // Must come before both the read and the replacement: after an edit, the old key and range
    // could belong to another section or cut through one.
    followSection();
    if (!sectionThen(m_model->version(row).id, &then, &error))
        return;
    // A section that was last in its version can come without a final break; put before another
    // section, it would pull that header into its last line, hence the append below.
    const QString &all = m_hooks.editorText();
    // The stored file ends every line; the editor's last line has no break of its own.
    if (m_section.to == all.size() && !all.endsWith(u'\n') && then.endsWith(u'\n'))
        then.chop(1);
    else if (m_section.to < all.size() && !then.endsWith(u'\n'))
        then.append(u'\n');
    QTextCursor cursor(m_editor->document());
    // Removing the old text and inserting the new make one undo step.
    cursor.beginEditBlock();
    cursor.setPosition(int(m_section.from));
    cursor.setPosition(int(m_section.to), QTextCursor::KeepAnchor);
    cursor.insertText(then);
    cursor.endEditBlock();
    // The caret goes to the section's start before showCurrent(): the insertion changed the
    // revision, so the section is looked up again at the caret, which may have been in another
    // one.
    QTextCursor caret(m_editor->document());
    caret.setPosition(int(m_section.from));
    m_editor->setTextCursor(caret);
    showCurrent();
}

void HistoryController::saveCopy()
{
    const int row = m_panel->currentRow();
    if (row < 0 || !m_store)
        return;
    const VersionStore::Version &version = m_model->version(row);
    const VersionStore::PairRead pair = m_store->readPair(version.id);
    if (!pair.error.isEmpty()) {
        m_hooks.tell(VersionText::CopyFailed().arg(pair.error));
        return;
    }
    const QDir folder(m_recorder->folder());
    // A name no file has: never the notebook, never its back-up.
    const QString copy = DiskState::CopyBase(folder.filePath(m_recorder->base()),
                                             VersionText::CopyLabel(),
                                             version.when.toLocalTime());
    const QString modeOf = folder.filePath(NotebookFiles::TextFileName(m_recorder->base()));
    const QString textName = NotebookFiles::TextFileName(copy);
    const QString treeName = NotebookFiles::TreeFileName(copy);
    // The tree goes first and the text only if that worked; when either fails the tree file is
    // removed, so no half of a pair stays behind.
    QString error = WholeFile::WriteWholeFile(treeName, pair.tree, modeOf);
    if (error.isEmpty())
        error = WholeFile::WriteWholeFile(textName, pair.text, modeOf);
    if (!error.isEmpty()) {
        QFile::remove(treeName);
        m_hooks.tell(VersionText::CopyFailed().arg(error));
        return;
    }
    m_hooks.tell(VersionText::CopySaved().arg(QDir::toNativeSeparators(textName),
                                              QDir::toNativeSeparators(treeName)));
}
