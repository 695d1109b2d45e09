#ifndef DRIVESPACELABEL_H
#define DRIVESPACELABEL_H

#include <QColor>
#include <QLabel>
#include <QString>

// The free space of one drive in the status bar: its folder and the size left, bold in the
// colour of what is left. However many drives there are, the labels never widen the window:
// where the bar is too narrow for a label's text, the folder is shortened in its middle (the
// size stays whole while there is room for it), and the tool tip holds the whole text.
class DriveSpaceLabel : public QLabel
{
    Q_OBJECT

public:
    DriveSpaceLabel(const QString &folder, const QString &freeSpace, const QColor &colour, QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    // What the label shows at its width now: its whole text, else the folder shortened in its
    // middle beside the whole size, else the start of its text.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont boldFont() const;

    QString strFolder;
    QString strFreeSpace;
    QColor colour;
};

#endif // DRIVESPACELABEL_H
