#ifndef FILECHOOSERCOLUMNS_H
#define FILECHOOSERCOLUMNS_H

class QFileDialog;
class QTreeView;

// Qt's own file chooser (shown where the desktop offers none) sizes its detail columns for short
// English texts: a file's type ("nzb-Datei") and size ("398 bytes") come out cut, in other
// languages above all. Each time it has listed a folder, its columns are made as wide as their
// texts, and the chooser as wide as its columns then need, within its screen. A desktop's own
// chooser is left as it is.
class FileChooserColumns
{
public:
    // Before the chooser is shown.
    static void fitToTexts(QFileDialog &chooser);

private:
    FileChooserColumns() = delete;
    static void fit(QFileDialog &chooser, QTreeView &view);
};

#endif // FILECHOOSERCOLUMNS_H
