// The power tool against a stand-in login manager on a private session bus: it asks whether the
// action is allowed, asks for it only then, and says why when it cannot. Never the real login
// manager: the test runs under dbus-run-session without a system bus.
#include "PrivateSessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const char *const kService = "org.freedesktop.login1";
const char *const kPath = "/org/freedesktop/login1";

// What the stand-in was asked, and what it answers.
class FakePowerManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    // Returned by each Can method. action_data checks the tool's reaction: "challenge" still leads
    // to the action call, while "na" and "no" end after the query.
    QString strCanAnswer = QStringLiteral("yes");
    // When set, the action is still recorded, then refused with an AccessDenied error whose text
    // the tool must report (row "suspend refused", exit code 4).
    bool bRefuseCall = false;
    // Queries and actions in arrival order, actions with their interactive flag, for example
    // {"CanSuspend", "Suspend(true)"}.
    QStringList calls;

public slots:
    // ExportAllSlots makes these public slots the D-Bus methods of the interface named above, so
    // their names are the ones the tool calls.
    QString CanPowerOff() { return can(QStringLiteral("CanPowerOff")); }
    QString CanSuspend() { return can(QStringLiteral("CanSuspend")); }
    QString CanHibernate() { return can(QStringLiteral("CanHibernate")); }
    void PowerOff(bool interactive) { act(QStringLiteral("PowerOff"), interactive); }
    void Suspend(bool interactive) { act(QStringLiteral("Suspend"), interactive); }
    void Hibernate(bool interactive) { act(QStringLiteral("Hibernate"), interactive); }

private:
    QString can(const QString &name)
    {
        calls.append(name);
        return strCanAnswer;
    }
    // sendErrorReply replaces the empty reply of the call being delivered. These slots are reached
    // only through D-Bus here, where that call exists.
    void act(const QString &name, bool interactive)
    {
        calls.append(name + (interactive ? QStringLiteral("(true)") : QStringLiteral("(false)")));
        if (bRefuseCall)
            sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                           QStringLiteral("Operation not permitted by the test"));
    }
};

// Stays at exitCode -1 with empty output when the tool does not start or finish in time, so every
// exit-code comparison then fails.
struct ToolRun
{
    int exitCode = -1;
    QString output;
};

} // namespace

class tst_PowerTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void action_data();
    void action();
    void badArguments_data();
    void badArguments();
    void noLoginManager();

private:
    ToolRun runTool(const QStringList &arguments);
    QString toolPath;
};

void tst_PowerTool::initTestCase()
{
    // The tool's path comes from TQ_BIN_DIR. A missing or non-executable file, or no session bus
    // connection, stops the whole test case here.
    toolPath = QString::fromLocal8Bit(qgetenv("TQ_BIN_DIR")) + QStringLiteral("/tessaquill-power");
    QVERIFY2(QFileInfo(toolPath).isExecutable(), qPrintable(toolPath));
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

// The tool runs while this process's event loop answers for the stand-in.
ToolRun tst_PowerTool::runTool(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TESSAQUILL_LOGIN_BUS"), QStringLiteral("session"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QSignalSpy finished(&process, SIGNAL(finished(int,QProcess::ExitStatus)));
    process.start(toolPath, arguments);
    ToolRun run;
    // No start within 10 s or no finish within 30 s returns the default ToolRun.
    if (!process.waitForStarted(10000) || !finished.wait(30000))
        return run;
    run.exitCode = process.exitCode();
    // Trimmed, so rows without a message can require exactly empty output.
    run.output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return run;
}

void tst_PowerTool::action_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("canAnswer");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("message");
    // Each row expects the Can query first and the action only when it is allowed; the exit codes
    // come from the tool.
    QTest::newRow("power off") << "poweroff" << "yes" << false << 0
                               << QStringList{"CanPowerOff", "PowerOff(true)"} << QString();
    QTest::newRow("suspend after authentication") << "suspend" << "challenge" << false << 0
                                                  << QStringList{"CanSuspend", "Suspend(true)"} << QString();
    QTest::newRow("hibernate") << "hibernate" << "yes" << false << 0
                               << QStringList{"CanHibernate", "Hibernate(true)"} << QString();
    // Exit code 2 marks an action that is not allowed; the message names the query and quotes its
    // answer.
    QTest::newRow("hibernate not available") << "hibernate" << "na" << false << 2 << QStringList{"CanHibernate"}
                                             << "Hibernating is not allowed on this computer (the login manager "
                                                "answers \"na\" to CanHibernate)";
    QTest::newRow("power off not allowed") << "poweroff" << "no" << false << 2 << QStringList{"CanPowerOff"}
                                           << "Powering off is not allowed";
    QTest::newRow("suspend refused") << "suspend" << "yes" << true << 4
                                     << QStringList{"CanSuspend", "Suspend(true)"}
                                     << "The login manager refused Suspend: Operation not permitted by the test";
}

void tst_PowerTool::action()
{
    QFETCH(QString, argument);
    QFETCH(QString, canAnswer);
    QFETCH(bool, refuse);
    QFETCH(int, exitCode);
    QFETCH(QStringList, calls);
    QFETCH(QString, message);
    // The stand-in goes before the bus connection: the connection's end, in the D-Bus thread,
    // would otherwise still look at the stand-in (it keeps watching for its destruction) while
    // this thread destroys it and the next row takes its place on the stack.
    auto fake = std::make_unique<FakePowerManager>();
    fake->strCanAnswer = canAnswer;
    fake->bRefuseCall = refuse;
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-login1"));
    QVERIFY(bus.registerObject(QLatin1String(kPath), fake.get(), QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(QLatin1String(kService)));
    const ToolRun run = runTool({argument});
    bus.unregisterService(QLatin1String(kService));
    bus.unregisterObject(QLatin1String(kPath));
    const QStringList asked = fake->calls;
    fake.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-login1"));
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(asked, calls);
    // Rows without a message demand silence; the others need the message somewhere in the merged
    // output.
    if (message.isEmpty())
        QCOMPARE(run.output, QString());
    else
        QVERIFY2(run.output.contains(message), qPrintable(run.output));
}

void tst_PowerTool::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList();
    QTest::newRow("unknown") << QStringList{"reboot"};
    QTest::newRow("the other tool's flags") << QStringList{"-k", "-f", "-c"};
    QTest::newRow("two actions") << QStringList{"suspend", "hibernate"};
}

void tst_PowerTool::badArguments()
{
    QFETCH(QStringList, arguments);
    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.startsWith(QLatin1String("Usage: tessaquill-power")), qPrintable(run.output));
}

// Nobody holds the login manager's name: the tool says so and asks nothing else.
void tst_PowerTool::noLoginManager()
{
    // With no name holder, the CanSuspend query fails and the tool exits with 3.
    const ToolRun run = runTool({QStringLiteral("suspend")});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.output.contains(QLatin1String("The login manager could not be asked (CanSuspend)")), qPrintable(run.output));
}

int main(int argc, char *argv[])
{
    // The private bus is entered before QCoreApplication exists. If that fails, the process exits
    // with 1 before any test runs.
    if (!PrivateSessionBus::enter(argc, argv))
        return 1;
    QCoreApplication application(argc, argv);
    tst_PowerTool test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PowerTool.moc"
