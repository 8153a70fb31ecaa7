#include "app/sessionhooks.h"

#include "app/userdialogs.h"
#include "navigation/ui/navigator.h"

#include <QWidget>

namespace SessionHooks {

void Bind(NotebookSession::Hooks &hooks, UserDialogs *dialogs, QWidget *window,
          Navigator *navigator)
{
    hooks.message = [dialogs, window](const QString &text) { dialogs->message(window, text); };
    hooks.windowActive = [window] { return window->isActiveWindow(); };
    hooks.hardSpacesVisible = [navigator] { return navigator->HardSpaceVisible; };
    hooks.ask = [dialogs, window](const QString &caption, const QString &text) {
        return dialogs->ask(window, caption, text);
    };
    hooks.askInWindow = [dialogs, window](const QString &caption, const QString &text,
                                          const QString &yes, const QString &no,
                                          std::function<void(Answer answer)> answered) {
        dialogs->askInWindow(window, caption, text, yes, no, std::move(answered));
    };
    hooks.tellInWindow = [dialogs, window](const QString &text) {
        dialogs->tellInWindow(window, text);
    };
    hooks.withdrawInWindow = [dialogs, window] { dialogs->withdrawInWindow(window); };
    // The caret came back to its place after a reload: the title and the read-only state
    // follow it before the next key. The program moved it, so nothing is recorded.
    hooks.caretReturned = [navigator] { navigator->SetTitle(Navigator::Move::ByCommand); };
}

} // namespace SessionHooks
