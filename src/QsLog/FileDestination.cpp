#include "QsLog/FileDestination.h"

#include <QTextCodec>

namespace QsLogging {

FileDestination::FileDestination(const QString &filePath)
    : file(filePath)
{
    // A run started in the same second as the one before it (a restart after a crash) has the
    // same file name: it writes after that run's lines, which say what happened before.
    file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    stream.setDevice(&file);
    stream.setCodec(QTextCodec::codecForName("UTF-8"));
}

void FileDestination::write(const QString &message)
{
    stream << message << Qt::endl;
    stream.flush();
}

} // namespace QsLogging
