#pragma once

#include <QString>

// The desktop's service that opens a document, program, web or mail address with its
// default handler. Its result is not looked at: a target that cannot be opened is
// simply not opened. Tests put a recorder in its place.
class DesktopOpener
{
public:
    virtual ~DesktopOpener() = default;
    virtual void open(const QString &target) = 0;
};
