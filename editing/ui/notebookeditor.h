#pragma once

#include "editing/ui/hardspacemarks.h"

#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>

#include <functional>

class EditorDecoration;
class EditorInput;
class QMimeData;

// The notebook editor: a plain-text editor whose copy, cut, paste and drag and drop carry
// the notebook's text exactly. (Qt's own plain-text form of a selection turns every hard
// space into an ordinary space, which breaks header lines and section addresses.)
//
// The editor reads its own keys, clicks, drops and painting. Each key, click and drop is
// offered to its inputs first (setInputs, called where the window wires the editing:
// EditingWiring's constructor, which lists the order), then to the editor's own
// handling; the hard-space marks are painted after the text, then the decoration (see
// setDecoration), which also puts its entries first in Qt's standard popup menu. Only
// the window's keypad shortcuts (KeypadShortcuts) watch the whole application and see a
// key before this.
class NotebookEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    // The type that carries text from one place of the program to another; other programs
    // get the same text as text/plain.
    static const QString TextMimeType;

    // Turns a piece of text from the form the editor holds into the form the notebook's
    // file holds, or back.
    using Conversion = std::function<QString(QString text)>;

    explicit NotebookEditor(QWidget *parent = nullptr);

    // How the text the editor holds differs from the file's: characters the editor
    // cannot hold stand there as others (the window knows which). Without them the two
    // are the same.
    void setConversions(Conversion toStored, Conversion toEditor);

    // The selection as the file would hold it: lines ended by '\n', hard spaces kept.
    QString selectedStoredText() const;

    // The parts that read the editor's keys, clicks and drops, in the order each event is
    // offered to them; the first that takes an event ends its way (see EditorInput). An
    // input that is a QObject leaves the list when it is destroyed.
    void setInputs(const QList<EditorInput *> &inputs);

    // Whether every hard space is drawn as a visible mark over the text.
    void setHardSpacesMarked(bool marked);
    bool hardSpacesMarked() const { return m_hardSpacesMarked; }

    // What draws over the text after the hard-space marks and puts its entries
    // first in the popup menu; nullptr for none. A decoration that is a QObject is
    // dropped when it is destroyed.
    void setDecoration(EditorDecoration *decoration);
    EditorDecoration *decoration() const { return m_decoration; }

    // The first line (block) shown, and where a line stands in the viewport; what a
    // decoration needs to draw over the lines shown.
    QTextBlock firstShownBlock() const { return firstVisibleBlock(); }
    QRectF shownBlockRect(const QTextBlock &block) const;

protected:
    // Keys reach the inputs here, ahead of QWidget::event, which moves the focus on Tab
    // in a read-only section before any key handler; so do drops onto the editor's
    // frame. The viewport's clicks and drops come to the handlers below.
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Qt's standard popup, with the decoration's entries in front.
    void contextMenuEvent(QContextMenuEvent *event) override;

    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Offers `event` to the inputs in their order; true when one of them took it.
    template<typename Event>
    bool offer(bool (EditorInput::*handler)(Event *), Event *event);

    Conversion m_toStored;
    Conversion m_toEditor;
    QList<EditorInput *> m_inputs;
    EditorDecoration *m_decoration = nullptr;
    HardSpaceMarks m_hardSpaceMarks{this};
    bool m_hardSpacesMarked = false;
};
