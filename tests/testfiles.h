#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Small file fixtures shared by the tests.
namespace TestFiles {

// The whole content of a file, or "<missing>" when it cannot be read.
inline QByteArray readBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes `bytes` as the whole content of a file; the test fails when it cannot.
inline void writeBytes(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Sets the time a file was last written to `seconds` before now.
inline void setWrittenAgo(const QString &name, int seconds)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                             QFileDevice::FileModificationTime));
}

// A notebook pair in the current folder and a recovery pair an earlier run left, written
// a minute after the notebook was last saved.
inline void writeNotebookAndNewerCopy(const QByteArray &text, const QByteArray &tree,
                                      const QByteArray &copyText, const QByteArray &copyTree)
{
    writeBytes(QStringLiteral("Notepad.text"), text);
    writeBytes(QStringLiteral("Notepad.tree"), tree);
    writeBytes(QStringLiteral("Notepad_Recovery.text"), copyText);
    writeBytes(QStringLiteral("Notepad_Recovery.tree"), copyTree);
    setWrittenAgo(QStringLiteral("Notepad.text"), 60);
}

// The state letter of thread `task` of process `pid` from /proc; '?' when it cannot be
// read.
inline char taskState(qint64 pid, const QString &task)
{
    QFile stat(QStringLiteral("/proc/%1/task/%2/stat").arg(pid).arg(task));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line[close + 2] : '?';
}

// The state of process `pid` from /proc: 'S' once every thread of it waits (its event
// loop for one, a file being read on a thread of its own keeps it running), otherwise
// the first other state found, 'R' while one runs; '?' when it cannot be read.
inline char processState(qint64 pid)
{
    const QDir taskDir(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList tasks = taskDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (tasks.isEmpty())
        return '?';
    for (const QString &task : tasks) {
        if (const char state = taskState(pid, task); state != 'S')
            return state;
    }
    return 'S';
}

#ifdef Q_OS_UNIX
// File `name` has the mode (permission bits), owner and group given.
inline void verifyOwnerAndMode(const QString &name, mode_t mode, uid_t owner, gid_t group)
{
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(name).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode);
    QCOMPARE(info.st_uid, owner);
    QCOMPARE(info.st_gid, group);
}
#endif

} // namespace TestFiles
