#include "app/desktopidentity.h"
#include "app/mainform.h"
#include "app/sessionend.h"
#include "app/startoptions.h"
#include "app/userdialogs.h"

#include <QApplication>

#include <cstdio>

namespace {

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    if (!text.endsWith(u'\n'))
        std::fputc('\n', stream);
}

} // namespace

int main(int argc, char *argv[])
{
    // --help, --version and plainly wrong arguments are answered before the application
    // object exists, so they need no display. The toolkit's own options (-platform ...)
    // are left to it and the rest is judged again once it has taken them.
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    const StartOptions::Parsed early = StartOptions::Parse(given);
    const QString programName = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();
    if (early.action == StartOptions::Action::Help) {
        print(stdout, StartOptions::HelpText(programName));
        return 0;
    }
    if (early.action == StartOptions::Action::Version) {
        print(stdout, StartOptions::VersionText());
        return 0;
    }
    if (early.action == StartOptions::Action::Error
        && !StartOptions::IsToolkitOption(early.unknownOption)) {
        print(stderr, early.error);
        return 2;
    }

    // A folder named on the command line is entered before the application object exists:
    // one that cannot be used is reported on the terminal even where no display is there.
    QString folderError;
    const bool folderEntered = early.action == StartOptions::Action::Run
                               && !early.folder.isEmpty();
    if (folderEntered) {
        folderError = StartOptions::EnterNotebookFolder(early.folder);
        if (!folderError.isEmpty()) {
            print(stderr, folderError);
            if (!StartOptions::DisplayNamed())
                return 1;
        }
    }

    QApplication app(argc, argv);
    // No display name: the window system would add it to every title, naming the program
    // twice.
    DesktopIdentity::Apply(app);
    QApplication::setApplicationVersion(AppInfo::Version().VersionText);
    if (!folderError.isEmpty()) {
        DesktopDialogs().message(nullptr, folderError);
        return 1;
    }

    const StartOptions::Parsed options = StartOptions::Parse(QApplication::arguments().mid(1));
    if (options.action == StartOptions::Action::Error) {
        print(stderr, options.error);
        return 2;
    }
    if (!folderEntered && !options.folder.isEmpty()) {
        const QString error = StartOptions::EnterNotebookFolder(options.folder);
        if (!error.isEmpty()) {
            print(stderr, error);
            DesktopDialogs().message(nullptr, error);
            return 1;
        }
    }

    // The window comes up first and the notebook goes into it once it is on the screen.
    MainForm form(nullptr, nullptr, nullptr, MainForm::NotebookStart::WhenShown);
    // A session that ends without the window being closed (a signal, the display lost,
    // the desktop logging out) saves as the close does, asking nothing.
    SessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &SessionEnd::ended, &form, [&form] {
        form.endSession();
        QCoreApplication::exit(0);
    });
    sessionEnd.setExitHook([&form] { form.endSession(); });
    // The desktop asks before logging out, and the logout may still be cancelled.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form] { form.endSession(false); });
    form.show();
    const int result = QApplication::exec();
    sessionEnd.disarm();
    return result;
}
