#ifndef DRIVESPACEBAR_H
#define DRIVESPACEBAR_H

#include <QList>
#include <QStringList>
#include <QWidget>

class DriveSpaceLabel;

// The free-space labels of the drives, side by side in drive order, sharing the width they have:
// each keeps its whole text while the others' fit too; with less room, a label is shortened down to
// what tells its folder from the others' beside its size (the shortest labels keep theirs whole),
// and only when even those do not all fit is what is left shared evenly. The bar never asks for
// more width than its window has.
class DriveSpaceBar : public QWidget
{
    Q_OBJECT

public:
    explicit DriveSpaceBar(QWidget *parent = nullptr);

    // The labels of the drives, in drive order: the bar takes them and deletes those it had.
    void setLabels(const QList<DriveSpaceLabel *> &labels);
    const QList<DriveSpaceLabel *> &labels() const { return listLabels; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The end of each folder that no other folder of `folders` ends with: its last folder name,
    // or as many of its last names as it takes ("/" and a folder that ends another whole: itself).
    static QStringList tellingParts(const QStringList &folders);
    // The widths of labels that need `least` to keep what tells them apart and `whole` for their
    // whole text, within `room`: whole widths while they fit; else every least width, and what is
    // left shared evenly among the labels that need more; else `room` shared evenly, no label
    // given more than its least width.
    static QList<int> shares(const QList<int> &least, const QList<int> &whole, int room);

    static constexpr int kSpacing = 6;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeLabels();

    QList<DriveSpaceLabel *> listLabels;
};

#endif // DRIVESPACEBAR_H
