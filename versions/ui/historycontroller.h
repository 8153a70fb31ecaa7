#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class HistoryPanel;
class QPlainTextEdit;
class VersionListModel;
class VersionRecorder;
class VersionStore;

// Runs the history panel: lists the recorded versions, shows the current section as the
// chosen version had it beside its text now, puts that text back into the editor as one
// undo step ("Obnoviť túto sekciu") and writes the whole version as a copy pair beside the
// notebook ("Uložiť verziu ako kópiu"). It reads the store the recorder writes, through a
// store object of its own.
class HistoryController : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        // The editor's whole text, '\n' line breaks (not copied).
        std::function<const QString &()> editorText;
        // The read-only prefix's length in front of the stored text.
        std::function<qsizetype()> readOnlyPrefixLength;
        std::function<bool()> hardSpacesVisible;
        // Tells the user, without taking the focus.
        std::function<void(const QString &text)> tell;
    };

    HistoryController(QPlainTextEdit *editor, HistoryPanel *panel, VersionRecorder *recorder,
                      Hooks hooks, QObject *parent = nullptr);
    ~HistoryController() override;

    // "História verzií…": opens the panel on the newest version.
    void open();
    VersionListModel *model() const { return m_model; }

private:
    // Where the current section is in the editor's text, and its key among the stored ones.
    struct Place
    {
        QString key;
        qsizetype from = 0;
        qsizetype to = 0;
    };
    Place currentSection() const;
    void followSection(bool always = false);
    bool openStore();
    void refresh();
    void showCurrent();
    void restore();
    void saveCopy();
    // The section's text as the chosen version had it, in the editor's form; false when it
    // did not exist then.
    bool sectionThen(const QString &id, QString *text, QString *error);

    QPlainTextEdit *m_editor;
    HistoryPanel *m_panel;
    VersionRecorder *m_recorder;
    Hooks m_hooks;
    VersionListModel *m_model = nullptr;
    std::unique_ptr<VersionStore> m_store;
    Place m_section;
    int m_sectionRevision = -1; // the document's revision when m_section was found
};
