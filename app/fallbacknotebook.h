#pragma once

// A short built-in notebook used until the full one joins this branch; same function
// names, so the swap is the one alias in mainform.cpp.

#include "storage/treefile.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace FallbackNotebook {

// The notebook text, '\n' line breaks, every line ended by one.
QString text();
QList<TreeFile::Node> tree();
QImage icon();
QStringList readOnlyLines();

} // namespace FallbackNotebook
