#include "app/userdialogs.h"

#include "app/uitexts.h"

#include <QApplication>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>

void DesktopDialogs::message(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

int DesktopDialogs::ask(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.button(QMessageBox::Yes)->setText(UiText::Yes());
    box.button(QMessageBox::No)->setText(UiText::No());
    switch (box.exec()) {
    case QMessageBox::Yes:
        return AnswerYes;
    case QMessageBox::No:
        return AnswerNo;
    default:
        return 0;
    }
}

bool DesktopDialogs::closeWithoutSaving(QWidget *parent, const QString &reason)
{
    QMessageBox box(QMessageBox::Warning, UiText::SaveFailedCaption(),
                    UiText::CloseAfterFailedSave().arg(reason), QMessageBox::NoButton, parent);
    QPushButton *stay = box.addButton(UiText::StayOpen(), QMessageBox::RejectRole);
    QPushButton *close = box.addButton(UiText::CloseAnyway(), QMessageBox::DestructiveRole);
    box.setDefaultButton(stay);
    box.setEscapeButton(stay);
    box.exec();
    return box.clickedButton() == close;
}

std::optional<QFont> DesktopDialogs::chooseFont(QWidget *parent, const QFont &current)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, current, parent);
    if (!ok)
        return std::nullopt;
    return font;
}
