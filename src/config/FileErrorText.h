#ifndef FILEERRORTEXT_H
#define FILEERRORTEXT_H

#include <QCoreApplication>
#include <QString>

class QFileDevice;

// Why the system refused to read or write a file or folder, in the user's language: the program's
// own words for the errors a user meets (a full disk, a used-up quota, a read-only file system,
// a missing right, a name too long...), the system's text for the rare others. Every file error
// the program shows goes through here. (No QObject: the segment decoder's tests build its
// sources, which use this, without the core library's meta-objects.)
class FileErrorText
{
    Q_DECLARE_TR_FUNCTIONS(FileErrorText)

public:
    // The reason for an errno value.
    static QString reason(int errorNumber);
    // The reason for a text the system gave (the C library's or Qt's text of an errno, as
    // QFile::errorString() holds it): a known one is put in the user's words, any other text
    // (Qt's own, already translated) is returned as it is.
    static QString reason(const QString &systemText);
    // The reason for the last error of a file.
    static QString of(const QFileDevice &file);

private:
    FileErrorText() = delete;
    // The program's words for an errno, empty for one it has none for.
    static QString ownWords(int errorNumber);
};

#endif // FILEERRORTEXT_H
