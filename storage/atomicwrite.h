#pragma once

#include <QByteArray>
#include <QString>

// Whole-file writes that never leave a half-written file behind.
namespace AtomicWrite {

// Writes `bytes` as the whole content of `path` through a temporary file that
// replaces the target only once everything was written. Returns "" on success,
// otherwise a message naming the file and the cause; the previous file, if any,
// is then left exactly as it was.
QString WriteWholeFile(const QString &path, const QByteArray &bytes);

} // namespace AtomicWrite
