#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace TestKeys {

// Types `text` into `widget` key by key; letters beyond ASCII come as keys with text, as
// a keyboard layout delivers them.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), {});
    }
}

} // namespace TestKeys
