#include "app/freshdialogkeys.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

FreshDialogKeys::FreshDialogKeys(QWidget *dialog)
    : m_dialog(dialog)
{
    // Keys go to the widget with the focus inside the dialog, and shortcuts to the
    // dialog's buttons: the whole application is watched while the dialog is open.
    qApp->installEventFilter(this);
}

FreshDialogKeys::~FreshDialogKeys()
{
    qApp->removeEventFilter(this);
}

bool FreshDialogKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dialog && event->type() == QEvent::Show)
        m_shown.start();
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        break;
    default:
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_dialog)
        return false;
    // Keys typed before the dialog was on the screen, or just after, were not meant for it.
    return !m_shown.isValid() || m_shown.elapsed() < GraceMs;
}
