#pragma once

#include "storage/ui/notebooksession.h"

class Navigator;
class QWidget;
class UserDialogs;

// The notebook session's hooks that reach past the window's own state: its questions and
// messages, put by `dialogs` over `window` (those that wait for an answer, and those in
// the window that take no keys), whether the window is active, whether the navigator shows
// hard spaces, and the section title it shows for the caret.
namespace SessionHooks {

void Bind(NotebookSession::Hooks &hooks, UserDialogs *dialogs, QWidget *window,
          Navigator *navigator);

} // namespace SessionHooks
