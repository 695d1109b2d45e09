#ifndef DRIVESPACELABEL_H
#define DRIVESPACELABEL_H

#include <QColor>
#include <QLabel>
#include <QString>

// The free space of one drive in the status bar: its folder and the size left, bold in the
// colour of what is left. The labels of the drives share the status bar's width (DriveSpaceBar):
// where a label has less room than its text needs, its folder is shortened before the part that
// tells it from the other drives' folders, which stays whole beside the size while there is room
// for both; the tool tip holds the whole text.
class DriveSpaceLabel : public QLabel
{
    Q_OBJECT

public:
    DriveSpaceLabel(const QString &folder, const QString &freeSpace, const QColor &colour, QWidget *parent = nullptr);

    // The end of the folder that tells it from the other drives' (its last folder names); the
    // whole folder until it is told.
    void setTellingPart(const QString &part);

    QSize minimumSizeHint() const override;
    // The width of the whole text, and the least width that keeps the size and the telling part
    // whole.
    int wholeWidth() const;
    int leastWidth() const;

    // What the label shows at its width now: its whole text; else the folder shortened before its
    // telling part, beside the whole size; else the telling part shortened in its middle beside
    // the size; else the size; else the start of the size.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont boldFont() const;
    QString leastText() const;
    int textWidth(const QString &text) const;

    QString strFolder;
    QString strTellingPart;
    QString strFreeSpace;
    QColor colour;
};

#endif // DRIVESPACELABEL_H
