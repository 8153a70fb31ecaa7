#pragma once

#include <QString>
#include <QStringList>

// The program's command line: an optional notebook folder, --help and --version.
namespace StartOptions {

enum class Action { Run, Help, Version, Error };

struct Parsed
{
    Action action = Action::Run;
    // The notebook folder as given (empty: the current directory).
    QString folder;
    // What was wrong with the arguments, for Action::Error.
    QString error;
    // The option that was not known, when that was what was wrong.
    QString unknownOption;
};

// `arguments` without the program's own name. --help and --version win over everything
// else, so they work whatever else stands on the line.
Parsed Parse(const QStringList &arguments);

// Options the toolkit takes off the command line itself when the application object is
// made (-platform, -style ...): an early look at the arguments must not reject them.
bool IsToolkitOption(const QString &option);

QString HelpText(const QString &programName);
QString VersionText();

// A leading "~" stands for the user's home folder, as a shell would read it; the desktop
// entry names its notebook folder that way.
QString ExpandHome(const QString &folder);

// Whether the environment names a display or a window-system platform for the toolkit to
// open; without one, making the application object would end the program.
bool DisplayNamed();

// Makes `folder` (home-expanded) the current directory, creating it when missing.
// Returns an empty string on success, otherwise the message to show.
QString EnterNotebookFolder(const QString &folder);

} // namespace StartOptions
