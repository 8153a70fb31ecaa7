#include "app/mainform.h"

MainForm::MainForm(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Tarn - Notepad"));
    resize(800, 450);
}
