#include "postprocess/InputView.h"

#include "config/FileNameLimit.h"
#include "platform/writeaside/WriteAside.h"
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

} // namespace

InputView::InputView(const QString &folder, const QString &jobKey, const QMap<QString, QString> &written)
    : m_folder(folder)
    , m_jobKey(jobKey)
    , m_written(written)
{
}

QString InputView::viewKey(const QString &jobKey)
{
    return jobKey + QStringLiteral("\n inputs");
}

bool InputView::isJobFile(const QString &path, const QString &jobKey, const QMap<QString, QString> &written)
{
    return written.contains(QFileInfo(path).fileName()) || WriteAside::isMarkedWrittenByJob(path, jobKey);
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
    const QFileInfoList entries =
        QDir(m_folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        if ((entry.isDir() && !entry.isSymLink()) || m_written.contains(entry.fileName()))
            continue;
        if (!isJobFile(entry.filePath(), m_jobKey, m_written))
            m_others.append(entry.fileName());
        else if (entry.isFile() && !entry.isSymLink())
            m_markedUnnoted.append(entry.fileName());
    }
}

bool InputView::isNeeded()
{
    for (auto it = m_written.cbegin(); it != m_written.cend(); ++it) {
        if (it.key() != it.value())
            return true;
    }
    scan();
    return !m_others.isEmpty();
}

bool InputView::make()
{
    remove();
    m_layout.clear();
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
    scan();
    m_unnoted.clear();
    for (const QString &name : qAsConst(m_markedUnnoted)) {
        if (!m_layout.contains(name)) {
            m_layout.insert(name, name);
            m_unnoted.append(name);
        }
    }
    for (auto it = m_layout.cbegin(); it != m_layout.cend(); ++it) {
        struct stat st {};
        const QByteArray real = encoded(m_folder, it.value());
        if (!statPlainFile(real, st))
            continue; // gone: a step finds it missing, as in the folder
        if (::link(real.constData(), encoded(view, it.key()).constData()) != 0) {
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

void InputView::remove() const
{
    removeFrom(m_folder, m_jobKey);
}

// A step writes aside in the view as a job of its own (par2's note of the files there).
void InputView::removeFrom(const QString &folder, const QString &jobKey)
{
    const QString view = WriteAside::find(folder, viewKey(jobKey));
    if (!view.isEmpty())
        WriteAside::removeAll(view, view);
    WriteAside::removeAll(folder, viewKey(jobKey));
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
    // What a repair stopped midway had set aside, and this one took up or removed, is of no use.
    for (const QString &name : qAsConst(m_unnoted)) {
        struct stat st {};
        if (::lstat(encoded(m_view, name).constData(), &st) != 0 && errno == ENOENT)
            ::unlink(encoded(m_folder, name).constData());
    }
    const int maxBytes = FileNameLimit::maxBytes(m_folder);
    for (const QString &name : names) {
        const QByteArray inView = encoded(m_view, name);
        struct stat written {};
        if (!statPlainFile(inView, written))
            continue;
        const auto own = m_layout.constFind(name);
        if (own != m_layout.constEnd()) {
            struct stat real {};
            const QByteArray realPath = encoded(m_folder, *own);
            if (::lstat(realPath.constData(), &real) == 0 && real.st_dev == written.st_dev && real.st_ino == written.st_ino)
                continue; // the job's file as it was
            // The job's file, replaced by what the step made of it.
            if (::rename(inView.constData(), realPath.constData()) == 0)
                ::link(realPath.constData(), inView.constData());
            continue;
        }
        for (int number = 0; number < ThreadClean::kMaxDistinctNames; ++number) {
            const QString candidate = ThreadClean::distinctName(name, number, maxBytes);
            const QByteArray target = encoded(m_folder, candidate);
            const int error = WriteAside::renameNoReplace(inView.constData(), target.constData());
            if (error == EEXIST)
                continue;
            if (error == 0) {
                ::link(target.constData(), inView.constData());
                m_layout.insert(name, candidate);
                m_written.insert(candidate, name);
                placed.insert(candidate, name);
            }
            break;
        }
    }
    return placed;
}
