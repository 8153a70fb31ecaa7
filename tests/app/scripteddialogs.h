#pragma once

#include "app/userdialogs.h"

#include <QStringList>

#include <functional>

// Answers the main window's questions from a script and records its messages.
class ScriptedDialogs : public UserDialogs
{
public:
    void message(QWidget *, const QString &text) override { messages << text; }
    Answer ask(QWidget *parent, const QString &caption, const QString &text) override
    {
        questions << caption;
        questionTexts << text;
        if (whileAsking)
            whileAsking(parent);
        return answer;
    }
    bool closeWithoutSaving(QWidget *, const QString &reason) override
    {
        closeReasons << reason;
        return closeAnyway;
    }
    std::optional<QFont> chooseFont(QWidget *, const QFont &) override { return font; }
    // The scripted `text`; with `realTextDialog`, the desktop's own dialog, which the test
    // fills in with keys.
    std::optional<QString> askText(QWidget *parent, const QString &caption,
                                   const QString &label, const QString &current) override
    {
        questions << caption;
        questionTexts << current;
        if (realTextDialog)
            return DesktopDialogs().askText(parent, caption, label, current);
        return text;
    }
    // Answered at once, as a question is; or, with `inWindow`, left to the window's own
    // notice bar, which the test answers with a click.
    void askInWindow(QWidget *parent, const QString &caption, const QString &text,
                     const QString &yes, const QString &no,
                     std::function<void(Answer answer)> answered) override
    {
        if (inWindow) {
            questions << caption;
            questionTexts << text;
            DesktopDialogs().askInWindow(parent, caption, text, yes, no, std::move(answered));
            return;
        }
        const Answer given = ask(parent, caption, text);
        if (answered)
            answered(given);
    }
    void tellInWindow(QWidget *parent, const QString &text) override
    {
        message(parent, text);
        if (inWindow)
            DesktopDialogs().tellInWindow(parent, text);
    }
    void withdrawInWindow(QWidget *parent) override
    {
        if (inWindow)
            DesktopDialogs().withdrawInWindow(parent);
    }

    Answer answer = Answer::Yes;
    bool closeAnyway = false;
    bool inWindow = false;
    // Runs while a question is open, before it is answered.
    std::function<void(QWidget *window)> whileAsking;
    std::optional<QFont> font;
    std::optional<QString> text;
    bool realTextDialog = false;
    QStringList messages;
    QStringList questions;
    QStringList questionTexts;
    QStringList closeReasons;
};
