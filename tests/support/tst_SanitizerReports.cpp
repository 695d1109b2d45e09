// In a sanitizer build, a report of the sanitizer in any program a test runs fails that test, also
// when the test looks neither at how the program ended nor at what it printed: the careless tests
// of tq_sanitizer_report_subject are run here as CTest runs a test (TQ_TEST_LAUNCHER),
// with a fault made on purpose in the program, in the bundled unrar it runs, in the bundled unrar
// the test runs itself, or nowhere.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class tst_SanitizerReports : public QObject
{
    Q_OBJECT

private slots:
    void reportFailsTheTest_data();
    void reportFailsTheTest();
};

void tst_SanitizerReports::reportFailsTheTest_data()
{
    QTest::addColumn<QString>("function");
    // The executable whose sanitizer reports, empty for none.
    QTest::addColumn<QString>("reportIn");
    // Whether the test function itself fails (ProgramRunner sees the report), beside the test.
    QTest::addColumn<bool>("functionFails");

    const QString program = QStringLiteral("programKilledAfterAnExtraction");
    const QString byTheTest = QStringLiteral("extractionByTheTest");
    QTest::newRow("program killed, nothing reported") << program << QString() << false;
    QTest::newRow("program killed, its unrar reported") << program << QStringLiteral("unrar") << true;
    QTest::newRow("program killed, it reported") << program << QStringLiteral("tessaquill") << true;
    QTest::newRow("unrar of the test, nothing reported") << byTheTest << QString() << false;
    QTest::newRow("unrar of the test, it reported") << byTheTest << QStringLiteral("unrar") << false;
}

void tst_SanitizerReports::reportFailsTheTest()
{
    QFETCH(QString, function);
    QFETCH(QString, reportIn);
    QFETCH(bool, functionFails);
    QProcess subject;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TQ_SANITIZER_REPORT_IN"), reportIn);
    subject.setProcessEnvironment(environment);
    subject.setProcessChannelMode(QProcess::MergedChannels);
    // As CTest runs a test: through the launcher of the tests, if any.
    QStringList command{QDir(qEnvironmentVariable("TQ_BIN_DIR")).filePath(QStringLiteral("tq_sanitizer_report_subject")),
                        function};
    const QString launcher = QStringLiteral(TQ_TEST_LAUNCHER);
    if (!launcher.isEmpty())
        command.prepend(launcher);
    subject.start(command.takeFirst(), command);
    QVERIFY(subject.waitForFinished(-1));
    const QString output = QString::fromUtf8(subject.readAll());
    const bool reported = !reportIn.isEmpty();

    QVERIFY2(subject.exitStatus() == QProcess::NormalExit && (subject.exitCode() != 0) == reported, qPrintable(output));
    const QString verdict = QStringLiteral("SanitizerReportSubject::%1()").arg(function);
    QVERIFY2(output.contains((functionFails ? QStringLiteral("FAIL!  : ") : QStringLiteral("PASS   : ")) + verdict),
             qPrintable(output));
    // The report file of a process is "report.<executable>.<process id>".
    const QString reportFile = QStringLiteral("[^\\n]* report\\.%1\\.").arg(reportIn);
    const QRegularExpression functionFailed(QRegularExpression::escape(QStringLiteral("FAIL!  : ") + verdict)
                                            + QStringLiteral(" A sanitizer reported in") + reportFile);
    QVERIFY2(output.contains(functionFailed) == functionFails, qPrintable(output));
    const QRegularExpression testFailed(QStringLiteral("The test fails: a sanitizer reported in") + reportFile);
    QVERIFY2(output.contains(testFailed) == reported, qPrintable(output));
}

QTEST_GUILESS_MAIN(tst_SanitizerReports)
#include "tst_SanitizerReports.moc"
