#pragma once

#include "storage/ui/notebooksession.h"

class QWidget;
class UserDialogs;

// The notebook session's questions and messages, put to the user by `dialogs` over
// `window`: the dialogs that wait for an answer, and those shown in the window that
// take no keys.
namespace SessionQuestions {

void Bind(NotebookSession::Hooks &hooks, UserDialogs *dialogs, QWidget *window);

} // namespace SessionQuestions
