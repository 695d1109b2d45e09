#ifndef NEWSPOSTINGFIXTURE_H
#define NEWSPOSTINGFIXTURE_H

#include "../engine/SegmentBodyWriter.h"
#include "config/AppConfiguration.h"
#include "model/NntpServer.h"
#include "QsLog/Logger.h"

#include "NntpTestServer.h"
#include "WindowTestFixture.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// What the window tests that download from the test news server share: files posted to the
// server in yEnc parts with their NZB, their PAR2 files made by par2, and the checks of what
// reached the disk.
namespace NewsPostingFixture {

struct Posted
{
    QString name;
    QByteArray data;
};

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes that differ from one block of 4 KiB to the next, so that a misplaced block shows.
inline QByteArray blockData(qint64 size, quint32 seed)
{
    QByteArray data(int(size), '\0');
    for (int i = 0; i < data.size(); i += 4096) {
        const QByteArray mark = QByteArray::number(seed) + ':' + QByteArray::number(i);
        data.replace(i, qMin(mark.size(), data.size() - i), mark.left(data.size() - i));
    }
    return data;
}

// The eight volumes of a stored RAR 5 set (from the test data), named "<name>.part0N.rar".
inline QList<Posted> rar5Volumes(const QString &name)
{
    QList<Posted> volumes;
    for (int n = 1; n <= 8; ++n) {
        volumes.append({QStringLiteral("%1.part0%2.rar").arg(name).arg(n),
                        readFile(QStringLiteral(TQ_TEST_DATA "/rar/libarchive/test_read_format_rar5_multiarchive.part0%1.rar")
                                     .arg(n))});
    }
    return volumes;
}

// `whole` cut into `count` pieces "<name>.001", "<name>.002", ... of equal size (the last one
// shorter), as a split file is posted.
inline QList<Posted> splitSet(const QString &name, const QByteArray &whole, int count)
{
    QList<Posted> pieces;
    const int pieceSize = (whole.size() + count - 1) / count;
    for (int n = 0; n < count; ++n)
        pieces.append({QStringLiteral("%1.%2").arg(name).arg(n + 1, 3, 10, QLatin1Char('0')), whole.mid(n * pieceSize, pieceSize)});
    return pieces;
}

inline QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

inline QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The entries below `folder` that `filters` lets through, as paths relative to it, sorted.
inline QStringList pathsBelow(const QString &folder, QDir::Filters filters)
{
    QStringList paths;
    QDirIterator it(folder, filters, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(QDir(folder).relativeFilePath(it.next()));
    paths.sort();
    return paths;
}

// Every file below `folder`, hidden ones included.
inline QStringList filesBelow(const QString &folder)
{
    return pathsBelow(folder, QDir::Files | QDir::Hidden | QDir::System);
}

// Every folder below `folder`, hidden ones included.
inline QStringList foldersBelow(const QString &folder)
{
    return pathsBelow(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Before each window that downloads: the configuration counts as read, PAR2 files are not
// kept, and the program logs (INFO and up) into a new file of its Logs folder. False when the
// log file cannot be made.
inline bool logIntoFiles()
{
    AppConfiguration *config = AppConfiguration::getInstance();
    config->loaded = true;
    config->autoKeepPar2Files = false;
    if (config->fileDestination) {
        QsLogging::Logger::getInstance()->detachDestination(config->fileDestination);
        delete config->fileDestination;
        config->fileDestination = nullptr;
    }
    config->logLevel = 2;
    return config->initLogs();
}

// What the program wrote into its log files.
inline QString logText()
{
    QString text;
    const QDir logs(AppConfiguration::getLogsFolder());
    for (const QString &name : logs.entryList(QDir::Files))
        text += QString::fromUtf8(readFile(logs.filePath(name)));
    return text;
}

// The PAR2 files that `par2 create` makes for `files` with these options (the PAR2 file's name
// last); empty when par2 fails.
inline QList<Posted> par2Files(const QList<Posted> &files, const QStringList &options)
{
    QTemporaryDir made;
    QList<Posted> created;
    if (!made.isValid())
        return created;
    QStringList arguments = QStringList{QStringLiteral("create"), QStringLiteral("-q")} + options;
    for (const Posted &file : files) {
        if (!WindowTestFixture::writeFile(made.filePath(file.name), file.data))
            return created;
        arguments << file.name;
    }
    QProcess par2;
    par2.setWorkingDirectory(made.path());
    par2.start(QStringLiteral("par2"), arguments);
    if (!par2.waitForFinished(60000) || par2.exitStatus() != QProcess::NormalExit || par2.exitCode() != 0)
        return created;
    for (const QString &name : entries(made.path())) {
        if (name.endsWith(QLatin1String(".par2")))
            created.append({name, readFile(made.filePath(name))});
    }
    return created;
}

// The files followed by their PAR2 files (index and one recovery volume, blocks of `blockSize`
// bytes, `recoveryBlocks` of them); empty when par2 fails.
inline QList<Posted> withPar2Files(const QList<Posted> &files, const QString &setName, int blockSize, int recoveryBlocks)
{
    const QList<Posted> par2 = par2Files(files, {QStringLiteral("-s%1").arg(blockSize), QStringLiteral("-c%1").arg(recoveryBlocks),
                                                 QStringLiteral("-n1"), setName + QStringLiteral(".par2")});
    return par2.isEmpty() ? QList<Posted>() : files + par2;
}

// Each posted file goes to the server in yEnc parts of `partSize` bytes, under message ids
// "<tag>.<file>.<part>@test"; the NZB file "<tag>.nzb" is written into `folder`. Its path, empty
// when it could not be written.
inline QString post(NntpTestServer &news, const QString &folder, const QString &tag, const QList<Posted> &files,
                    int partSize, NntpTestArticle::Fault fault = NntpTestArticle::Fault::None)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<nzb xmlns=\"http://www.newzbin.com/DTD/2003/nzb\">\n";
    for (int f = 0; f < files.size(); ++f) {
        const Posted &file = files.at(f);
        const int parts = qMax(1, (file.data.size() + partSize - 1) / partSize);
        xml += "<file poster=\"p@x\" date=\"1300000000\" subject=\"&quot;" + file.name.toHtmlEscaped().toUtf8()
               + "&quot; yEnc (1/" + QByteArray::number(parts) + ")\">\n<groups><group>alt.binaries.test</group></groups>\n<segments>\n";
        for (int p = 0; p < parts; ++p) {
            SegmentBodyWriter::YencPart part;
            part.number = p + 1;
            part.total = parts;
            part.begin = qint64(p) * partSize + 1;
            part.end = qMin<qint64>(qint64(p + 1) * partSize, file.data.size());
            const QByteArray body = SegmentBodyWriter::yencMultiPart(file.name, file.data, part);
            const QString id = QStringLiteral("%1.%2.%3@test").arg(tag).arg(f).arg(p + 1);
            news.addArticle(id, body, -1, fault);
            xml += "<segment bytes=\"" + QByteArray::number(body.size()) + "\" number=\"" + QByteArray::number(p + 1)
                   + "\">" + id.toUtf8() + "</segment>\n";
        }
        xml += "</segments>\n</file>\n";
    }
    const QString path = folder + QLatin1Char('/') + tag + QStringLiteral(".nzb");
    return WindowTestFixture::writeFile(path, xml + "</nzb>\n") ? path : QString();
}

// A started server of two connections on 127.0.0.1, without a login.
inline NntpServer *startedServer(qint32 id, const QString &nickname, quint16 port)
{
    auto *server = new NntpServer;
    server->iId = id;
    server->strHost = QStringLiteral("127.0.0.1");
    server->iPort = port;
    server->strNickname = nickname;
    server->iConnectionCount = 2;
    server->bStarted = true;
    return server;
}

} // namespace NewsPostingFixture

#endif // NEWSPOSTINGFIXTURE_H
