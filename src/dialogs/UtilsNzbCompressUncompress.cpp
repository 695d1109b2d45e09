/*
 * Keeps the NZB history as files and nothing else. Saving reads an NZB, compresses it, builds a
 * name from the NZB name plus a millisecond stamp, retries with a fresh stamp while the path is
 * taken, and creates the file with NewOnly so nothing existing is overwritten. Reading lists the
 * folder, derives each entry's shown name and date from its file name, and uncompresses and parses
 * a chosen entry. Sidecar ".outcome" files sit beside entries and are removed with them. The stamp
 * clock is the only shared state and defaults to the system clock.
 */
#include "dialogs/UtilsNzbCompressUncompress.h"

#include "config/AppConfiguration.h"
#include "engine/NntpSegmentDecoder.h"
#include "model/NzbFiles.h"
#include "model/NzbParser.h"
#include "model/WholeCharacters.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace {

// Seventeen characters; with the leading dot and ".tvz" they make the 22 of StampedSuffixLength,
// which entryName and dateAdded count back from the end.
const char kStampFormat[] = "yyyyMMddhhmmsszzz";
const char kExtension[] = ".tvz";

// A function-local static, so it exists before any first use; while it is empty, now() falls back
// to the real clock.
std::function<QDateTime()> &stampClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

// Removes every character of category Other_Control, such as tabs and line feeds, and keeps
// everything else.
QString withoutControlCharacters(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control)
            clean.append(c);
    }
    return clean;
}

// Drops characters from the end until the name's bytes on disk fit the budget.
QString fittedToBytes(QString name, int maxBytes)
{
    // Bytes are counted in the file system's encoding, not in characters. A low surrogate at the
    // end loses its high surrogate with it, so no half pair is left. Blanks bared by a cut are
    // trimmed, so the name never ends in a space.
    while (!name.isEmpty() && QFile::encodeName(name).size() > maxBytes) {
        name.chop(QChar(name.back()).isLowSurrogate() && name.size() > 1 ? 2 : 1);
        name = name.trimmed();
    }
    return name;
}

// exists() follows symbolic links, so a link pointing nowhere reports false; isSymLink() still
// counts that path as taken.
bool isFreePath(const QString &path)
{
    const QFileInfo info(path);
    return !info.exists() && !info.isSymLink();
}

} // namespace

UtilsNzbCompressUncompress::UtilsNzbCompressUncompress(QObject *parent)
    : QObject(parent)
{
}

void UtilsNzbCompressUncompress::setClock(const std::function<QDateTime()> &clock)
{
    stampClock() = clock;
}

QDateTime UtilsNzbCompressUncompress::now()
{
    return stampClock() ? stampClock()() : QDateTime::currentDateTime();
}

// Example: text `[1/5] "Some.Show.S01.mkv" yEnc` keeps what lies between the quotes, then cuts
// before the last full stop to give "Some.Show.S01", at most cutLength characters. With one quote
// only, firstQuote equals lastQuote and the whole text is used.
QString UtilsNzbCompressUncompress::fileNamePart(const QString &text, int cutLength, int suffixBytes)
{
    QString name = text;
    const int firstQuote = name.indexOf(QLatin1Char('"'));
    const int lastQuote = name.lastIndexOf(QLatin1Char('"'));
    if (firstQuote >= 0 && firstQuote < lastQuote)
        name = NntpSegmentDecoder::sanitizeFileName(name.mid(firstQuote + 1, lastQuote - firstQuote - 1));

    // Only a name holding a full stop is cut to cutLength; a name without one keeps its length, up
    // to the byte budget. A name starting with its only full stop, such as ".nzb", becomes empty.
    const int lastStop = name.lastIndexOf(QLatin1Char('.'));
    if (lastStop >= 0)
        name = WholeCharacters::left(NntpSegmentDecoder::sanitizeFileName(name.left(lastStop)), cutLength).trimmed();
    else
        name = NntpSegmentDecoder::sanitizeFileName(name); // "AC/DC Live" must not name a folder

    return fittedToBytes(withoutControlCharacters(name), MaxFileNameBytes - suffixBytes);
}

bool UtilsNzbCompressUncompress::saveNzbToHistory(const QString &nzbFilePath, const QString &nzbName,
                                                  QString &errorText, QString *historyFile)
{
    // Outputs are cleared first, so every early return leaves them empty.
    errorText.clear();
    if (historyFile)
        historyFile->clear();
    if (!AppConfiguration::getInstance()->autoSaveHistoNzb)
        return true;

    const QString folder = AppConfiguration::getHistoNzbFolder();
    if (!QFileInfo(folder).isDir() && !AppConfiguration::makeDataSubFolder(folder)) {
        errorText = tr("Failed to create folder %1").arg(folder);
        return false;
    }

    QByteArray content;
    if (!readNzbFile(nzbFilePath, content)) {
        errorText = tr("Failed to open NZB file %1").arg(nzbFilePath);
        return false;
    }
    const QByteArray compressed = qCompress(content);

    // An empty NZB name gives the file ".<stamp>.tvz", a hidden name on Unix, which
    // listHistoryFiles asks for.
    const QString name = nzbName.isEmpty() ? QString() : fileNamePart(nzbName, NameCutLength, StampedSuffixLength);
    // Reads the clock on every call, so each retry gets a new stamp.
    const auto stampedPath = [&folder, &name] {
        return folder + QDir::separator() + name + QLatin1Char('.') + now().toString(QLatin1String(kStampFormat))
               + QLatin1String(kExtension);
    };
    QString path = stampedPath();
    // Ten paths at most: the first is checked with taken at 1, and the tenth busy one returns the
    // error. The 10 ms sleep moves the millisecond stamp before the next try.
    for (int taken = 1; !isFreePath(path); ++taken) {
        if (taken == MaxNameAttempts) {
            errorText = tr("Failed to find a name for NZB history (%1)").arg(name);
            return false;
        }
        QThread::msleep(10);
        path = stampedPath();
    }

    QFile file(path);
    // NewOnly also fails if the file appeared after the free check, so an existing entry is never
    // overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        errorText = tr("Failed to open NZB history file in write mode : %1").arg(path);
        return false;
    }
    // A partly written file is removed, so a failed save leaves no entry behind.
    if (!writeNewFile(file, compressed)) {
        file.remove();
        errorText = tr("Failed to write NZB history file %1").arg(path);
        return false;
    }
    if (historyFile)
        *historyFile = path;
    return true;
}

// Beside the entry, under a name the listing of entries ("*.tvz") leaves out.
QString UtilsNzbCompressUncompress::outcomePath(const QString &historyFile)
{
    return historyFile + QStringLiteral(".outcome");
}

void UtilsNzbCompressUncompress::saveOutcome(const QString &historyFile, const QString &outcome)
{
    // Needs an existing entry, so no outcome is kept beside nothing; Truncate below replaces any
    // earlier outcome.
    if (historyFile.isEmpty() || !QFileInfo(historyFile).isFile())
        return;
    QFile file(outcomePath(historyFile));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(outcome.toUtf8());
}

QString UtilsNzbCompressUncompress::outcomeOf(const QString &historyFile)
{
    QFile file(outcomePath(historyFile));
    // A missing or unreadable outcome reads as empty, the same as having none.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void UtilsNzbCompressUncompress::removeEntry(const QString &historyFile)
{
    // Both removals run whatever the first one gives, and their results are ignored.
    QFile::remove(historyFile);
    QFile::remove(outcomePath(historyFile));
}

bool UtilsNzbCompressUncompress::readNzbFile(const QString &nzbFilePath, QByteArray &content)
{
    // Text mode: the history keeps line feeds only.
    QFile file(nzbFilePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    content = file.readAll();
    // readAll may return only part of the file when reading fails; the error state tells the two
    // apart.
    return file.error() == QFileDevice::NoError;
}

bool UtilsNzbCompressUncompress::writeNewFile(QFile &file, const QByteArray &content)
{
    // The write count and the flush result are combined, so a failure in either counts. The close
    // comes before the error check, so an error raised while closing is seen too.
    bool complete = file.write(content) == content.size();
    complete = file.flush() && complete;
    file.close();
    return complete && file.error() == QFileDevice::NoError;
}

QList<QFileInfo> UtilsNzbCompressUncompress::listHistoryFiles()
{
    // QDir::Time sorts by modification time, newest first.
    const QDir folder(AppConfiguration::getHistoNzbFolder());
    if (!folder.exists())
        return {};
    // Hidden too: an entry saved with an empty name is called ".<stamp>.tvz".
    return folder.entryInfoList({QStringLiteral("*.tvz")}, QDir::Files | QDir::Hidden, QDir::Time);
}

bool UtilsNzbCompressUncompress::loadHistoryFile(const QString &historyFilePath, NzbFiles *&nzb,
                                                 QString &errorText)
{
    if (!QFileInfo(AppConfiguration::getHistoNzbFolder()).isDir()) {
        errorText = tr("No NZB History folder found !");
        return false;
    }
    QFile file(historyFilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = tr("Failed to open NZB History file %1").arg(historyFilePath);
        return false;
    }
    // qUncompress gives an empty result for damaged data, which is reported as corrupt.
    const QByteArray content = qUncompress(file.readAll());
    file.close();
    if (content.isEmpty()) {
        errorText = tr("NZB History file %1: data is corrupt").arg(historyFilePath);
        return false;
    }
    // The parser's error text is passed on unchanged; `nzb` is only assigned after a successful
    // parse.
    NzbFiles *loaded = NzbParser::parse(content, errorText);
    if (!loaded)
        return false;
    nzb = loaded;
    return true;
}

QString UtilsNzbCompressUncompress::entryName(const QFileInfo &historyFile)
{
    const QString fileName = historyFile.fileName();
    // Example: "Show.<17 digits>.tvz" gives "Show". A name shorter than the suffix is shown whole.
    if (fileName.size() < StampedSuffixLength)
        return fileName;
    return fileName.left(fileName.size() - StampedSuffixLength);
}

QDateTime UtilsNzbCompressUncompress::dateAdded(const QFileInfo &historyFile)
{
    const QString fileName = historyFile.fileName();
    // Index of the first stamp digit, just after the dot. For "a.<17 digits>.tvz" (23 characters)
    // it is 2, and the character at 1 must be the dot.
    const int stampStart = fileName.size() - StampedSuffixLength + 1;
    if (stampStart >= 1 && fileName.at(stampStart - 1) == QLatin1Char('.')
        && fileName.endsWith(QLatin1String(kExtension), Qt::CaseInsensitive)) {
        const QDateTime stamp =
            QDateTime::fromString(fileName.mid(stampStart, 17), QLatin1String(kStampFormat));
        if (stamp.isValid())
            return stamp;
    }
    // Invalid birth time falls back to the modification time.
    const QDateTime birth = historyFile.birthTime();
    return birth.isValid() ? birth : historyFile.lastModified();
}
