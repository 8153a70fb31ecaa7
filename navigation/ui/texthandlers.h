#pragma once

#include "editing/ui/editorinput.h"

#include <QObject>
#include <QString>

#include <functional>

class ContentModel;
class ContentTree;
class LinkDispatcher;
class NotebookDocument;
class Navigator;
class QPlainTextEdit;

// The mouse in the notebook editor and the follow command: a double click or F9
// follows the link at the caret, a press re-derives the current section (with Alt in
// a read-only section it switches the protection), a release with Ctrl on a header
// line adds that section to the navigation tree. The editor's clicks reach it as an
// EditorInput.
class TextHandlers : public QObject, public EditorInput
{
    Q_OBJECT

public:
    struct Parts
    {
        QPlainTextEdit *memText = nullptr;
        NotebookDocument *notebook = nullptr; // the document of memText
        Navigator *navigator = nullptr;
        LinkDispatcher *dispatcher = nullptr;
        const ContentModel *tvCntData = nullptr;
        ContentTree *browser = nullptr;
        std::function<QString()> sectionListText; // the section list's current entry
    };

    explicit TextHandlers(const Parts &parts, QObject *parent = nullptr);

    // Follows the link at the caret (F9): the selection as it stands, or with nothing
    // selected the word at the caret, as a double click there takes it.
    void mmiRunLinkClick();
    // Switches the protection of protected sections, as an Alt+press in a read-only
    // section does; for desktops whose window manager takes Alt+click.
    void switchProtection();

private:
    // The editor moves the caret after these: each handler runs once it has.
    bool mousePress(QMouseEvent *event) override;
    bool mouseDoubleClick(QMouseEvent *event) override;
    bool mouseRelease(QMouseEvent *event) override;
    void memTextMouseDown(bool alt, bool wasReadOnly);
    void memTextDoubleClick(int position);
    void memTextMouseUp(bool shift);
    // Selects the word a double click at `position` takes.
    void selectWordAt(int position);
    void followTextAtCaret();

    Parts m_parts;
};
