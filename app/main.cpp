#include "app/mainform.h"
#include "app/uitexts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(UiText::ApplicationTitle());
    QApplication::setApplicationDisplayName(UiText::ApplicationTitle());
    MainForm form;
    form.show();
    return QApplication::exec();
}
