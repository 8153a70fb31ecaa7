#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

// Notebook files and stores for the version history's tests.
namespace StoreFixtures {

// The header prefix in the file form.
inline const QByteArray H = QByteArrayLiteral("\xC2\xA7\xC2\xA0\xC2\xA0\xC2\xA0");

// A notebook text file of sections "1" .. "n", each with a body line naming it; `body`
// replaces section `edited`'s body line.
inline QByteArray notebook(int sections, int edited = 0, const QByteArray &body = {})
{
    QByteArray text = "\r\n";
    for (int i = 1; i <= sections; ++i) {
        const QByteArray number = QByteArray::number(i);
        text += H + number + " Sekcia " + number + "\r\n";
        text += (i == edited ? body : "Text sekcie " + number) + "\r\n\r\n";
    }
    return text;
}

inline QByteArray tree(int sections)
{
    QByteArray tree;
    for (int i = 1; i <= sections; ++i)
        tree += "Sekcia " + QByteArray::number(i) + ":#" + H + QByteArray::number(i) + "\r\n";
    return tree;
}

// Runs git with `arguments` in `folder`; its output, or the test fails.
inline QByteArray git(const QString &folder, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("git"), arguments);
    if (!process.waitForFinished(60000))
        return "<git did not finish>";
    if (exitCode)
        *exitCode = process.exitCode();
    return process.readAllStandardOutput();
}

// Every file under `folder` with its bytes, to tell that nothing there changed.
inline QByteArray snapshot(const QString &folder)
{
    QByteArray all;
    QStringList names;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden
                                                    | QDir::System | QDir::NoDotAndDotDot,
                                                    QDir::Name);
    for (const QFileInfo &entry : entries) {
        all += entry.fileName().toUtf8() + '\n';
        if (entry.isDir()) {
            all += snapshot(entry.filePath());
        } else {
            QFile file(entry.filePath());
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
    }
    return all;
}

// The kinds of stores found in the way, each made in `path`.
inline void makeStore(const QString &kind, const QString &path)
{
    QVERIFY(QDir().mkpath(path));
    const auto write = [&path](const QString &name, const QByteArray &bytes) {
        QFile file(QDir(path).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    if (kind == "another program's folder") {
        write("data.db", "not a repository");
    } else if (kind == "an unmarked repository") {
        git(path, {"init", "--bare", "-q", "."});
    } else if (kind == "another notebook's mark") {
        git(path, {"init", "--bare", "-q", "."});
        git(path, {"config", "tarn.history", "notebook"});
        git(path, {"config", "tarn.notebook", "Iny"});
    } else if (kind == "half-written") {
        write("HEAD", "ref: refs/heads/main\n");
    } else if (kind == "newest version missing") {
        git(path, {"init", "--bare", "-q", "."});
        git(path, {"config", "tarn.history", "notebook"});
        git(path, {"config", "tarn.notebook", "Notepad"});
        QVERIFY(QDir().mkpath(QDir(path).filePath("refs/heads")));
        write("refs/heads/main", "0123456789012345678901234567890123456789\n");
    } else {
        QFAIL(qPrintable("unknown kind " + kind));
    }
}

} // namespace StoreFixtures
