#pragma once

#include "storage/answer.h"

#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The questions and messages the main window puts to the user. Tests install their
// own answers here, so no modal dialog ever blocks them.
class UserDialogs
{
public:
    virtual ~UserDialogs() = default;

    // A plain message box with an OK button.
    virtual void message(QWidget *parent, const QString &text) = 0;
    // A yes/no question ("Áno"/"Nie"); Answer::Dismissed when the dialog was closed
    // otherwise.
    virtual Answer ask(QWidget *parent, const QString &caption, const QString &text) = 0;
    // After a failed save on close: true when the user closes anyway.
    virtual bool closeWithoutSaving(QWidget *parent, const QString &reason) = 0;
    // The font dialog; nothing when cancelled.
    virtual std::optional<QFont> chooseFont(QWidget *parent, const QFont &current) = 0;
    // One line of text asked for, `current` filled in; nothing when cancelled.
    virtual std::optional<QString> askText(QWidget *parent, const QString &caption,
                                           const QString &label, const QString &current) = 0;
    // A question that does not interrupt: shown in the window, where it takes no key, and
    // answered whenever the user chooses; `answered` hears Answer::Yes for the button
    // `yes`, Answer::No for `no`. A later question or notice in the window replaces it, and
    // then `answered` hears Answer::NotAnswered.
    virtual void askInWindow(QWidget *parent, const QString &caption, const QString &text,
                             const QString &yes, const QString &no,
                             std::function<void(Answer answer)> answered) = 0;
    // A notice in the window, the same way, that only tells.
    virtual void tellInWindow(QWidget *parent, const QString &text) = 0;
    // What was asked in the window was settled otherwise: it goes away unanswered.
    virtual void withdrawInWindow(QWidget *parent) = 0;
};

// The real dialogs of the desktop. Their questions take no key in their first moments:
// the user may have been typing when one appeared.
class DesktopDialogs : public UserDialogs
{
public:
    void message(QWidget *parent, const QString &text) override;
    Answer ask(QWidget *parent, const QString &caption, const QString &text) override;
    bool closeWithoutSaving(QWidget *parent, const QString &reason) override;
    std::optional<QFont> chooseFont(QWidget *parent, const QFont &current) override;
    std::optional<QString> askText(QWidget *parent, const QString &caption,
                                   const QString &label, const QString &current) override;
    // In the window's notice bar; a window without one asks with a dialog.
    void askInWindow(QWidget *parent, const QString &caption, const QString &text,
                     const QString &yes, const QString &no,
                     std::function<void(Answer answer)> answered) override;
    void tellInWindow(QWidget *parent, const QString &text) override;
    void withdrawInWindow(QWidget *parent) override;
};
