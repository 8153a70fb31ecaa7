#include "storage/notebookguard.h"

#include "storage/notebookfiles.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QHashFunctions>
#include <QSysInfo>

#include <utility>

namespace {

// Writers replace a file in steps (write, rename); look once they are done.
constexpr int SettleDelayMs = 300;
// Read in a few milliseconds.
constexpr qint64 DigestAtOnceBytes = 4 * 1024 * 1024;

const QString DiskVersionLabel = QStringLiteral(u"verzia z disku");
const QString WindowVersionLabel = QStringLiteral(u"zmeny z okna");

QString SecondWindow()
{
    return QStringLiteral(u"Tento zápisník (%1) je už otvorený v inom okne programu.\n"
                          u"Toto okno ho otvára len na čítanie: ukladá iba to prvé okno.");
}
// %1 the other computer, %2 the lock's file name.
QString LockedElsewhere()
{
    return QStringLiteral(u"Otvoril ho počítač %1. Ak tam už otvorený nie je, zmažte súbor "
                          u"%2 v priečinku zápisníka a spustite program znova.");
}
QString ReadOnlyRefusal()
{
    return QStringLiteral(u"Toto okno má zápisník otvorený len na čítanie, lebo je otvorený "
                          u"aj v inom okne programu. Ukladať môže iba to okno.");
}
QString ReloadCaption() { return QStringLiteral(u"Znovu načítať z disku"); }
// %1 the pair's file names.
QString ChangedQuestion()
{
    return QStringLiteral(u"Súbory zápisníka %1 zmenil iný program.\n"
                          u"Znovu načítať zápisník z disku?\n\n"
                          u"Nie: ostane verzia z tohto okna a verzia z disku sa uloží "
                          u"do kópie vedľa zápisníka.");
}
QString ChangedWithEditsQuestion()
{
    return QStringLiteral(u"Súbory zápisníka %1 zmenil iný program a v tomto okne sú "
                          u"neuložené zmeny.\n\n"
                          u"Áno: načítať verziu z disku; zmeny z tohto okna sa uložia do "
                          u"kópie vedľa zápisníka.\n"
                          u"Nie: ponechať zmeny z tohto okna; verzia z disku sa uloží do "
                          u"kópie vedľa zápisníka.");
}
// The same in the window's notice bar, which the user answers with its buttons.
QString ChangedNotice()
{
    return QStringLiteral(u"Súbory zápisníka %1 zmenil iný program. Znovu načítať: načíta "
                          u"sa verzia z disku, neuložené zmeny z tohto okna sa uložia do "
                          u"kópie. Ponechať: ostane verzia z tohto okna, verzia z disku sa "
                          u"uloží do kópie.");
}
QString ReloadButton() { return QStringLiteral(u"Znovu načítať"); }
QString KeepButton() { return QStringLiteral(u"Ponechať"); }
// %1 and %2 the copy's file names.
QString DiskVersionKept()
{
    return QStringLiteral(u"Verzia z disku je uložená v súboroch %1 a %2.");
}
QString WindowVersionKept()
{
    return QStringLiteral(u"Zmeny z tohto okna sú uložené v súboroch %1 a %2.");
}
// %1 the reason.
QString CopyFailed()
{
    return QStringLiteral(u"Kópiu sa nepodarilo uložiť: %1\n"
                          u"Zápisník na disku ani v okne sa nezmenil.");
}
QString NotSavedAfterChange()
{
    return QStringLiteral(u"Súbory zápisníka zmenil iný program a kópiu jeho verzie sa "
                          u"nepodarilo uložiť, preto sa neprepísali.");
}

// A digest of the file's bytes, to tell the same content written again from another;
// nothing when the file cannot be read.
std::optional<size_t> ContentOf(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    if (size == 0)
        return qHash(QByteArrayView());
    if (uchar *bytes = file.map(0, size)) {
        const size_t digest = qHash(QByteArrayView(bytes, size));
        file.unmap(bytes);
        return digest;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() != size)
        return std::nullopt;
    return qHash(bytes);
}

QString PairNames(const QString &base)
{
    return NotebookFiles::TextFileName(base) + QStringLiteral(" a ")
           + NotebookFiles::TreeFileName(base);
}

} // namespace

NotebookGuard::NotebookGuard(const QString &base, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_base(base)
    , m_hooks(std::move(hooks))
    , m_lock(QDir::current().absoluteFilePath(LockFileName(base)))
{
    // Only a holder that is gone makes the lock stale, never the lock's age: a window
    // may stay open for days.
    m_lock.setStaleLockTime(0);
    m_digester.setMaxThreadCount(1);
    m_settleDelay.setSingleShot(true);
    m_settleDelay.setInterval(SettleDelayMs);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settleDelay,
            qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settleDelay,
            qOverload<>(&QTimer::start));
    connect(&m_settleDelay, &QTimer::timeout, this, [this] {
        watch();
        if (m_hooks.windowActive())
            check();
    });
}

QString NotebookGuard::LockFileName(const QString &base)
{
    return u'.' + base + QStringLiteral(".lock");
}

bool NotebookGuard::acquire()
{
    if (m_lock.tryLock(0))
        return true;
    // A folder where no lock can be made (read-only media) holds no other window's lock
    // either; the saves say for themselves whether they can write there.
    if (m_lock.error() != QLockFile::LockFailedError)
        return true;
    m_readOnly = true;
    QString text = SecondWindow().arg(QDir::toNativeSeparators(QDir::currentPath()));
    // A lock from another computer (a synchronised folder) cannot be checked from here.
    qint64 pid = 0;
    QString host;
    QString program;
    if (m_lock.getLockInfo(&pid, &host, &program) && !host.isEmpty()
        && host != QSysInfo::machineHostName()) {
        text += u'\n' + LockedElsewhere().arg(host, LockFileName(m_base));
    }
    m_hooks.message(text);
    return false;
}

void NotebookGuard::noteSynced()
{
    const QString textName = NotebookFiles::TextFileName(m_base);
    const QString treeName = NotebookFiles::TreeFileName(m_base);
    m_text = DiskState::Of(textName);
    m_tree = DiskState::Of(treeName);
    ++*m_syncs;
    m_textContent = digestLater(textName, m_text);
    m_treeContent = digestLater(treeName, m_tree);
    watch();
    // A question in the window about an earlier change has nothing left to settle. (At a
    // session end the window is left alone: the display may be gone.)
    if (m_askingInWindow && !m_ending) {
        m_askingInWindow = false;
        m_hooks.withdrawInWindow();
    }
}

std::shared_future<std::optional<size_t>>
NotebookGuard::digestLater(const QString &name, const DiskState::Stamp &known)
{
    auto digest = std::make_shared<std::promise<std::optional<size_t>>>();
    std::shared_future<std::optional<size_t>> result = digest->get_future().share();
    if (!known.exists) {
        digest->set_value(std::nullopt);
        return result;
    }
    // A small file is read at once. A large one is read on the worker, so that the save
    // does not wait for it; written again before the worker reads it, it counts as
    // changed (asked about, as any change is).
    if (known.size <= DigestAtOnceBytes) {
        digest->set_value(ContentOf(name));
        return result;
    }
    m_digester.start([path = QDir::current().absoluteFilePath(name), known, digest,
                      syncs = m_syncs, sync = m_syncs->load()] {
        if (syncs->load() != sync) {
            digest->set_value(std::nullopt);
            return;
        }
        std::optional<size_t> content = ContentOf(path);
        // Read while it changed: not the version the window synced with.
        if (DiskState::Of(path) != known)
            content.reset();
        digest->set_value(content);
    });
    return result;
}

void NotebookGuard::watch()
{
    // A file replaced by renaming drops out of the watch; the folder tells of its return.
    const QDir here = QDir::current();
    QStringList paths = {here.absolutePath()};
    for (const QString &name :
         {NotebookFiles::TextFileName(m_base), NotebookFiles::TreeFileName(m_base)}) {
        if (NotebookFiles::IsFile(name))
            paths << here.absoluteFilePath(name);
    }
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    for (const QString &path : std::as_const(paths)) {
        if (!watched.contains(path))
            m_watcher.addPath(path);
    }
}

bool NotebookGuard::changedOnDisk()
{
    // Only a file written anew holds another version; one that was removed has none to
    // load or keep, and the window's next save writes it again.
    const auto rewritten = [](const QString &name, DiskState::Stamp &known,
                              const std::shared_future<std::optional<size_t>> &content) {
        const DiskState::Stamp now = DiskState::Of(name);
        if (!now.exists || now == known)
            return false;
        if (known.exists && now.size == known.size && content.valid()) {
            const std::optional<size_t> before = content.get();
            if (before && ContentOf(name) == before) {
                known = now;
                return false;
            }
        }
        return true;
    };
    return rewritten(NotebookFiles::TextFileName(m_base), m_text, m_textContent)
           || rewritten(NotebookFiles::TreeFileName(m_base), m_tree, m_treeContent);
}

void NotebookGuard::check()
{
    if (m_busy || m_ending || m_askingInWindow || !changedOnDisk())
        return;
    // The user may be typing: the question waits in the window and takes no key.
    m_askingInWindow = true;
    const QPointer<NotebookGuard> guard(this);
    m_hooks.askInWindow(ReloadCaption(), ChangedNotice().arg(PairNames(m_base)),
                        ReloadButton(), KeepButton(), [guard](Answer answer) {
                            if (guard)
                                guard->answeredInWindow(answer);
                        });
}

void NotebookGuard::answeredInWindow(Answer answer)
{
    m_askingInWindow = false;
    // Another notice took the question's place before it was answered: the next look at
    // the files asks again. Settled meanwhile (by a save, a reload or the session's end):
    // nothing is left.
    if (answer == Answer::NotAnswered || m_busy || m_ending || !changedOnDisk())
        return;
    m_busy = true;
    settleWith(answer);
    m_busy = false;
}

QString NotebookGuard::keepWindowVersion(QString *copyBase)
{
    *copyBase = DiskState::CopyBase(m_base, WindowVersionLabel, QDateTime::currentDateTime());
    m_writingCopy = true;
    const QString error = m_hooks.saveCopy(*copyBase);
    m_writingCopy = false;
    return error;
}

bool NotebookGuard::settle()
{
    if (m_ending) {
        const bool kept = keepDiskVersion();
        noteSynced();
        return kept;
    }
    const bool edits = m_hooks.hasUnsavedEdits();
    const QString question = edits ? ChangedWithEditsQuestion() : ChangedQuestion();
    const int endsBefore = m_sessionEnds;
    const Answer answer = m_hooks.ask(ReloadCaption(), question.arg(PairNames(m_base)));
    // A session end while the question was open settled the change already; the
    // question closed without an answer.
    if (m_sessionEnds != endsBefore)
        return true;
    return settleWith(answer);
}

bool NotebookGuard::settleWith(Answer answer)
{
    if (answer == Answer::Yes) {
        // The edits as they are now: typing may have gone on while the question waited.
        const bool edits = m_hooks.hasUnsavedEdits();
        if (edits) {
            QString copy;
            const QString error = keepWindowVersion(&copy);
            if (!error.isEmpty()) {
                tell(CopyFailed().arg(error));
                return false;
            }
            tell(WindowVersionKept().arg(NotebookFiles::TextFileName(copy),
                                         NotebookFiles::TreeFileName(copy)));
        }
        m_hooks.reload();
        noteSynced();
        return true;
    }
    // The window's version stays. A read-only window never writes over the other one;
    // a writing window keeps the other version before its next save replaces it.
    if (!keepDiskVersion())
        return false;
    noteSynced();
    return true;
}

bool NotebookGuard::keepDiskVersion()
{
    if (m_readOnly)
        return true;
    const QString copy =
        DiskState::CopyBase(m_base, DiskVersionLabel, QDateTime::currentDateTime());
    const QString error = DiskState::CopyPair(m_base, copy);
    if (!error.isEmpty()) {
        tell(CopyFailed().arg(error));
        return false;
    }
    tell(DiskVersionKept().arg(NotebookFiles::TextFileName(copy),
                               NotebookFiles::TreeFileName(copy)));
    return true;
}

void NotebookGuard::tell(const QString &text)
{
    if (!m_ending)
        m_hooks.message(text);
}

void NotebookGuard::sessionEnding()
{
    m_ending = true;
    ++m_sessionEnds;
}

QString NotebookGuard::beforeSave(const QString &base)
{
    if (m_writingCopy)
        return {};
    if (m_readOnly)
        return ReadOnlyRefusal();
    // At a session end the change is settled even while its question is open.
    if (base != m_base || (m_busy && !m_ending) || !changedOnDisk())
        return {};
    const bool wasBusy = std::exchange(m_busy, true);
    const bool settled = settle();
    m_busy = wasBusy;
    return settled ? QString() : NotSavedAfterChange();
}

QString NotebookGuard::keepUnsavedOnClose()
{
    if (!m_hooks.hasUnsavedEdits())
        return {};
    QString copy;
    const QString error = keepWindowVersion(&copy);
    if (!error.isEmpty())
        return error;
    tell(WindowVersionKept().arg(NotebookFiles::TextFileName(copy),
                                            NotebookFiles::TreeFileName(copy)));
    return {};
}
