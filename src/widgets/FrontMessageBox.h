#ifndef FRONTMESSAGEBOX_H
#define FRONTMESSAGEBOX_H

#include <QMessageBox>
#include <QString>

class QWidget;

// Message boxes the user cannot miss. Each comes forward over the window that opened it once it
// is shown: a window manager that keeps a window the user did not just ask for from taking the
// focus may otherwise put it behind that window (whose buttons then wait for a box nobody sees).
// And each is wide enough for its whole title in a window manager's title bar, beside the
// title bar's icon and buttons.
class FrontMessageBox
{
public:
    // Width kept beside the title for a title bar's icon and buttons.
    static constexpr int kTitleBarDecorationWidth = 160;

    // Runs the box (parented to the window it speaks for) as exec() does.
    static int exec(QMessageBox &box);
    // The plain boxes: `text` shown as it is, never read as markup.
    static int critical(QWidget *parent, const QString &title, const QString &text);
    static int information(QWidget *parent, const QString &title, const QString &text);
    static int warning(QWidget *parent, const QString &title, const QString &text);
    // The same with the icon chosen by the caller.
    static int show(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text);
    // A question: the button pressed of `buttons`, `defaultButton` taken by Enter.
    static QMessageBox::StandardButton ask(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                           const QString &text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton);
    // The least width that shows the box's title whole.
    static int widthForTitle(const QMessageBox &box);

private:
    FrontMessageBox() = delete;
};

#endif // FRONTMESSAGEBOX_H
