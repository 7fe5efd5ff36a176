// Message boxes with the button sets and icons the program uses, the hook that answers them in
// tests, and the alert sound.
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>

#include "platform/qt/private.h"

namespace plat {

namespace {

// Lives until the process ends, as the toolkit does.
MessageBoxHook& messageBoxHook() {
    static MessageBoxHook* hook = new MessageBoxHook;
    return *hook;
}

}  // namespace

void setMessageBoxHook(MessageBoxHook hook) {
    messageBoxHook() = std::move(hook);
}

int messageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags) {
    const bool yesNo = (flags & 0xF) == MsgBox::YesNo;
    const bool abortRetryIgnore = (flags & 0xF) == MsgBox::AbortRetryIgnore;
    if (messageBoxHook()) {
        MessageBoxHook hook = messageBoxHook();
        return hook(text ? text : "", caption ? caption : "", flags);
    }
    if (!applicationCreated()) return yesNo ? ID_NO : abortRetryIgnore ? ID_IGNORE : ID_OK;
    Window* o = live(owner);
    if (!o) o = live(focusWindow());
    Window* top = topOf(o);
    QWidget* parent = top && top->widget ? top->widget.data() : nullptr;
    // On the heap and watched: a tick handled inside the box may destroy its owner, and the
    // owner's widget takes the box with it.
    // Where the activation goes back to once the box is gone, so the keys reach that window
    // again without a click: the window that was active, or else the box's owner.
    const QPointer<QWidget> returnTo =
        QApplication::activeWindow() ? QApplication::activeWindow() : parent;
    QPointer<QMessageBox> box = new QMessageBox(parent);
    box->setWindowTitle(fromText(caption));
    box->setText(fromText(text));
    box->setTextFormat(Qt::PlainText);
    const unsigned icon = flags & 0xF0;
    if (icon == MsgBox::IconError)
        box->setIcon(QMessageBox::Critical);
    else if (icon == MsgBox::IconWarning)
        box->setIcon(QMessageBox::Warning);
    if (yesNo) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
        box->setDefaultButton(QMessageBox::Yes);
    } else if (abortRetryIgnore) {
        box->setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        box->setEscapeButton(QMessageBox::Ignore);
        box->setDefaultButton(QMessageBox::Abort);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
        box->setEscapeButton(QMessageBox::Ok);
    }
    // A box with an owner holds up that window alone, as a modal dialog does (runModal): the
    // program's other windows, the chat among them, go on taking input. The toolkit's own
    // modality (which the box takes from the start) would block them all. A box without an
    // owner holds up the whole program.
    box->setWindowModality(parent ? Qt::NonModal : Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(box.data(), &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(box.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    enterModalLoop();
    {
        OwnerBlocker blocker(parent, box.data());
        box->show();
        raiseWindow(box.data());
        activateTopLevel(box.data());
        loop.exec();
    }
    leaveModalLoop();
    // Read once the loop is over, as the box's close box sets it after the box has finished.
    const bool answered = box != nullptr;
    const int r = answered ? box->result() : -1;
    delete box.data();
    if (returnTo && returnTo->isVisible()) activateTopLevel(returnTo.data());
    if (yesNo) return answered && r == QMessageBox::Yes ? ID_YES : ID_NO;
    if (abortRetryIgnore) {
        if (!answered || r == QMessageBox::Ignore) return ID_IGNORE;
        return r == QMessageBox::Retry ? ID_RETRY : ID_ABORT;
    }
    return ID_OK;
}

void dismissMessageBoxes(QWidget* owner) {
    // A message box goes with the window that owns it; its loop answers as if refused.
    for (QMessageBox* box : owner->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly))
        box->done(-1);
}

void beep() {
    if (QCoreApplication::instance()) QApplication::beep();
}

}  // namespace plat
