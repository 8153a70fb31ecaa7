#pragma once

#include <QObject>

class MainForm;
class NewNoteCommand;
class TextCommands;
class UserDialogs;

// Connects the editing commands to the window around them: the menu entries and the
// new-item buttons that run them, and the tree, navigator and dialogs they ask.
class EditingWiring : public QObject
{
    Q_OBJECT

public:
    EditingWiring(MainForm *form, UserDialogs *dialogs);

    NewNoteCommand *newNote() const { return m_newNote; }
    TextCommands *textCommands() const { return m_textCommands; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectMenus(MainForm *form);
    void connectClipboard(MainForm *form);

    NewNoteCommand *m_newNote = nullptr;
    TextCommands *m_textCommands = nullptr;
};
