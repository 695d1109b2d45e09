#ifndef MAINWINDOWUSER_H
#define MAINWINDOWUSER_H

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

// What the libraries of the tests loaded into the program with LD_PRELOAD need to act in its main
// window as the user does.
namespace MainWindowUser {

constexpr int kPollMs = 100;

// The program's main window once it is shown; null before.
inline QWidget *shownMainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("MainWindow") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Presses `button` of the message box that asks next. A box asks in an event loop of its own: it
// is answered from there, once it is up.
inline void answerNextBox(QMessageBox::StandardButton button)
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    QAbstractButton *answer = box ? box->button(button) : nullptr;
    if (!answer) {
        QTimer::singleShot(kPollMs, qApp, [button] { answerNextBox(button); });
        return;
    }
    answer->click();
}

} // namespace MainWindowUser

#endif // MAINWINDOWUSER_H
