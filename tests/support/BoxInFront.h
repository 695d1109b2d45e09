#ifndef BOXINFRONT_H
#define BOXINFRONT_H

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QMessageBox;

// What a test sees of a message box that must come forward over the window that opened it,
// recorded from inside the box's own event loop (a ModalAnswerer's handler) and judged once the
// box is answered.
class BoxInFront
{
public:
    // Records `box` as it stands over `opener`, with a picture: on an X server the screen as the
    // window manager stacked it (`picture` + "_openbox"), elsewhere `windows` drawn over one
    // another (`picture`).
    void record(QMessageBox *box, const QWidget *opener, const QList<QWidget *> &windows, const QString &picture);
    // Empty when the box was parented to `opener`, the active window, above it in the window
    // manager's stack (on an X server) and at least `widthForTitle` wide; else what was not.
    QString fault(const QWidget *opener, int widthForTitle) const;

    bool wasModal() const { return modal; }

private:
    QPointer<QWidget> parent;
    bool modal = false;
    bool active = false;
    bool above = false;
    bool onXServer = false;
    int width = 0;
};

#endif // BOXINFRONT_H
