#pragma once

#include "app/userdialogs.h"

#include <QStringList>

// Answers the main window's questions from a script and records its messages.
class ScriptedDialogs : public UserDialogs
{
public:
    void message(QWidget *, const QString &text) override { messages << text; }
    int ask(QWidget *, const QString &caption, const QString &text) override
    {
        questions << caption;
        questionTexts << text;
        return answer;
    }
    bool closeWithoutSaving(QWidget *, const QString &reason) override
    {
        closeReasons << reason;
        return closeAnyway;
    }
    std::optional<QFont> chooseFont(QWidget *, const QFont &) override { return font; }

    int answer = AnswerYes;
    bool closeAnyway = false;
    std::optional<QFont> font;
    QStringList messages;
    QStringList questions;
    QStringList questionTexts;
    QStringList closeReasons;
};
