/*
 * Fills five of the session's hooks with lambdas that forward to the dialogs and add the window as
 * the first argument. Each lambda holds plain copies of the two pointers, so both objects must
 * outlive the last call of a hook. Hooks not assigned here keep what they held.
 */
#include "app/sessionquestions.h"

#include "app/userdialogs.h"

namespace SessionQuestions {

void Bind(NotebookSession::Hooks &hooks, UserDialogs *dialogs, QWidget *window)
{
    hooks.message = [dialogs, window](const QString &text) { dialogs->message(window, text); };
    hooks.ask = [dialogs, window](const QString &caption, const QString &text) {
        return dialogs->ask(window, caption, text);
    };
    hooks.askInWindow = [dialogs, window](const QString &caption, const QString &text,
                                          const QString &yes, const QString &no,
                                          std::function<void(int answer)> answered) {
        dialogs->askInWindow(window, caption, text, yes, no, std::move(answered));
    };
    hooks.tellInWindow = [dialogs, window](const QString &text) {
        dialogs->tellInWindow(window, text);
    };
    hooks.withdrawInWindow = [dialogs, window] { dialogs->withdrawInWindow(window); };
}

} // namespace SessionQuestions
