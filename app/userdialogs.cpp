/*
 * Puts questions and messages to the user in two ways. Modal dialogs run their own event loop and
 * return the answer directly, while the InWindow methods use the NoticeBar found among the
 * window's children and report through a callback. Without such a bar, asking and telling fall
 * back to the modal methods, and withdrawing does nothing. The message boxes are each paired with
 * a FreshDialogKeys object made just before exec().
 */
#include "app/userdialogs.h"

#include "app/freshdialogkeys.h"
#include "app/uitexts.h"
#include "storage/ui/noticebar.h"

#include <QApplication>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

void DesktopDialogs::message(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text,
                    QMessageBox::Ok, parent);
    // Must be a named local: an unnamed temporary would be destroyed at the end of this statement,
    // before the box runs.
    const FreshDialogKeys freshKeys(&box);
    box.exec();
}

Answer DesktopDialogs::ask(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    // Only the labels change; the buttons keep their standard codes, which the switch on exec()
    // relies on.
    box.button(QMessageBox::Yes)->setText(UiText::Yes());
    box.button(QMessageBox::No)->setText(UiText::No());
    const FreshDialogKeys freshKeys(&box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Dismissed;
    }
}

bool DesktopDialogs::closeWithoutSaving(QWidget *parent, const QString &reason)
{
    QMessageBox box(QMessageBox::Warning, UiText::SaveFailedCaption(),
                    UiText::CloseAfterFailedSave().arg(reason), QMessageBox::NoButton, parent);
    QPushButton *stay = box.addButton(UiText::StayOpen(), QMessageBox::RejectRole);
    QPushButton *close = box.addButton(UiText::CloseAnyway(), QMessageBox::DestructiveRole);
    // Staying is both the default and the escape button, so Enter, Escape or closing the box keeps
    // the program open. Only choosing the other button returns true and lets unsaved notes go.
    box.setDefaultButton(stay);
    box.setEscapeButton(stay);
    const FreshDialogKeys freshKeys(&box);
    box.exec();
    return box.clickedButton() == close;
}

std::optional<QFont> DesktopDialogs::chooseFont(QWidget *parent, const QFont &current)
{
    // The font asked for may not be installed ("Courier New" on most free desktops); the
    // dialog opens on the face actually drawn, so that OK keeps what is on the screen.
    const QFontInfo drawn(current);
    // Starting from a copy keeps underline, strikeout and the other attributes; only the family
    // and style are swapped for the drawn ones.
    QFont shown(current);
    shown.setFamilies({drawn.family()});
    shown.setStyleName(drawn.styleName());
    shown.setPointSizeF(current.pointSizeF());
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, shown, parent);
    if (!ok)
        return std::nullopt;
    // Nothing changed in the dialog: the font stays the one asked for, fallback and all.
    const QFontInfo chosenDrawn(chosen);
    // Drawn faces are compared, not requested names. If "Courier New" is drawn as "Liberation
    // Mono" and the user just presses OK, both sides are "Liberation Mono" and the "Courier New"
    // request is returned.
    if (chosenDrawn.family() == drawn.family() && chosenDrawn.styleName() == drawn.styleName()
        && chosen.pointSizeF() == current.pointSizeF()
        && chosen.underline() == current.underline()
        && chosen.strikeOut() == current.strikeOut())
        return current;
    return chosen;
}

std::optional<QString> DesktopDialogs::askText(QWidget *parent, const QString &caption,
                                               const QString &label, const QString &current)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setTextValue(current);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral(u"Zrušiť"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Accepting an empty line returns an empty string, which callers can tell from the nullopt of
    // a cancelled dialog.
    return dialog.textValue();
}

namespace {

NoticeBar *noticeBarOf(QWidget *window)
{
    // findChild searches nested children too, so the bar need not be a direct child of the window.
    return window ? window->findChild<NoticeBar *>() : nullptr;
}

} // namespace

void DesktopDialogs::askInWindow(QWidget *parent, const QString &caption, const QString &text,
                                 const QString &yes, const QString &no,
                                 std::function<void(Answer answer)> answered)
{
    NoticeBar *bar = noticeBarOf(parent);
    if (!bar) {
        // Here the answer arrives before askInWindow returns, so callers must be ready for
        // `answered` to run during the call. The dialog has its own button labels; `yes` and `no`
        // are used only by the bar.
        const Answer answer = ask(parent, caption, text);
        if (answered)
            answered(answer);
        return;
    }
    // The bar reports a button number: 1 is the `yes` button, 2 the `no` button, and any other
    // value means that neither was chosen.
    bar->ask(text, yes, no, [answered = std::move(answered)](int button) {
        if (answered)
            answered(button == 1   ? Answer::Yes
                     : button == 2 ? Answer::No
                                   : Answer::NotAnswered);
    });
}

void DesktopDialogs::tellInWindow(QWidget *parent, const QString &text)
{
    // A notice has a single button and passes no callback, since nothing depends on when it is
    // closed.
    if (NoticeBar *bar = noticeBarOf(parent))
        bar->ask(text, UiText::CloseNotice(), QString(), nullptr);
    else
        message(parent, text);
}

void DesktopDialogs::withdrawInWindow(QWidget *parent)
{
    if (NoticeBar *bar = noticeBarOf(parent))
        bar->withdraw();
}
