/*
 * Turns the command line into a Parsed value and, as a separate step, makes the chosen folder the
 * current one. Parse only sorts strings and picks an action; it touches no file and prints
 * nothing, leaving that to its caller. The folder it returns is still as typed, and
 * EnterNotebookFolder expands the home sign, creates the folder when missing and enters it.
 * Failures come back as ready messages, built from the templates below by filling %1.
 */
#include "app/startoptions.h"

#include "app/appinfo.h"
#include "app/uitexts.h"

#include <QDir>
#include <QFileInfo>

namespace StartOptions {

namespace {

const QString HelpOption = QStringLiteral("--help");
const QString ShortHelpOption = QStringLiteral("-h");
const QString VersionOption = QStringLiteral("--version");
const QString ShortVersionOption = QStringLiteral("-v");
// Everything after it is a folder, even when it starts with "-".
const QString EndOfOptions = QStringLiteral("--");

// %1 the option as given.
QString UnknownOption()
{
    return QStringLiteral(u"Neznáma voľba %1 (zoznam volieb ukáže --help).");
}
QString TooManyFolders()
{
    return QStringLiteral(u"Zadajte najviac jeden priečinok zápisníka (zoznam volieb ukáže "
                          u"--help).");
}
QString EmptyFolderArgument()
{
    return QStringLiteral(u"Názov priečinka zápisníka je prázdny.");
}
// %1 the folder.
QString FolderIsAFile()
{
    return QStringLiteral(u"Priečinok zápisníka %1 sa nedá použiť: je to súbor.");
}
QString FolderNotCreated()
{
    return QStringLiteral(u"Priečinok zápisníka %1 sa nepodarilo vytvoriť.");
}
QString FolderNotEntered()
{
    return QStringLiteral(u"Do priečinka zápisníka %1 sa nedá vstúpiť.");
}
// %1 the program's name.
QString CommandLineHelp()
{
    return QStringLiteral(
        u"Použitie: %1 [PRIEČINOK]\n"
        u"Hypertextový zápisník: jeden čistý text s navigačným stromom.\n"
        u"\n"
        u"Zápisník tvoria súbory Notepad.text a Notepad.tree v PRIEČINKU; bez neho\n"
        u"v aktuálnom priečinku. Chýbajúci priečinok sa vytvorí, \"~\" na začiatku\n"
        u"znamená domovský priečinok.\n"
        u"\n"
        u"Voľby:\n"
        u"  -h, --help       vypíše tento text a skončí\n"
        u"  -v, --version    vypíše verziu programu a skončí\n"
        u"  --               ďalší argument je priečinok, aj keď začína znakom \"-\"\n");
}

} // namespace

// Help is looked up before version, so a line with both gives Help. Both searches cover the whole
// list before the loop starts, so an unknown option beside them is not reported.
Parsed Parse(const QStringList &arguments)
{
    Parsed parsed;
    if (arguments.contains(HelpOption) || arguments.contains(ShortHelpOption)) {
        parsed.action = Action::Help;
        return parsed;
    }
    if (arguments.contains(VersionOption) || arguments.contains(ShortVersionOption)) {
        parsed.action = Action::Version;
        return parsed;
    }
    QStringList folders;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        // Only the first "--" is the marker; a second one is taken as a folder name. For {"--",
        // "-x"} the marker is dropped and "-x" becomes the folder.
        if (!optionsEnded && argument == EndOfOptions) {
            // The size test lets a lone "-" through as a folder name, and an empty argument also
            // lands among the folders, to be judged after the loop.
            optionsEnded = true;
        } else if (!optionsEnded && argument.startsWith(u'-') && argument.size() > 1) {
            parsed.action = Action::Error;
            parsed.error = UnknownOption().arg(argument);
            // The bare option is kept beside the message so that a caller can test it, for example
            // with IsToolkitOption, without taking the text apart.
            parsed.unknownOption = argument;
            return parsed;
        } else {
            folders << argument;
        }
    }
    // Counted only after the loop, so an unknown option anywhere is reported ahead of too many
    // folders.
    if (folders.size() > 1) {
        parsed.action = Action::Error;
        parsed.error = TooManyFolders();
        return parsed;
    }
    // No folder at all is fine and leaves `folder` empty with Action::Run. An argument given as ""
    // is an error instead, so an empty folder in a Run result means that none was given.
    if (!folders.isEmpty()) {
        parsed.folder = folders.first();
        if (parsed.folder.isEmpty()) {
            parsed.action = Action::Error;
            parsed.error = EmptyFolderArgument();
        }
    }
    return parsed;
}

bool IsToolkitOption(const QString &option)
{
    static const QStringList toolkitOptions = {
        QStringLiteral("platform"),      QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"),
        QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"),   QStringLiteral("qwindowtitle"),
        QStringLiteral("reverse"),       QStringLiteral("session"),
        QStringLiteral("display"),       QStringLiteral("geometry"),
        QStringLiteral("name"),          QStringLiteral("title"),
        QStringLiteral("style"),         QStringLiteral("stylesheet"),
        QStringLiteral("widgetcount"),   QStringLiteral("nograb"),
        QStringLiteral("dograb"),        QStringLiteral("visual"),
    };
    // Any number of leading dashes is dropped and a value after "=" is cut off: "--style=fusion"
    // becomes "style=fusion", then "style", which is in the list.
    QString name = option;
    while (name.startsWith(u'-'))
        name.remove(0, 1);
    return toolkitOptions.contains(name.section(u'=', 0, 0));
}

QString HelpText(const QString &programName)
{
    return CommandLineHelp().arg(programName);
}

QString VersionText()
{
    return UiText::ApplicationTitle() + u' ' + AppInfo::Version().VersionText;
}

QString ExpandHome(const QString &folder)
{
    if (folder == u"~")
        return QDir::homePath();
    // mid(1) drops only the "~" and keeps the separator: with the home folder /home/u, "~/notes"
    // gives /home/u/notes. A name such as "~other" is returned unchanged.
    if (folder.startsWith(QStringLiteral("~/")) || folder.startsWith(QStringLiteral("~\\")))
        return QDir::homePath() + folder.mid(1);
    return folder;
}

// A variable that is set but empty counts as missing. The answer is about names only; no display
// is opened to try it.
bool DisplayNamed()
{
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    }
    return false;
}

QString EnterNotebookFolder(const QString &folder)
{
    // A relative folder is resolved against the directory current at the time of the call, and
    // success changes that directory for the whole process. Calling this twice with "a" would
    // therefore end in a/a.
    const QString path = ExpandHome(folder);
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return FolderIsAFile().arg(shown);
    // mkpath also creates missing parent folders; they stay even if entering the folder then
    // fails.
    if (!info.exists() && !QDir().mkpath(path))
        return FolderNotCreated().arg(shown);
    if (!QDir::setCurrent(path))
        return FolderNotEntered().arg(shown);
    return {};
}

} // namespace StartOptions
