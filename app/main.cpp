#include "app/mainform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarn - Notepad"));
    MainForm form;
    form.show();
    return QApplication::exec();
}
