#pragma once

#include "tree/desktopopener.h"

// Opens targets through QDesktopServices: the target travels as one URL, never as a
// command line. Relative file names are resolved against the current directory.
class SystemDesktopOpener : public DesktopOpener
{
public:
    void open(const QString &target) override;
};
