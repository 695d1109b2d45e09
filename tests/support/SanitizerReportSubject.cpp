// Careless tests, for tst_SanitizerReports to run (not registered with CTest): each waits for what
// it waits for and looks at nothing else, neither how a program ended nor what it printed. The
// program or the tool that TQ_SANITIZER_REPORT_IN names (none when empty) has its sanitizer report
// a fault made on purpose (SanitizerReportMaker.cpp).
#include "ProgramRunner.h"
#include "RarTestArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

const QString kInner = QStringLiteral("inner.bin");

QString reportIn()
{
    return qEnvironmentVariable("TQ_SANITIZER_REPORT_IN");
}

// A folder holding one archive of the file kInner.
bool writeArchiveIn(const QString &folder)
{
    const QByteArray bytes = RarTestArchive(RarTestArchive::Format::Rar5).file(kInner.toUtf8(), QByteArray(4096, 'x')).bytes();
    QFile archive(folder + QStringLiteral("/set.rar"));
    return QDir().mkpath(folder) && archive.open(QIODevice::WriteOnly) && archive.write(bytes) == bytes.size();
}

} // namespace

class SanitizerReportSubject : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void programKilledAfterAnExtraction();
    void extractionByTheTest();

private:
    std::unique_ptr<QTemporaryDir> work;
};

void SanitizerReportSubject::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    QVERIFY(writeArchiveIn(work->filePath(QStringLiteral("source"))));
    QVERIFY(QDir().mkpath(work->filePath(QStringLiteral("destination"))));
}

// The whole program extracts an archive with the bundled unrar (from its manual repair window),
// and is killed once the archive's file is there.
void SanitizerReportSubject::programKilledAfterAnExtraction()
{
    ProgramRunner program(work->filePath(QStringLiteral("home")));
    QVERIFY(program.configure({ProgramRunner::newsServer(1)}));
    const QString destination = work->filePath(QStringLiteral("destination"));
    program.makeSanitizerReportIn(reportIn());
    program.startManualJob(QStringLiteral("unrar"), work->filePath(QStringLiteral("source")), destination);
    QVERIFY(program.start());
    QVERIFY(program.waitFor([&] { return QFileInfo::exists(destination + QLatin1Char('/') + kInner); }));
    program.stop(SIGKILL);
}

// The test runs the bundled unrar itself, its output thrown away, and waits for its end.
void SanitizerReportSubject::extractionByTheTest()
{
    QProcess unrar;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TQ_SANITIZERREPORTMAKER_LIBRARY));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    unrar.setProcessEnvironment(environment);
    unrar.setStandardOutputFile(QProcess::nullDevice());
    unrar.setStandardErrorFile(QProcess::nullDevice());
    unrar.start(QDir(qEnvironmentVariable("TQ_BIN_DIR")).filePath(QStringLiteral("unrar")),
                {QStringLiteral("x"), QStringLiteral("-p-"), QStringLiteral("-y"),
                 work->filePath(QStringLiteral("source/set.rar")), work->filePath(QStringLiteral("destination"))});
    QVERIFY(unrar.waitForFinished(-1));
}

QTEST_GUILESS_MAIN(SanitizerReportSubject)
#include "SanitizerReportSubject.moc"
