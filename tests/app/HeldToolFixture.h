#ifndef HELDTOOLFIXTURE_H
#define HELDTOOLFIXTURE_H

#include "ExfatFileSystem.h"
#include "NewsPostingFixture.h"
#include "NntpTestServer.h"
#include "ProgramRunner.h"
#include "StandInProgram.h"
#include "SteppedProcess.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// What the tests share that stop the whole program at a moment of its own: a tool the program
// runs (par2, unrar) placed beside it as a script that stops itself (SIGSTOP) while a hold file
// of the test's exists, so that the program waits right there, however loaded the machine is.
namespace HeldToolFixture {

using NewsPostingFixture::filesBelow;

// The unrar built with the program, which a placed tool becomes.
inline QString bundledUnrar()
{
    return QDir(qEnvironmentVariable("TQ_BIN_DIR")).filePath(QStringLiteral("unrar"));
}

// The script of the tool `name`: while `holdFile` exists and the first argument is `command`, it
// stops itself before it becomes `real`. Its path; empty when it could not be written.
inline QString placeHoldingTool(const QString &programFolder, const QString &name, const QString &holdFile,
                                const QString &command, const QString &real)
{
    const QByteArray hold = "'" + QFile::encodeName(holdFile) + "'";
    const QByteArray condition = "[ \"$1\" = '" + command.toUtf8() + "' ] && [ -e " + hold + " ]";
    const QByteArray script = "if " + condition + "; then kill -STOP $$; fi\nexec '" + QFile::encodeName(real) + "' \"$@\"";
    return StandInProgram::write(programFolder, name, script);
}

// The script of the tool `name`: while `holdFile` exists and the first argument is `command` and
// the last argument names a file whose name is a line of the hold file, it freezes the program
// that runs it (SIGSTOP), then itself, before it becomes `real`. The whole program stands still
// from the moment the tool starts: no time limit of the program on the tool can run out. Only
// the shell's own commands run before the freeze. Its path; empty when it could not be written.
inline QString placeFreezingTool(const QString &programFolder, const QString &name, const QString &holdFile,
                                 const QString &command, const QString &real)
{
    const QByteArray hold = "'" + QFile::encodeName(holdFile) + "'";
    const QByteArray script = "if [ \"$1\" = '" + command.toUtf8() + "' ] && [ -e " + hold + " ]; then\n"
                              "  eval \"last=\\${$#}\"\n"
                              "  while IFS= read -r listed; do\n"
                              "    if [ \"$listed\" = \"${last##*/}\" ]; then kill -STOP \"$PPID\"; kill -STOP $$; fi\n"
                              "  done < " + hold + "\n"
                              "fi\n"
                              "exec '" + QFile::encodeName(real) + "' \"$@\"";
    return StandInProgram::write(programFolder, name, script);
}

// The script of the tool `name`: it runs `real` to its end; then, while `holdFile` exists and the
// first argument was `command`, it freezes the program that runs it (SIGSTOP), then itself, before
// it ends with `real`'s exit code. The program is caught the moment the tool has done its work,
// before it can know the tool has ended. Its path; empty when it could not be written.
inline QString placeToolFreezingAfter(const QString &programFolder, const QString &name, const QString &holdFile,
                                      const QString &command, const QString &real)
{
    const QByteArray hold = "'" + QFile::encodeName(holdFile) + "'";
    const QByteArray script = "'" + QFile::encodeName(real) + "' \"$@\"\n"
                              "status=$?\n"
                              "if [ \"$1\" = '" + command.toUtf8() + "' ] && [ -e " + hold + " ]; then\n"
                              "  kill -STOP \"$PPID\"; kill -STOP $$\n"
                              "fi\n"
                              "exit $status";
    return StandInProgram::write(programFolder, name, script);
}

// The one process of the tool `name` that the program runs, once it has stopped itself; 0 when
// none came.
inline qint64 heldTool(ProgramRunner &program, const QString &name)
{
    qint64 pid = 0;
    const bool held = program.waitFor([&] {
        const QList<qint64> tools = SteppedProcess::children(program.processId(), name);
        pid = 0;
        for (const qint64 tool : tools) {
            if (SteppedProcess::state(tool) == 'T')
                pid = tool;
        }
        return pid != 0;
    });
    return held ? pid : 0;
}

// The last argument a process was started with.
inline QString lastArgument(qint64 pid)
{
    const QList<QByteArray> arguments = NewsPostingFixture::readFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0');
    // The command line ends with a NUL: the piece after it is empty.
    return arguments.size() >= 2 ? QFile::decodeName(arguments.at(arguments.size() - 2)) : QString();
}

// The tool `tool` (placed by placeFreezingTool) that stopped itself, and the program, on the file
// `name`; 0 when none came.
inline qint64 heldToolOn(ProgramRunner &program, const QString &tool, const QString &name)
{
    qint64 pid = 0;
    const bool held = program.waitFor([&] {
        for (const qint64 child : SteppedProcess::children(program.processId(), tool)) {
            if (SteppedProcess::state(child) == 'T' && QFileInfo(lastArgument(child)).fileName() == name) {
                pid = child;
                return true;
            }
        }
        return false;
    });
    return held ? pid : 0;
}

// Starts `program` on `nzb`, frozen once it has written `bytes` into files whose paths begin with
// `pathPrefix`. The post's article `lastArticle` is held back on `news` until the program has
// logged the NZB `nzbName` as added: what it decodes is written only once the NZB's first record
// is on disk, since a stop before that would lose the addition itself (on a busy machine the
// background writer can lag behind the download). Fails the test when a step does not come.
inline void startFrozenWhileDecoding(ProgramRunner &program, NntpTestServer &news, const QString &nzb,
                                     const QString &nzbName, const QString &lastArticle, const QString &pathPrefix,
                                     qint64 bytes, int timeoutMs = 120000)
{
    const QString added = QStringLiteral("NZB %1 added to download list").arg(nzbName);
    news.holdBody(lastArticle);
    program.stopAtWrite(pathPrefix, bytes);
    QVERIFY(program.start({nzb}));
    QVERIFY2(program.waitFor([&] { return program.logText().contains(added); }, timeoutMs),
             qPrintable(program.logText().right(3000)));
    news.releaseBody(lastArticle);
    QVERIFY(program.waitUntilFrozen(timeoutMs));
}

// Waits until the program has ended the NZB, and says how.
inline QString waitForTheEnd(ProgramRunner &program, const QString &nzbName)
{
    const QString success = QStringLiteral("NZB %1 has been successfully downloaded").arg(nzbName);
    const QString failure = QStringLiteral("NZB %1 has been downloaded with error(s)").arg(nzbName);
    program.waitFor([&] {
        const QString log = program.logText();
        return log.contains(success) || log.contains(failure);
    });
    const QString log = program.logText();
    return log.contains(success) ? success : log.contains(failure) ? failure : QStringLiteral("no end");
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace HeldToolFixture

// What the tests that hold a tool share: a work folder, the test news server, the program placed
// in a folder of its own (where the tools are the test's), and the hold file (there at first).
class HeldToolTest : public QObject
{
protected:
    void setUpWorkplace()
    {
        work = std::make_unique<QTemporaryDir>();
        QVERIFY(work->isValid());
        news = std::make_unique<NntpTestServer>();
        QVERIFY2(news->start(), qPrintable(news->errorString()));
        news->addGroup(QStringLiteral("alt.binaries.test"));
        program = std::make_unique<ProgramRunner>(work->filePath(QStringLiteral("home")));
        QVERIFY(QDir().mkpath(program->home()));
        programFolder = work->filePath(QStringLiteral("program"));
        QVERIFY(ProgramRunner::placeProgramIn(programFolder));
        program->setProgramFolder(programFolder);
        holdFile = work->filePath(QStringLiteral("hold"));
        QVERIFY(HeldToolFixture::writeAll(holdFile, "hold"));
    }

    void clearWorkplace()
    {
        QFile::remove(holdFile); // a tool still held goes on, and ends with the program
        program.reset();
        exfat.reset();
        news.reset();
        work.reset();
    }

    // The rows of a test run on the machine's disk and on an exFAT disk.
    static void addDiskColumn()
    {
        QTest::addColumn<QString>("disk");
        QTest::newRow("disk") << QStringLiteral("disk");
        QTest::newRow("exFAT") << QStringLiteral("exFAT");
    }

    // The folder the downloads go to on the row's `disk`: on "exFAT" a disk mounted for the test
    // (false where none can be mounted here), else the program's own (empty).
    bool downloadsOn(const QString &disk, QString &downloads)
    {
        downloads.clear();
        if (disk != QLatin1String("exFAT"))
            return true;
        downloads = work->filePath(QStringLiteral("disk"));
        exfat = std::make_unique<ExfatFileSystem>(work->filePath(QStringLiteral("exfat.img")), downloads);
        return exfat->isValid();
    }

    std::unique_ptr<ExfatFileSystem> exfat;
    std::unique_ptr<QTemporaryDir> work;
    std::unique_ptr<NntpTestServer> news;
    std::unique_ptr<ProgramRunner> program;
    QString programFolder;
    QString holdFile;
    QString destinationRoot;
};

// The set-up `call`, which sets `skipped` where the row's disk cannot be had here (downloadsOn),
// into `result`; the test is skipped then.
#define SET_UP_ON_DISK(result, call)                                                                            \
    bool skipped = false;                                                                                      \
    const auto result = call;                                                                                  \
    if (skipped)                                                                                               \
        QSKIP("no exFAT file system can be mounted here (root, exfat-fuse, exfatprogs and a loop device)")

#endif // HELDTOOLFIXTURE_H
