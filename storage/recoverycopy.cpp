#include "storage/recoverycopy.h"

#include "storage/notebookfiles.h"
#include "storage/paircommit.h"
#include "storage/textfile.h"
#include "storage/wholefile.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int DefaultDelay = 3000;

QString writeState(const QString &base, const RecoveryCopy::State &state)
{
    QString holder;
    const QStringView text = NotebookFiles::StoredView(state.editorText, state.prefix,
                                                       state.hardSpaceVisible, state.standIns,
                                                       holder);
    // Both files are written whole, then replace the ones there as one commit, so no
    // text ever stands beside a tree it was not written with. The copy is as private as
    // the notebook: it takes the mode of the notebook's text file.
    const QString modeOf = NotebookFiles::TextFileName(base);
    WholeFile::PendingWrite tree(RecoveryCopy::TreeName(base), modeOf);
    WholeFile::PendingWrite textFile(RecoveryCopy::TextName(base), modeOf);
    QString error = tree.write(TreeFile::SerializeTree(state.nodes));
    if (error.isEmpty())
        error = textFile.write(TextFile::EncodeTextFile(text));
    int committed = 0;
    if (error.isEmpty())
        error = PairCommit::Commit(PairCommit::RecordName(RecoveryCopy::TextName(base)),
                                   {&tree, &textFile}, &committed);
    return error;
}

} // namespace

RecoveryCopy::RecoveryCopy(const QString &base, std::function<State()> takeState,
                           QObject *parent)
    : QObject(parent)
    , m_base(base)
    , m_takeState(std::move(takeState))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(DefaultDelay);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryCopy::write);
    m_worker.setMaxThreadCount(1);
}

RecoveryCopy::~RecoveryCopy()
{
    m_worker.waitForDone();
}

QString RecoveryCopy::TextName(const QString &base)
{
    return base + QStringLiteral("_Recovery.text");
}

QString RecoveryCopy::TreeName(const QString &base)
{
    return base + QStringLiteral("_Recovery.tree");
}

void RecoveryCopy::noteChange()
{
    // Later changes do not put the write off: steady typing would never let it happen.
    if (!m_timer.isActive())
        m_timer.start();
}

void RecoveryCopy::write()
{
    // One write at a time, in order; a later one replaces the earlier copy.
    m_worker.start([this, base = m_base, state = m_takeState()] {
        const QString error = writeState(base, state);
        QMetaObject::invokeMethod(this, [this, error] { written(error); },
                                  Qt::QueuedConnection);
    });
}

void RecoveryCopy::written(const QString &error)
{
    if (error.isEmpty()) {
        m_failureTold = false;
        return;
    }
    if (m_failureTold)
        return;
    m_failureTold = true;
    emit writeFailed(error);
}

QString RecoveryCopy::writeNow()
{
    m_timer.stop();
    m_worker.waitForDone();
    return writeState(m_base, m_takeState());
}

void RecoveryCopy::discard()
{
    m_timer.stop();
    m_worker.waitForDone();
    QFile::remove(TextName(m_base));
    QFile::remove(TreeName(m_base));
}

bool RecoveryCopy::Exists(const QString &base)
{
    return QFileInfo(TextName(base)).isFile() && QFileInfo(TreeName(base)).isFile();
}

bool RecoveryCopy::IsNewerThan(const QString &base, const QString &notebookText)
{
    const QFileInfo copy(TextName(base));
    const QFileInfo notebook(notebookText);
    return copy.isFile() && (!notebook.exists() || copy.lastModified() > notebook.lastModified());
}

QString RecoveryCopy::SetAside(const QString &base)
{
    QString keptText;
    for (const QString &name : {TextName(base), TreeName(base)}) {
        if (!QFileInfo::exists(name))
            continue;
        QString kept = name + QStringLiteral(".kept");
        for (int n = 2; QFileInfo::exists(kept); ++n)
            kept = name + QStringLiteral(".kept") + QString::number(n);
        if (QFile::rename(name, kept) && name == TextName(base))
            keptText = kept;
    }
    return keptText;
}
