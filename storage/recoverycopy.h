#pragma once

#include "storage/standins.h"
#include "storage/treefile.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>

// A copy of the notebook's unsaved state beside it (base + "_Recovery.text" and
// ".tree"), so that a crash or a lost session costs no more than the last few seconds.
// The first change after a write starts a short wait, which later changes do not put
// off; when it passes, the state is taken (the editor's text is shared, not copied) and
// written on a worker thread, so typing never waits for the disk. Both files are written
// out before either replaces its old version. A clean save or close removes the copy.
class RecoveryCopy : public QObject
{
    Q_OBJECT

public:
    // What a copy is made of; taken on the user-interface thread, turned into the
    // stored text and written on the worker.
    struct State
    {
        QString editorText; // the editor's whole text, read-only prefix and all
        QString prefix;
        bool hardSpaceVisible = false;
        StandIns standIns;
        QList<TreeFile::Node> nodes;
    };

    RecoveryCopy(const QString &base, std::function<State()> takeState,
                 QObject *parent = nullptr);
    ~RecoveryCopy() override;

    static QString TextName(const QString &base);
    static QString TreeName(const QString &base);

    // How long after the first unwritten change the copy is written.
    void setDelay(int milliseconds) { m_timer.setInterval(milliseconds); }

    // The notebook changed: write the copy within the delay, however the typing goes on.
    void noteChange();
    // Writes the copy now and waits for it; returns "" or the error.
    QString writeNow();
    // The notebook is saved (or reloaded): no copy is needed any more.
    void discard();

    // A copy left by an earlier run: both files exist. IsNewerThan: and the text is newer
    // than `notebookText`.
    static bool Exists(const QString &base);
    static bool IsNewerThan(const QString &base, const QString &notebookText);
    // Moves a left copy aside (name + ".kept", ".kept2", ...) instead of deleting it.
    // Returns the new name of the text copy, or "".
    static QString SetAside(const QString &base);

signals:
    // A copy could not be written; said once until a write succeeds again.
    void writeFailed(const QString &error);

private:
    void write();
    void written(const QString &error);

    QString m_base;
    std::function<State()> m_takeState;
    QTimer m_timer;
    QThreadPool m_worker;
    bool m_failureTold = false;
};
