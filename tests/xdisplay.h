#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>

// A private X server for one test, on a display number it chooses itself.
class XDisplay
{
public:
    ~XDisplay() { stop(); }

    bool start()
    {
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        if (!m_server.waitForStarted(10000))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (!m_server.canReadLine() && waited.elapsed() < 20000)
            m_server.waitForReadyRead(500);
        bool ok = false;
        const int number = m_server.readLine().trimmed().toInt(&ok);
        if (!ok)
            return false;
        m_name = u':' + QString::number(number);
        return true;
    }
    // Ended by a signal it handles, the server removes its lock and socket, so a server
    // started next (by this test or one running beside it) does not meet stale ones.
    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (m_server.waitForFinished(5000))
            return;
        m_server.kill();
        m_server.waitForFinished(10000);
    }
    const QString &name() const { return m_name; }

    // Whether a window whose name contains `part` is on the screen.
    bool shows(const QString &part) const
    {
        QProcess info;
        info.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree"),
                                                QStringLiteral("-display"), m_name});
        info.waitForFinished(10000);
        return QString::fromUtf8(info.readAllStandardOutput()).contains(u'"' + part);
    }

private:
    QProcess m_server;
    QString m_name;
};
