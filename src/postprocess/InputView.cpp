#include "postprocess/InputView.h"

#include "config/FileNameLimit.h"
#include "platform/writeaside/WriteAside.h"
#include "postprocess/JobFileLedger.h"
#include "postprocess/ThreadClean.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString &folder, const QString &name)
{
    return QFile::encodeName(folder + QLatin1Char('/') + name);
}

bool statPlainFile(const QByteArray &path, struct stat &st)
{
    return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isSameFile(const QByteArray &path, const QByteArray &other)
{
    struct stat st {};
    struct stat otherSt {};
    return statPlainFile(path, st) && statPlainFile(other, otherSt) && st.st_dev == otherSt.st_dev
           && st.st_ino == otherSt.st_ino;
}

// The inodes of the plain files `names` in `folder`.
QSet<quint64> inodesIn(const QString &folder, const QStringList &names)
{
    QSet<quint64> inodes;
    for (const QString &name : names) {
        struct stat st {};
        if (statPlainFile(encoded(folder, name), st))
            inodes.insert(quint64(st.st_ino));
    }
    return inodes;
}

} // namespace

InputView::InputView(const QString &folder, const QString &jobKey, const QMap<QString, QString> &written,
                     bool byNameWithoutLedger)
    : m_folder(folder)
    , m_jobKey(jobKey)
    , m_written(written)
    , m_byNameWithoutLedger(byNameWithoutLedger)
{
}

QString InputView::viewKey(const QString &jobKey)
{
    return jobKey + QStringLiteral("\n inputs");
}

bool InputView::isJobFile(const QString &path, const QString &jobKey, const QMap<QString, QString> &written)
{
    const JobFileLedger ledger(QFileInfo(path).path(), jobKey);
    if (ledger.exists())
        return ledger.isOwn(path);
    // An earlier version's job, which kept no ledger: its files by their names and marks. One that
    // knows no names (its ledger alone told its files) knows none.
    return !written.isEmpty()
           && (written.contains(QFileInfo(path).fileName()) || WriteAside::isMarkedWrittenByJob(path, jobKey));
}

// Everything but folders (the program's hidden ones among them): a link, a named pipe of the
// user's would be read by a step as well as a file. Read once, for the look and the view.
void InputView::scan()
{
    if (m_scanned)
        return;
    m_scanned = true;
    if (m_folder.isEmpty()) // an empty path would list the current folder
        return;
    // One look at each entry: the folder of a large NZB holds tens of thousands.
    const QList<JobFileLedger::Seen> seen = JobFileLedger::entriesOf(m_folder);
    JobFileLedger ledger(m_folder, m_jobKey);
    const QMap<QString, QString> byName = m_byNameWithoutLedger ? m_written : QMap<QString, QString>();
    ledger.adoptEarlierVersionFiles(byName);
    const bool byLedger = ledger.exists();
    const QVector<bool> own = byLedger ? ledger.ownAmong(seen) : QVector<bool>();
    for (int i = 0; i < seen.size(); ++i) {
        const JobFileLedger::Seen &entry = seen.at(i);
        if (entry.isFolder)
            continue;
        const bool isOwn = byLedger ? own.at(i) : isJobFile(m_folder + QLatin1Char('/') + entry.name, m_jobKey, byName);
        if (!isOwn)
            m_others.append(entry.name); // also at a name the job noted: not the file it wrote
        else if (!m_written.contains(entry.name) && entry.isPlainFile)
            m_markedUnnoted.append(entry.name);
    }
    if (!byLedger)
        return;
    for (const QString &name : qAsConst(m_markedUnnoted)) {
        const QString given = givenByLedger(ledger, m_folder + QLatin1Char('/') + name);
        if (!given.isEmpty())
            m_givenByLedger.insert(name, given);
    }
}

QString InputView::givenByLedger(const JobFileLedger &ledger, const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    JobFileLedger::Entry entry;
    if (!ledger.find(path, entry) || entry.given == name || !isPlainName(entry.given))
        return QString();
    return ThreadClean::nameBeforeNumber(name) == entry.given ? entry.given : QString();
}

bool InputView::isNeeded()
{
    for (auto it = m_written.cbegin(); it != m_written.cend(); ++it) {
        if (it.key() != it.value())
            return true;
    }
    scan();
    return !m_others.isEmpty() || !m_givenByLedger.isEmpty();
}

bool InputView::make()
{
    remove();
    m_layout.clear();
    scan();
    // The job's files as they stand: a name noted that something else took since is not one of
    // them, and a file of the job's that the ledger alone knows under the name it stands at (one
    // that came back from a view beside a file the user put at its name) is, under the name the
    // job gives it.
    const QSet<QString> others(m_others.cbegin(), m_others.cend());
    for (const QString &name : others)
        m_written.remove(name);
    for (auto it = m_givenByLedger.cbegin(); it != m_givenByLedger.cend(); ++it)
        m_written.insert(it.key(), it.value());
    const QString view = WriteAside::make(m_folder, viewKey(m_jobKey), m_written.values() + m_written.keys());
    if (view.isEmpty())
        return false;
    // A name given twice (two files of the job given one name) is taken by the first; the other
    // keeps the name it has, unless that is given too.
    QSet<QString> laidOut;
    for (auto it = m_written.cbegin(); it != m_written.cend(); ++it) {
        if (!m_layout.contains(it.value())) {
            m_layout.insert(it.value(), it.key());
            laidOut.insert(it.key());
        }
    }
    for (auto it = m_written.cbegin(); it != m_written.cend(); ++it) {
        if (!laidOut.contains(it.key()) && !m_layout.contains(it.key())) {
            m_layout.insert(it.key(), it.key());
            laidOut.insert(it.key());
        }
    }
    // What the job wrote that it did not note (par2's copy of a file it was repairing when the
    // program was stopped) keeps its name.
    m_unnoted.clear();
    for (const QString &name : qAsConst(m_markedUnnoted)) {
        if (!laidOut.contains(name) && !m_layout.contains(name)) {
            m_layout.insert(name, name);
            m_unnoted.append(name);
        }
    }
    m_inodes.clear();
    m_moved = false;
    for (auto it = m_layout.cbegin(); it != m_layout.cend(); ++it) {
        struct stat st {};
        const QByteArray real = encoded(m_folder, it.value());
        if (!statPlainFile(real, st) || others.contains(it.value()))
            continue; // gone (a step finds it missing, as in the folder), or not the job's file
        m_inodes.insert(quint64(st.st_ino), it.key());
        if (::link(real.constData(), encoded(view, it.key()).constData()) != 0) {
            if (linksRefused(errno) && m_inodes.size() == 1 && moveIn(view)) {
                m_moved = true;
                break;
            }
            const int error = errno;
            m_view = view;
            remove();
            m_view.clear();
            errno = error;
            return false;
        }
    }
    m_view = view;
    return true;
}

// A file system without hard links (FAT, exFAT).
bool InputView::linksRefused(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

// Where no link can be made, the job's files themselves go into the view for the steps' time,
// under the names the job gives them, and come back at remove(): the layout is noted first, so that
// a stop at any moment leaves what a later removal puts back. What stays in the folder meanwhile is
// what is not the job's, untouched.
bool InputView::moveIn(const QString &view)
{
    if (!writeMovedLayout(m_folder, m_jobKey, m_layout))
        return false;
    for (auto it = m_layout.cbegin(); it != m_layout.cend(); ++it) {
        struct stat st {};
        const QByteArray real = encoded(m_folder, it.value());
        if (!statPlainFile(real, st) || m_others.contains(it.value()))
            continue;
        m_inodes.insert(quint64(st.st_ino), it.key());
        if (WriteAside::renameNoReplace(real.constData(), encoded(view, it.key()).constData()) != 0)
            return false;
    }
    return true;
}

bool InputView::standsAside(const QString &folder, const QString &jobKey)
{
    return !WriteAside::find(folder, movedKey(jobKey)).isEmpty();
}

QString InputView::movedKey(const QString &jobKey)
{
    return jobKey + QStringLiteral("\n moved");
}

// The note of a view the job's files were moved into: a line for each, its name in the view and the
// name it comes back to in the folder.
bool InputView::writeMovedLayout(const QString &folder, const QString &jobKey, const QMap<QString, QString> &layout)
{
    const QString noteFolder = WriteAside::make(folder, movedKey(jobKey));
    if (noteFolder.isEmpty())
        return false;
    QByteArray text;
    for (auto it = layout.cbegin(); it != layout.cend(); ++it)
        text += QFile::encodeName(it.key()).toPercentEncoding() + '\t' + QFile::encodeName(it.value()).toPercentEncoding() + '\n';
    const QString partial = WriteAside::partialIn(noteFolder, QStringLiteral("layout"));
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() || !file.flush())
        return false;
    file.close();
    return ::rename(QFile::encodeName(partial).constData(),
                    QFile::encodeName(noteFolder + QStringLiteral("/layout")).constData())
           == 0;
}

QMap<QString, QString> InputView::readMovedLayout(const QString &folder, const QString &jobKey)
{
    QMap<QString, QString> layout;
    const QString noteFolder = WriteAside::find(folder, movedKey(jobKey));
    QFile file(noteFolder + QStringLiteral("/layout"));
    if (noteFolder.isEmpty() || !file.open(QIODevice::ReadOnly))
        return layout;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 2)
            continue;
        const QString inView = QFile::decodeName(QByteArray::fromPercentEncoding(fields.at(0)));
        const QString inFolder = QFile::decodeName(QByteArray::fromPercentEncoding(fields.at(1)));
        if (isPlainName(inView) && isPlainName(inFolder))
            layout.insert(inView, inFolder);
    }
    return layout;
}

bool InputView::isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/'));
}

InputView::MovedBack InputView::remove() const
{
    return removeFrom(m_folder, m_jobKey);
}

// A step writes aside in the view as a job of its own (par2's note of the files there). Where the
// job's files were moved into the view, they come back first, each to its name in the folder, or the
// next free one where something took it meanwhile; the job's files a step renamed there come back
// under their new names. What else a step left there goes with the view; a file of the job's that
// could not come back keeps it, and its note, for the next removal.
InputView::MovedBack InputView::removeFrom(const QString &folder, const QString &jobKey)
{
    MovedBack back;
    const QString view = WriteAside::find(folder, viewKey(jobKey));
    if (!view.isEmpty()) {
        back = moveBack(folder, jobKey, view);
        WriteAside::removeAll(view, view);
        if (!back.stranded.isEmpty())
            return back;
    }
    WriteAside::removeAll(folder, viewKey(jobKey));
    WriteAside::removeAll(folder, movedKey(jobKey));
    return back;
}

void InputView::followRenames(QMap<QString, QString> &written, const MovedBack &back)
{
    for (auto it = back.renamed.cbegin(); it != back.renamed.cend(); ++it) {
        written.remove(it.key());
        written.insert(it.value(), back.given.value(it.value(), it.key()));
    }
}

// The job's files stand in the view alone where its note of them is there (no link could be made):
// each comes back to the name its layout gives it in the folder, else (a note that cannot be read,
// a file a step renamed) to the name the ledger knows it by there.
InputView::MovedBack InputView::moveBack(const QString &folder, const QString &jobKey, const QString &view)
{
    MovedBack back;
    back.view = view;
    back.moved = standsAside(folder, jobKey);
    if (!back.moved)
        return back; // a view of links: every file of the job's is in the folder too
    const QMap<QString, QString> layout = readMovedLayout(folder, jobKey);
    JobFileLedger ledger(folder, jobKey);
    const int maxBytes = FileNameLimit::maxBytes(folder);
    const QFileInfoList files = QDir(view).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        // The view's mark is an empty file, which the ledger takes for any empty file of the job's
        // of the same time where inodes are made up (exFAT keeps whole seconds): moved out, it
        // would leave a folder no removal takes.
        if (WriteAside::isMark(file.fileName(), viewKey(jobKey)))
            continue;
        // The ledger is read for a file the layout does not name, or one that comes back under
        // another name: a view of thousands of files on a disk without inodes of its own reads
        // each file to know it.
        const auto laidOut = layout.constFind(file.fileName());
        JobFileLedger::Entry entry;
        const bool own = laidOut == layout.constEnd() && ledger.find(file.filePath(), entry);
        if (laidOut == layout.constEnd() && !own)
            continue; // what a step wrote that the job never took up
        // Without the note, the name the ledger knows it by in the folder.
        const QString name = laidOut != layout.constEnd()          ? *laidOut
                             : layout.isEmpty() && isPlainName(entry.name) ? entry.name
                                                                          : file.fileName();
        QString took;
        int error = EEXIST;
        for (int number = 0; number < ThreadClean::kMaxDistinctNames && error == EEXIST; ++number) {
            const QString candidate = ThreadClean::distinctName(name, number, maxBytes);
            error = WriteAside::renameNoReplace(QFile::encodeName(file.filePath()).constData(),
                                                encoded(folder, candidate).constData());
            if (error == 0)
                took = candidate;
        }
        if (took.isEmpty() && error != ENOENT) {
            back.stranded.append(file.filePath());
            back.error = error;
        }
        if (took.isEmpty() || took == name)
            continue;
        const QString path = folder + QLatin1Char('/') + took;
        const bool noted = own || ledger.find(path, entry);
        const QString given = noted ? entry.given : file.fileName();
        back.renamed.insert(name, took);
        back.given.insert(took, given);
        if (noted)
            ledger.note(path, took, given, entry.owner, entry.gaps);
    }
    return back;
}

QString InputView::realPath(const QString &path) const
{
    if (!isMade())
        return path;
    const QFileInfo info(path);
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(m_view) || !m_layout.contains(info.fileName()))
        return path;
    return m_folder + QLatin1Char('/') + m_layout.value(info.fileName());
}

QStringList InputView::realPaths(const QStringList &paths) const
{
    QStringList real;
    real.reserve(paths.size());
    for (const QString &path : paths)
        real.append(realPath(path));
    return real;
}

// Where a name in the view begins another named there, the longer is taken; a name the view does
// not hold (a file missing) keeps its name in the folder.
QString InputView::realText(const QString &text) const
{
    if (!isMade() || !text.contains(m_view))
        return text;
    const QString prefix = m_view + QLatin1Char('/');
    QString real;
    int from = 0;
    for (int at = text.indexOf(prefix); at >= 0; at = text.indexOf(prefix, from)) {
        real += text.midRef(from, at - from) + m_folder + QLatin1Char('/');
        from = at + prefix.size();
        QString name;
        for (auto it = m_layout.cbegin(); it != m_layout.cend(); ++it) {
            if (it.key().size() > name.size() && text.midRef(from).startsWith(it.key()))
                name = it.key();
        }
        real += m_layout.value(name);
        from += name.size();
    }
    real += text.midRef(from);
    return real.replace(m_view, m_folder);
}

QMap<QString, QString> InputView::placeWhatStepsWrote(const QStringList &names)
{
    QMap<QString, QString> placed;
    if (!isMade())
        return placed;
    JobFileLedger ledger(m_folder, m_jobKey);
    // What a repair stopped midway had set aside, and this one took up or removed, is of no use; a
    // file the step gave another name in the view (par2 names a restored file as its set does) is
    // still the job's, and is placed below under that name.
    const QStringList leftovers = m_moved ? QStringList() : m_unnoted;
    const QSet<quint64> stillInView = leftovers.isEmpty() ? QSet<quint64>() : inodesIn(m_view, names);
    for (const QString &name : leftovers) {
        struct stat st {};
        const QString real = m_folder + QLatin1Char('/') + name;
        if (::lstat(encoded(m_view, name).constData(), &st) != 0 && errno == ENOENT && ledger.isOwn(real)
            && !(statPlainFile(QFile::encodeName(real), st) && stillInView.contains(quint64(st.st_ino))))
            ::unlink(QFile::encodeName(real).constData());
    }
    for (const QString &name : names) {
        const QByteArray inView = encoded(m_view, name);
        struct stat written {};
        if (!statPlainFile(inView, written))
            continue;
        const auto own = m_layout.constFind(name);
        if (own != m_layout.constEnd()) {
            replaceJobFile(ledger, name, *own, written);
            continue;
        }
        const QString renamedFrom = renamedByStep(name, written);
        const QString candidate =
            m_moved ? reserveInFolder(ledger, name, renamedFrom) : placeInFolder(ledger, name, renamedFrom);
        if (candidate.isEmpty())
            continue;
        if (!m_moved)
            ::link(encoded(m_folder, candidate).constData(), inView.constData());
        m_layout.insert(name, candidate);
        m_written.insert(candidate, name);
        placed.insert(candidate, name);
    }
    if (m_moved)
        writeMovedLayout(m_folder, m_jobKey, m_layout);
    return placed;
}

// Where the job's files were moved into the view, what a step wrote there stays there with them
// until remove(): it is given the name it takes in the folder then, one no file there has nor any
// other of the job's takes. A file the step renamed gives up its old name.
QString InputView::reserveInFolder(JobFileLedger &ledger, const QString &name, const QString &renamedFrom)
{
    if (!renamedFrom.isEmpty()) {
        m_written.remove(m_layout.value(renamedFrom));
        m_layout.remove(renamedFrom);
    }
    QSet<QString> taken;
    for (const QString &inFolder : qAsConst(m_layout))
        taken.insert(inFolder);
    const int maxBytes = FileNameLimit::maxBytes(m_folder);
    for (int number = 0; number < ThreadClean::kMaxDistinctNames; ++number) {
        const QString candidate = ThreadClean::distinctName(name, number, maxBytes);
        struct stat st {};
        if (taken.contains(candidate) || ::lstat(encoded(m_folder, candidate).constData(), &st) == 0)
            continue;
        return ledger.note(m_view + QLatin1Char('/') + name, candidate, name, QString(), 0) ? candidate : QString();
    }
    return QString();
}

// The job's file at `real` in the folder, replaced by what the step made of it (a repair).
void InputView::replaceJobFile(JobFileLedger &ledger, const QString &name, const QString &real,
                               const struct stat &written)
{
    struct stat st {};
    const QString realPath = m_folder + QLatin1Char('/') + real;
    const QByteArray realEncoded = QFile::encodeName(realPath);
    if (::lstat(realEncoded.constData(), &st) == 0 && st.st_dev == written.st_dev && st.st_ino == written.st_ino)
        return; // the job's file as it was
    JobFileLedger::Entry earlier;
    const QString owner = ledger.find(realPath, earlier) ? earlier.owner : QString();
    const QByteArray inView = encoded(m_view, name);
    if (m_moved) {
        // It comes back at remove(), as the job's file; one the step left as it was keeps its note.
        JobFileLedger::Entry noted;
        if (!ledger.find(QFile::decodeName(inView), noted) || noted.name != real)
            ledger.note(QFile::decodeName(inView), real, m_written.value(real, name), owner);
        return;
    }
    if (ledger.note(QFile::decodeName(inView), real, m_written.value(real, name), owner)
        && ::rename(inView.constData(), realEncoded.constData()) == 0)
        ::link(realEncoded.constData(), inView.constData());
}

// The name in the view that the job's file now at `name` in it had when the view was made, when a
// step gave it this name (par2 gives a file posted under another name its own): empty otherwise.
QString InputView::renamedByStep(const QString &name, const struct stat &written) const
{
    const auto it = m_inodes.constFind(quint64(written.st_ino));
    if (it == m_inodes.constEnd() || *it == name)
        return QString();
    struct stat st {};
    if (::lstat(encoded(m_view, *it).constData(), &st) == 0 && st.st_ino == written.st_ino)
        return QString(); // a link of its own: the step wrote this one as a copy
    return *it;
}

// Places the file a step wrote at `name` in the view into the folder: under that name, else the
// next free "name (n).ext" (never over a file of the user's), noted in the ledger first. A file the
// step renamed (`renamedFrom`, its name in the view before) leaves its old name in the folder,
// unless that is the first of the names it may take. The name it took; empty when none could be
// taken.
QString InputView::placeInFolder(JobFileLedger &ledger, const QString &name, const QString &renamedFrom)
{
    const QByteArray inView = encoded(m_view, name);
    const QString oldName = renamedFrom.isEmpty() ? QString() : m_layout.value(renamedFrom);
    const int maxBytes = FileNameLimit::maxBytes(m_folder);
    for (int number = 0; number < ThreadClean::kMaxDistinctNames; ++number) {
        const QString candidate = ThreadClean::distinctName(name, number, maxBytes);
        const QByteArray target = encoded(m_folder, candidate);
        if (!ledger.note(QFile::decodeName(inView), candidate, name, QString(), 0))
            return QString();
        // The renamed file itself still stands at its old name: it keeps that place.
        const bool inPlace = candidate == oldName && isSameFile(target, inView);
        const int error = inPlace ? 0 : WriteAside::renameNoReplace(inView.constData(), target.constData());
        if (error == EEXIST)
            continue;
        if (error != 0)
            return QString();
        if (!oldName.isEmpty()) {
            if (oldName != candidate)
                ::unlink(encoded(m_folder, oldName).constData());
            m_layout.remove(renamedFrom);
            m_written.remove(oldName);
        }
        return candidate;
    }
    return QString();
}
