#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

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

} // namespace TestFiles
