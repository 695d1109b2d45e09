#include "config/WriteAsideNotes.h"

#include "config/AppConfiguration.h"
#include "config/FileErrorText.h"
#include "platform/writeaside/WriteAside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <atomic>

namespace {

const QLatin1String kJobNotePattern("Job_*.note");
const QLatin1String kEarlierVersionsNote("earlier-versions-cleared");
// A note holds two paths; anything larger is no note of ours.
constexpr qint64 kMaxNoteSize = 64 * 1024;
// Set at start, before the program's threads begin (useProgramKey); read by them all.
std::atomic<bool> keyUnreadable{false};

} // namespace

QString WriteAsideNotes::folder()
{
    return AppConfiguration::getDataFolder() + QStringLiteral("/WriteAside");
}

QString WriteAsideNotes::keyFile()
{
    return AppConfiguration::getDataFolder() + QStringLiteral("/WriteAside.key");
}

bool WriteAsideNotes::useProgramKey(QString *whyUnreadable)
{
    int readError = 0;
    const bool taken = WriteAside::useKeyFile(keyFile(), &readError);
    keyUnreadable = readError != 0;
    if (whyUnreadable)
        *whyUnreadable = keyUnreadable ? FileErrorText::reason(readError) : QString();
    return taken;
}

bool WriteAsideNotes::isProgramKeyUnreadable()
{
    return keyUnreadable;
}

void WriteAsideNotes::removeWrittenAside(const QString &writtenFolder, const QString &jobKey)
{
    if (writtenFolder.isEmpty() || jobKey.isEmpty())
        return;
    if (keyUnreadable)
        noteJob(writtenFolder, jobKey);
    else
        WriteAside::removeAll(writtenFolder, jobKey);
}

QString WriteAsideNotes::noteJob(const QString &writtenFolder, const QString &jobKey)
{
    if (!QDir().mkpath(folder()))
        return QString();
    QTemporaryFile note(folder() + QStringLiteral("/Job_XXXXXX.note"));
    note.setAutoRemove(false);
    const QByteArray content = QFile::encodeName(writtenFolder) + '\n' + QFile::encodeName(jobKey) + '\n';
    if (!note.open() || note.write(content) != content.size() || !note.flush()) {
        note.remove();
        return QString();
    }
    return note.fileName();
}

void WriteAsideNotes::jobEnded(const QString &notePath)
{
    QFile note(notePath);
    if (notePath.isEmpty() || note.size() > kMaxNoteSize || !note.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = note.readAll().split('\n');
    note.close();
    if (lines.size() >= 2 && !lines.at(0).isEmpty() && !lines.at(1).isEmpty())
        WriteAside::removeAll(lines.at(0).toStdString(), lines.at(1).toStdString());
    QFile::remove(notePath);
}

void WriteAsideNotes::endJobsOfEarlierRuns()
{
    if (keyUnreadable)
        return;
    const QFileInfoList notes = QDir(folder()).entryInfoList({kJobNotePattern}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &note : notes)
        jobEnded(note.absoluteFilePath());
}

bool WriteAsideNotes::earlierVersionsCleared()
{
    return QFileInfo::exists(folder() + QLatin1Char('/') + kEarlierVersionsNote);
}

void WriteAsideNotes::noteEarlierVersionsCleared()
{
    QFile note(folder() + QLatin1Char('/') + kEarlierVersionsNote);
    if (QDir().mkpath(folder()) && note.open(QIODevice::WriteOnly))
        note.close();
}
