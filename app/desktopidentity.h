#pragma once

#include <QIcon>
#include <QString>

class QApplication;

// What the desktop learns about the program once its application object exists: its
// name, the desktop entry its windows belong to (the Wayland application id and the X11
// class follow it), its icon at every size, and the toolkit's own texts in Slovak.
class DesktopIdentity
{
public:
    // The desktop entry's name without ".desktop"; the icon theme's name of the icon.
    static QString ApplicationId() { return QStringLiteral("sk.tarn.Notepad"); }

    // Sets the above on `app`; the translator it loads lives as long as `app`. False when
    // the toolkit's Slovak texts were not found (the program then runs with its English
    // ones).
    static bool Apply(QApplication &app);

    // The program's picture drawn from its vector form at the usual icon sizes.
    static QIcon Icon();
};
