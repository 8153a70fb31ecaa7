#pragma once

#include "storage/wholefile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace bench {

// Runs `fn` `runs` times and returns the fastest wall-clock time in milliseconds.
// The fastest run is the least disturbed by the rest of the machine.
template<typename Fn>
double fastestMs(int runs, Fn &&fn)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        fn();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// Prints one measured case beside its floor and their ratio.
inline void report(const char *caseName, double caseMs, const char *floorName, double floorMs)
{
    std::printf("%-44s %10.2f ms | floor %-36s %10.2f ms | ratio %5.2f\n", caseName, caseMs,
                floorName, floorMs, floorMs > 0 ? caseMs / floorMs : 0.0);
    std::fflush(stdout);
}

// Runs a case and its floor in turns, `runs` times, so that a busy machine slows both alike,
// and reports the fastest run of each.
template<typename Case, typename Floor>
void compareInTurns(int runs, const QByteArray &caseName, Case &&runCase, const char *floorName,
                    Floor &&runFloor)
{
    double caseMs = std::numeric_limits<double>::max();
    double floorMs = caseMs;
    for (int i = 0; i < runs; ++i) {
        floorMs = std::min(floorMs, fastestMs(1, runFloor));
        caseMs = std::min(caseMs, fastestMs(1, runCase));
    }
    report(caseName.constData(), caseMs, floorName, floorMs);
}

// Writes `bytes` as the whole of file `path`; a failure is told on stderr.
inline void put(const QString &path, const QByteArray &bytes)
{
    const QString error = WholeFile::WriteWholeFile(path, bytes);
    if (!error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
}

// The bytes of file `path`, none when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps a computed value alive so the optimiser cannot drop the work behind it.
template<typename T>
void keep(const T &value)
{
    asm volatile("" : : "g"(&value) : "memory");
}

} // namespace bench
