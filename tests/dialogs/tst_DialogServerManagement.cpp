/*
 * Drives the server editor dialog through Qt Test. Each private slot builds a ServerEditorForm or
 * a bare DialogServerManagement and fills its fields by typing, setters or clicks. It then checks
 * the widgets, the NntpServer record left in the dialog's server member after Ok, and the message
 * boxes that a ModalAnswerer answers for it. Connection tests run against two NntpTestServer
 * members, one plain and one TLS, started once in initTestCase and reset by init() before every
 * test; tests that need a server that never greets start a local one. cleanup() fails any test
 * whose connection-test thread is still alive at its end.
 */
#include "engine/CertificateFingerprint.h"
#include "dialogs/DialogServerManagement.h"
#include "config/ServersConfiguration.h"
#include "dialogs/ThreadTestConnection.h"
#include "model/NntpServer.h"

#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "widgets/AppTranslations.h"
#include "widgets/AppVersion.h"

#include "GuiTestHome.h"
#include "ModalAnswerer.h"
#include "ShownImage.h"
#include "NntpTestServer.h"
#include "ServerEditorForm.h"
#include "TestCertificates.h"
#include "WidgetPicture.h"
#include "BoxInFront.h"
#include "WindowStack.h"

#include <QGroupBox>
#include <QHostAddress>
#include <QIntValidator>
#include <QMainWindow>
#include <QTcpServer>
#include <QtTest>

// Registers the fault set with Qt's meta-type system, so that QTest::addColumn<Faults> and QFETCH
// can carry it as a data column in connectionTest.
Q_DECLARE_METATYPE(NntpTestServer::ConnectionFaults)

namespace {

using Faults = NntpTestServer::ConnectionFaults;

// Time-out in milliseconds given to the connection test in rows that expect a quick failure. The
// stall row's expected message states it as 1.5 s, and the log-in delay row waits 1000 ms beyond
// it.
const int ShortTimeout = 1500;
// Credentials that the test servers demand when a row asks for a log-in and that the fields type.
// The login also shows up in the AUTHINFO USER command that connectionTest looks for.
const QString User = QStringLiteral("reader");
const QString Password = QStringLiteral("secret");
// Text of the info label when it shows no result: before any test, after a stop, and after a
// change to any field the test depends on.
const QString Resting = QStringLiteral("Click on this button to test the connection");
// Shown both in the result box and in the info label after a successful test. It is compared word
// for word, so the dialog's wording and this text must agree.
const QString Success = QStringLiteral("You are successfully connected to the server!");
// Template of every failure text. %1 receives the error, after failure() below has dropped a
// leading prefix.
const QString Failure = QStringLiteral("An error occured while connecting to the server: %1");

// What a failed test says of an error: the sentence says "error" already, and the error does not
// say it again.
QString failure(const QString &error)
{
    const QString word = QStringLiteral("Error: ");
    // Example: "Error: 502 service permanently unavailable\r\n" fills %1 with "502 service
    // permanently unavailable\r\n", while "Connection refused" has no prefix and goes in
    // unchanged. Trailing line ends are kept, so callers trim the error before comparing with the
    // info label.
    return Failure.arg(error.startsWith(word) ? error.mid(word.size()) : error);
}


// Waits, without running the event loop, until the test server has seen `count` connections end.
bool serverSawCloses(const NntpTestServer &server, int count)
{
    // Polls up to 1000 times with 10 ms sleeps, so it gives up after roughly ten seconds plus the
    // time spent counting.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Recounts every "close" event from scratch on each pass. init() clears the log before
        // each test, so the count starts at the current test unless the test clears it again
        // itself.
        int closes = 0;
        for (const NntpTestServer::Event &event : server.events())
            if (event.what == QLatin1String("close"))
                ++closes;
        if (closes >= count)
            return true;
        // Sleeping instead of processing events keeps anything posted to this thread's objects in
        // the queue. resultOfInterruptedTestIsDropped relies on the test's result still being
        // undelivered when it clicks stop.
        QThread::msleep(10);
    }
    // Returning false lets the caller's QVERIFY fail instead of the test hanging.
    return false;
}

// A server that accepts connections and never greets: a test against it waits until the server
// stops (or the connection's time-out).
bool startSilent(NntpTestServer &silent)
{
    // On failure the server's own error text goes to the log, since the caller's QVERIFY only sees
    // false.
    if (!silent.start()) {
        qWarning("%s", qPrintable(silent.errorString()));
        return false;
    }
    // Starts from default faults, the ones init() uses to reset the shared servers, and switches
    // off only the greeting. A connection stays open and silent until the server stops.
    NntpTestServer::ConnectionFaults stall;
    stall.greeting = NntpTestServer::Greeting::None;
    // Set as the default for connections, which is how closingDuringTestNeitherBlocksNorCrashes
    // and newTestAfterInterruption get a test that waits until silent.stop().
    silent.setDefaultConnectionFaults(stall);
    return true;
}

// What a window manager's title bar needs to show a title whole, its icon and buttons beside it.
int titleBarWidth(const QString &title)
{
    // A fixed allowance in pixels for the window icon and the title-bar buttons. The result only
    // serves as a lower bound that a message box's width must reach.
    const int iconAndButtons = 160;
    // Measures the title in the font QApplication reports for the QMdiSubWindowTitleBar class.
    // Example: a title 120 pixels wide in that font asks for a box at least 280 pixels wide.
    return QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title) + iconAndButtons;
}

// A certificate's fingerprint as the boxes show it: four lines of eight pairs.
QString fingerprintLines(const QByteArray &sha256)
{
    // toHex(':') writes the 32 digest bytes as 32 upper-cased pairs joined by colons, 95
    // characters in all: each pair with its colon takes 3 characters, and the last pair has no
    // colon.
    const QString pairs = QString::fromLatin1(sha256.toHex(':').toUpper());
    // Each group of eight pairs is 23 characters long and starts at 0, 24, 48 or 72. The colons at
    // 23, 47 and 71 are skipped and written again as a colon followed by a line break, so three
    // lines end in a colon and the fourth does not.
    return pairs.left(23) + QStringLiteral(":\n") + pairs.mid(24, 23) + QStringLiteral(":\n") + pairs.mid(48, 23)
           + QStringLiteral(":\n") + pairs.mid(72);
}

// Finds a local port with no listener by letting the system pick a free one and then releasing it,
// so a connection to it is refused. Returns 0 when no port could be had, which
// connectionTestToRefusedPort checks.
quint16 refusedPort()
{
    QTcpServer holder;
    // Port 0 asks the system for any free port on the loopback interface.
    if (!holder.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = holder.serverPort();
    // After close() nothing listens on the port any more, so a connection attempt to it is
    // refused.
    holder.close();
    return port;
}

} // namespace

// Test class run by QTEST_MAIN. Every private slot is a test function, a slot ending in _data
// supplies the rows of the slot of the same name, and initTestCase, init, cleanup and
// cleanupTestCase run around them in Qt Test's usual order.
class tst_DialogServerManagement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Form, record, counter and refusal tests. None of these starts a connection-test thread.
    void formAsBuilt();
    void tabOrder();
    void fieldsGiveTheRecord_data();
    void fieldsGiveTheRecord();
    void nicknameDefaultsToAddress_data();
    void nicknameDefaultsToAddress();
    void portFieldTakesOnlyPorts_data();
    void portFieldTakesOnlyPorts();
    void portFinishedFallsBackToDefault_data();
    void portFinishedFallsBackToDefault();
    void refusals_data();
    void refusals();
    void refusedFieldsStartNoTest();
    void passwordBlanks_data();
    void passwordBlanks();
    void settersFillTheFields();
    void fieldsAtTheirBoundsAreStoredWhole();
    void longerStoredTextsAreKept_data();
    void longerStoredTextsAreKept();
    void connectionCountSetter_data();
    void connectionCountSetter();
    void counter_data();
    void counter();
    void counterReset_data();
    void counterReset();
    void counterDateInTheLanguagesForm_data();
    void counterDateInTheLanguagesForm();
    void returnPressesNoButton();

    // Tests that run a connection test in its own thread against a test server, and the
    // certificate trust that grows out of such tests.
    void connectionTest_data();
    void connectionTest();
    void connectionTestToRefusedPort();
    void serverTextIsNotMarkup();
    void resultGoesWhenFieldsChange();
    void stalledTestLeavesDialogResponsive();
    void closingDuringTestNeitherBlocksNorCrashes();
    void resultOfInterruptedTestIsDropped();
    void newTestAfterInterruption();
    void resultBoxInFrontOfTheEditor();
    void certificateTrustedFromTheTest();
    void trustStaysWithItsServer_data();
    void trustStaysWithItsServer();
    void sslKeepsATypedPort_data();
    void sslKeepsATypedPort();
    void sslAndTheTrust_data();
    void sslAndTheTrust();
    void certificateThatCannotBeTrusted();
    void trustedCertificateShowsAndCanBeForgotten();
    void reopenedOnATrustedServerShowsEveryFieldWhole();
    void certificateQuestionInGerman();
    void refusalShowsItsWholeTitleInGerman_data();
    void refusalShowsItsWholeTitleInGerman();

private:
    // Plain news server shared by all tests. Most connection tests type its port, and init()
    // resets its credentials, faults and event log before each test.
    NntpTestServer server;
    // TLS server started by start(true). Tests trust it by passing its certificate's SHA-256 to
    // setTrustedCertificate, so no certificate question comes before the result.
    NntpTestServer tlsServer;
};

void tst_DialogServerManagement::initTestCase()
{
    // Initialised before anything looks up a resource path, such as the icons compared by
    // showsImage.
    AppResources::initialize();
    QApplication::setStyle(AppStyle::create());
    // A server that fails to start aborts the whole run here with its own error text, since the
    // connection tests need both servers.
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY2(tlsServer.start(true), qPrintable(tlsServer.errorString()));
}

void tst_DialogServerManagement::cleanupTestCase()
{
    // The servers are stopped first, so that a connection-test thread still waiting on one of them
    // can end before the wait for threads below.
    server.stop();
    tlsServer.stop();
    QVERIFY(ServerEditorForm::waitForTestThreadsGone());
}

void tst_DialogServerManagement::init()
{
    // Connection-test rows set faults and credentials on the shared servers and leave them set.
    // Each server is returned to a server that greets, needs no log-in and has an empty event log,
    // which serverSawCloses and commands() start from.
    for (NntpTestServer *each : {&server, &tlsServer}) {
        each->setCredentials(QString(), QString());
        each->setDefaultConnectionFaults(Faults());
        each->clearEvents();
    }
}

void tst_DialogServerManagement::cleanup()
{
    // Makes the test that started a thread fail if the thread is still running at the test's end,
    // instead of letting it carry over into the next test.
    QVERIFY2(ServerEditorForm::waitForTestThreadsGone(), "a connection test thread outlived its test");
}

// ---------------------------------------------------------------------------------------
// The form

void tst_DialogServerManagement::formAsBuilt()
{
    ServerEditorForm form;
    DialogServerManagement &dialog = form.dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("DialogServerManagement"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Server Configuration"));
    QVERIFY(form.builtModal);
    // Size, minimum and maximum are all 472 by 500, so the dialog as built cannot be resized.
    QCOMPARE(dialog.size(), QSize(472, 500));
    QCOMPARE(dialog.minimumSize(), QSize(472, 500));
    QCOMPARE(dialog.maximumSize(), QSize(472, 500));
    QCOMPARE(dialog.font().family(), QStringLiteral("Arial"));
    QCOMPARE(dialog.font().pointSize(), 10);
    QVERIFY(showsImage(dialog.windowIcon(), QStringLiteral(":/images/server.png")));
    QCOMPARE(form.find<QGroupBox>(QStringLiteral("groupBoxGeneralSettings"))->title(),
             QStringLiteral("Server general settings"));
    QCOMPARE(form.find<QGroupBox>(QStringLiteral("groupBoxAuthentication"))->title(), QStringLiteral("Authentication"));

    // One entry per named widget: its Qt class, visible text, tool tip and enabled state as built.
    // Login and password start disabled because authentication is unticked. The counter field and
    // its reset button start disabled with no bytes counted.
    struct Expected {
        const char *name;
        const char *className;
        QString text;
        QString toolTip;
        bool enabled;
    };
    const QList<Expected> widgets = {
        {"lineEditServerName", "QLineEdit", QString(), QStringLiteral("Server name or IP"), true},
        {"lineEditPort", "QLineEdit", QStringLiteral("119"), QStringLiteral("Server port"), true},
        {"comboBoxNbConnections", "QComboBox", QStringLiteral("1"), QStringLiteral("Number of connections"), true},
        {"lineEditServerNickname", "QLineEdit", QString(), QStringLiteral("Nickname of the server"), true},
        {"checkBoxAuthentication", "QCheckBox", QStringLiteral("The server requires authentication"),
         QStringLiteral("Authentication on the server"), true},
        {"lineEditLogin", "QLineEdit", QString(), QStringLiteral("Login"), false},
        {"lineEditPassword", "QLineEdit", QString(), QStringLiteral("Password"), false},
        {"checkBoxSecuredConnection", "QCheckBox", QStringLiteral("Secured connection (SSL)"), QStringLiteral("SSL"), true},
        {"lineEditCounter", "QLineEdit", QStringLiteral("0 KiB"), QString(), false},
        {"labelDateCounter", "QLabel", QStringLiteral("Date Counter"), QString(), true},
        {"pushButtonResetCounter", "QPushButton", QStringLiteral("Reset counter"), QString(), false},
        {"labelInfoTestConnection", "QLabel", Resting, QString(), true},
        {"pushButtonTestConnection", "QPushButton", QString(), QStringLiteral("Test the connection"), true},
        {"pushButtonOk", "QPushButton", QStringLiteral("Ok"), QString(), true},
        {"pushButtonCancel", "QPushButton", QStringLiteral("Cancel"), QString(), true},
    };
    // The class name is compared exactly, so a subclass in place of the plain Qt widget fails.
    for (const Expected &expected : widgets) {
        const QString name = QString::fromLatin1(expected.name);
        QWidget *widget = form.find(name);
        QVERIFY2(widget, expected.name);
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), QString::fromLatin1(expected.className));
        QString text;
        // Text is read by kind: line edits, then buttons (push buttons and check boxes both derive
        // from QAbstractButton), labels, and combo boxes by their current item. The test button is
        // expected with empty text, showing only its icon.
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            text = edit->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            text = combo->currentText();
        // QVERIFY2 is used instead of QCOMPARE so that the failure message names the widget
        // together with the text it had.
        QVERIFY2(text == expected.text, qPrintable(name + QStringLiteral(": ") + text));
        QVERIFY2(widget->toolTip() == expected.toolTip, qPrintable(name + QStringLiteral(": ") + widget->toolTip()));
        QVERIFY2(widget->isEnabled() == expected.enabled, expected.name);
    }

    // Labels of the fields.
    const QStringList labels = {QStringLiteral("Server address:"), QStringLiteral("Port:"),
                                QStringLiteral("Number of connections:"), QStringLiteral("Choose a nickname for the server:"),
                                QStringLiteral("Account name (Login):"), QStringLiteral("Password:"), QStringLiteral("Counter:")};
    // Field labels have no entries in the table above. They are found by text among all QLabel
    // children, and the only check is that each expected text appears somewhere.
    QStringList shown;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        shown << label->text();
    for (const QString &label : labels)
        QVERIFY2(shown.contains(label), qPrintable(label));

    QLineEdit *port = form.field(QStringLiteral("lineEditPort"));
    // The length limit of 100 is loose. The QIntValidator from 1 to 65535 is what limits typing,
    // and portFieldTakesOnlyPorts shows which keystrokes it drops.
    QCOMPARE(port->maxLength(), 100);
    QVERIFY(port->alignment() & Qt::AlignRight);
    auto *validator = qobject_cast<const QIntValidator *>(port->validator());
    QVERIFY(validator);
    QCOMPARE(validator->bottom(), 1);
    QCOMPARE(validator->top(), 65535);
    // These limits are the bounds that fieldsAtTheirBoundsAreStoredWhole relies on: pasted text is
    // cut to 512 characters for the address and 256 for the nickname.
    QCOMPARE(form.field(QStringLiteral("lineEditServerName"))->maxLength(), 512);
    QCOMPARE(form.field(QStringLiteral("lineEditServerNickname"))->maxLength(), 256);
    // PasswordEchoOnEdit shows the characters while the field is being edited and masks them
    // otherwise.
    QCOMPARE(form.field(QStringLiteral("lineEditPassword"))->echoMode(), QLineEdit::PasswordEchoOnEdit);
    QVERIFY(form.label(QStringLiteral("labelInfoTestConnection"))->wordWrap());
    const QString counterStyle = form.field(QStringLiteral("lineEditCounter"))->styleSheet();
    QVERIFY(counterStyle.contains(QStringLiteral("color: white")) && counterStyle.contains(QStringLiteral("background: black")));

    // 100 fixed items, "1" to "100", with index 0 selected, so the connection count is the current
    // index plus one. fieldsGiveTheRecord picks index 99 for 100 connections.
    auto *combo = form.find<QComboBox>(QStringLiteral("comboBoxNbConnections"));
    QVERIFY(!combo->isEditable());
    QCOMPARE(combo->count(), 100);
    for (int i = 0; i < combo->count(); ++i)
        QCOMPARE(combo->itemText(i), QString::number(i + 1));
    QCOMPARE(combo->currentIndex(), 0);

    QPushButton *test = form.testButton();
    QVERIFY(showsImage(test->icon(), QStringLiteral(":/images/connection_test.png")));
    QCOMPARE(test->iconSize(), QSize(32, 32));
    QVERIFY(showsImage(form.button(QStringLiteral("pushButtonResetCounter"))->icon(),
                       QStringLiteral(":/images/counter_reset.png")));
    // Nothing has been accepted yet: no record exists and no counter reset has been confirmed.
    QVERIFY(!dialog.isCounterReset());
    QVERIFY(!dialog.server);

    dialog.setTitle(QStringLiteral("Configuration of a new server"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Configuration of a new server"));
    // The picture is saved after the title change, so it shows the new-server title.
    WidgetPicture::save(&dialog, QStringLiteral("DialogServerManagement"));
}

void tst_DialogServerManagement::tabOrder()
{
    ServerEditorForm form;
    // The fields a user tabs through, in order. Labels and other widgets may sit between them in
    // the focus chain and are skipped.
    const QStringList expected = {QStringLiteral("lineEditServerName"), QStringLiteral("lineEditPort"),
                                  QStringLiteral("comboBoxNbConnections"), QStringLiteral("lineEditServerNickname"),
                                  QStringLiteral("checkBoxAuthentication"), QStringLiteral("lineEditLogin"),
                                  QStringLiteral("lineEditPassword"), QStringLiteral("checkBoxSecuredConnection"),
                                  QStringLiteral("pushButtonTestConnection")};
    QStringList chain;
    QWidget *widget = form.field(expected.first());
    // Walks the focus chain from the address field and keeps each expected name the first time it
    // appears. The 100-step cap ends the walk if the chain loops without reaching them all, and
    // the comparison then shows which are absent or out of order.
    for (int step = 0; step < 100 && chain.size() < expected.size(); ++step) {
        if (expected.contains(widget->objectName()) && !chain.contains(widget->objectName()))
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    }
    QCOMPARE(chain, expected);
}

// ---------------------------------------------------------------------------------------
// From the fields to the record

void tst_DialogServerManagement::fieldsGiveTheRecord_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("nickname");
    QTest::addColumn<int>("ssl"); // 0: unticked, 1: ticked before the port is typed, 2: after
    QTest::addColumn<QString>("port"); // empty: not typed
    QTest::addColumn<bool>("authentication");
    QTest::addColumn<bool>("untickAuthentication");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("connectionIndex");
    // The expect columns are compared with QTEST against the record the dialog keeps after Ok.
    QTest::addColumn<QString>("expectHost");
    QTest::addColumn<QString>("expectNickname");
    QTest::addColumn<int>("expectPort");
    QTest::addColumn<QString>("expectLogin");
    QTest::addColumn<QString>("expectPassword");
    QTest::addColumn<int>("expectConnections");

    const QString host = QStringLiteral("news.example.net");
    // The address is trimmed. With no nickname typed, the trimmed address becomes the nickname,
    // and index 0 gives one connection.
    QTest::newRow("address trimmed, nickname from it") << QStringLiteral("  news.example.net  ") << QString() << 0
        << QString() << false << false << QString() << QString() << 0 << host << host << 119 << QString() << QString() << 1;
    // The nickname is trimmed too, and connection index 2 gives 3 connections.
    QTest::newRow("nickname typed") << host << QStringLiteral("  My provider ") << 0 << QString() << false << false
        << QString() << QString() << 2 << host << QStringLiteral("My provider") << 119 << QString() << QString() << 3;
    // SSL ticked before any port is typed moves the default port from 119 to 563.
    QTest::newRow("SSL gives 563") << host << QString() << 1 << QString() << false << false << QString() << QString()
        << 0 << host << host << 563 << QString() << QString() << 1;
    // "0443" is read as a number, so both the record and the field then show 443.
    QTest::newRow("port typed after SSL, leading zeros go") << host << QString() << 1 << QStringLiteral("0443") << false
        << false << QString() << QString() << 0 << host << host << 443 << QString() << QString() << 1;
    // A typed port other than 119 survives ticking SSL.
    QTest::newRow("SSL ticked after the port keeps it") << host << QString() << 2 << QStringLiteral("8119") << false
        << false << QString() << QString() << 0 << host << host << 8119 << QString() << QString() << 1;
    // A typed 119 is the plain default, so ticking SSL replaces it with 563, just as if nothing
    // had been typed.
    QTest::newRow("SSL ticked after port 119 gives 563") << host << QString() << 2 << QStringLiteral("119") << false
        << false << QString() << QString() << 0 << host << host << 563 << QString() << QString() << 1;
    QTest::newRow("highest port") << host << QString() << 0 << QStringLiteral("65535") << false << false << QString()
        << QString() << 0 << host << host << 65535 << QString() << QString() << 1;
    // The login is trimmed but the password keeps its inner space. A space at either end would
    // raise the question that passwordBlanks covers.
    QTest::newRow("credentials, login trimmed, password as typed") << host << QString() << 0 << QString() << true << false
        << QStringLiteral("  reader ") << QStringLiteral("pass word") << 0 << host << host << 119 << User
        << QStringLiteral("pass word") << 1;
    // Credentials typed and then unticked stay in the disabled fields but are not stored: the
    // record's login and password are empty.
    QTest::newRow("credentials unticked are not kept") << host << QString() << 0 << QString() << true << true << User
        << Password << 0 << host << host << 119 << QString() << QString() << 1;
    // The last combo index, 99, gives the upper bound of 100 connections.
    QTest::newRow("100 connections") << host << QString() << 0 << QString() << false << false << QString() << QString()
        << 99 << host << host << 119 << QString() << QString() << 100;
}

void tst_DialogServerManagement::fieldsGiveTheRecord()
{
    QFETCH(QString, address);
    QFETCH(QString, nickname);
    QFETCH(int, ssl);
    QFETCH(QString, port);
    QFETCH(bool, authentication);
    QFETCH(bool, untickAuthentication);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(int, connectionIndex);

    ServerEditorForm form;
    form.type(QStringLiteral("lineEditServerName"), address);
    if (!nickname.isEmpty())
        form.type(QStringLiteral("lineEditServerNickname"), nickname);
    // An ssl value of 1 ticks the box before the port is typed and 2 ticks it after, which decides
    // whether the SSL default replaces the port.
    if (ssl == 1)
        form.setChecked(QStringLiteral("checkBoxSecuredConnection"), true);
    if (!port.isEmpty())
        form.type(QStringLiteral("lineEditPort"), port);
    if (ssl == 2)
        form.setChecked(QStringLiteral("checkBoxSecuredConnection"), true);
    form.find<QComboBox>(QStringLiteral("comboBoxNbConnections"))->setCurrentIndex(connectionIndex);
    // Ticking authentication must enable both credential fields before anything is typed into
    // them.
    if (authentication) {
        form.setChecked(QStringLiteral("checkBoxAuthentication"), true);
        QVERIFY(form.field(QStringLiteral("lineEditLogin"))->isEnabled());
        QVERIFY(form.field(QStringLiteral("lineEditPassword"))->isEnabled());
        form.type(QStringLiteral("lineEditLogin"), login);
        form.type(QStringLiteral("lineEditPassword"), password);
    }
    // Unticking disables the login field but leaves its text, which the record must still leave
    // out.
    if (untickAuthentication) {
        form.setChecked(QStringLiteral("checkBoxAuthentication"), false);
        QVERIFY(!form.field(QStringLiteral("lineEditLogin"))->isEnabled());
        QCOMPARE(form.field(QStringLiteral("lineEditLogin"))->text(), login);
    }

    ModalAnswerer answerer;
    answerer.rejectNext(); // nothing may ask: an unexpected box is closed and seen
    // Ok must accept at once: the result becomes Accepted and the dialog hides.
    form.button(QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(answerer.answeredCount(), 0);
    QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!form.dialog.isVisible());

    // server is set only on accepted input. The record's parent is the dialog, so Qt deletes it
    // with the dialog.
    const NntpServer *record = form.dialog.server;
    QVERIFY(record);
    QCOMPARE(record->parent(), &form.dialog);
    QTEST(record->strHost, "expectHost");
    QTEST(record->strNickname, "expectNickname");
    QTEST(int(record->iPort), "expectPort");
    QTEST(record->strLogin, "expectLogin");
    QTEST(record->strPassword, "expectPassword");
    QTEST(int(record->iConnectionCount), "expectConnections");
    // bSsl follows the box for both tick orders, and the id, started and reserved flags keep their
    // defaults.
    QCOMPARE(record->bSsl, ssl != 0);
    QCOMPARE(record->iId, 0);
    QVERIFY(!record->bStarted);
    QVERIFY(!record->bReserved);
    // The fields show what was stored.
    QCOMPARE(form.field(QStringLiteral("lineEditServerName"))->text(), record->strHost);
    QCOMPARE(form.field(QStringLiteral("lineEditServerNickname"))->text(), record->strNickname);
    QCOMPARE(form.field(QStringLiteral("lineEditPort"))->text(), QString::number(record->iPort));
    QVERIFY(!form.dialog.isCounterReset());
}

void tst_DialogServerManagement::nicknameDefaultsToAddress_data()
{
    QTest::addColumn<QString>("nicknameBefore");
    QTest::addColumn<QString>("expectNickname");
    QTest::newRow("empty") << QString() << QStringLiteral("news.example.net");
    QTest::newRow("blanks") << QStringLiteral("   ") << QStringLiteral("news.example.net");
    QTest::newRow("typed before") << QStringLiteral("Mine") << QStringLiteral("Mine");
}

void tst_DialogServerManagement::nicknameDefaultsToAddress()
{
    QFETCH(QString, nicknameBefore);
    ServerEditorForm form;
    // Both fields are typed with false as the third argument. The nickname still holds its own
    // text right after the address is typed, and the default appears only after the Return below.
    form.type(QStringLiteral("lineEditServerNickname"), nicknameBefore, false);
    form.type(QStringLiteral("lineEditServerName"), QStringLiteral(" news.example.net "), false);
    QCOMPARE(form.field(QStringLiteral("lineEditServerNickname"))->text(), nicknameBefore);
    // Return in the address field trims it and, when the nickname is empty or only blanks, copies
    // the trimmed address into the nickname. A typed nickname stays.
    QTest::keyClick(form.field(QStringLiteral("lineEditServerName")), Qt::Key_Return);
    QCOMPARE(form.field(QStringLiteral("lineEditServerName"))->text(), QStringLiteral("news.example.net"));
    QTEST(form.field(QStringLiteral("lineEditServerNickname"))->text(), "expectNickname");
}

void tst_DialogServerManagement::portFieldTakesOnlyPorts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("port") << QStringLiteral("8119") << QStringLiteral("8119");
    // QIntValidator with a top of 65535 drops a keystroke that would give more digits than the top
    // has, so the sixth digit of 100000 is refused and 10000 remains.
    QTest::newRow("six digits are cut") << QStringLiteral("100000") << QStringLiteral("10000");
    // Letters are invalid and dropped, while the digits before them stay.
    QTest::newRow("letters refused") << QStringLiteral("12ab") << QStringLiteral("12");
    // With a bottom of 1 the validator accepts no minus sign, so only the 5 is kept.
    QTest::newRow("no sign") << QStringLiteral("-5") << QStringLiteral("5");
}

void tst_DialogServerManagement::portFieldTakesOnlyPorts()
{
    QFETCH(QString, typed);
    ServerEditorForm form;
    form.type(QStringLiteral("lineEditPort"), typed, false);
    QTEST(form.field(QStringLiteral("lineEditPort"))->text(), "shown");
}

void tst_DialogServerManagement::portFinishedFallsBackToDefault_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ssl");
    QTest::addColumn<QString>("expect");
    // A text that is not a port from 1 up falls back to the default for the current SSL state: 119
    // plain, 563 with SSL. This holds for empty and unparsable texts too.
    QTest::newRow("0") << QStringLiteral("0") << false << QStringLiteral("119");
    QTest::newRow("0 with SSL") << QStringLiteral("0") << true << QStringLiteral("563");
    QTest::newRow("empty") << QString() << false << QStringLiteral("119");
    QTest::newRow("not a number") << QStringLiteral("x1") << true << QStringLiteral("563");
    QTest::newRow("negative") << QStringLiteral("-3") << false << QStringLiteral("119");
    // "007" is the valid port 7, so it is kept and rewritten without the zeros, even with SSL
    // ticked.
    QTest::newRow("leading zeros") << QStringLiteral("007") << true << QStringLiteral("7");
}

void tst_DialogServerManagement::portFinishedFallsBackToDefault()
{
    QFETCH(QString, text);
    QFETCH(bool, ssl);
    ServerEditorForm form;
    // SSL is set before the text. setText skips the validator, so texts that typing could never
    // produce, such as "-3" or "x1", reach the handler, which is called directly instead of
    // waiting for editing to end.
    form.dialog.setSecuredConnection(ssl);
    form.field(QStringLiteral("lineEditPort"))->setText(text);
    form.dialog.lineEditPortFinished();
    QTEST(form.field(QStringLiteral("lineEditPort"))->text(), "expect");
}

// ---------------------------------------------------------------------------------------
// Refusals

void tst_DialogServerManagement::refusals_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("nickname");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("portBySetter");
    QTest::addColumn<bool>("authentication");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expectMessage");
    QTest::addColumn<QString>("expectFocus");
    QTest::addColumn<QString>("expectAddressShown");

    const QString host = QStringLiteral("news.example.net");
    const QString nick = QStringLiteral("nick");
    const QString port = QStringLiteral("119");
    const QString name = QStringLiteral("lineEditServerName");
    const QString portField = QStringLiteral("lineEditPort");
    // The same message is used for every port refusal, whether the field is empty, zero or above
    // 65535.
    const QString invalidPort = QStringLiteral("Invalid Port value: the port is a number from 1 to 65535.");
    // No address: focus goes back to the address field, which stays empty.
    QTest::newRow("no address") << QString() << nick << port << false << false << QString() << QString()
        << QStringLiteral("Server name is required") << name << QString();
    QTest::newRow("address of blanks") << QStringLiteral("   ") << nick << port << false << false << QString() << QString()
        << QStringLiteral("Server name is required") << name << QString();
    // The address is trimmed even though Ok is refused for the absent nickname.
    QTest::newRow("no nickname; address still trimmed") << QStringLiteral(" news.example.net ") << QString() << port
        << false << false << QString() << QString() << QStringLiteral("Server nickname is required")
        << QStringLiteral("lineEditServerNickname") << host;
    QTest::newRow("empty port") << host << nick << QString() << false << false << QString() << QString() << invalidPort
        << portField << host;
    QTest::newRow("port 0") << host << nick << QStringLiteral("0") << false << false << QString() << QString()
        << invalidPort << portField << host;
    // 65536 has as many digits as the validator's top, so typing accepts it as intermediate input
    // and only Ok refuses it.
    QTest::newRow("port 65536 typed") << host << nick << QStringLiteral("65536") << false << false << QString()
        << QString() << invalidPort << portField << host;
    QTest::newRow("port 70000 typed") << host << nick << QStringLiteral("70000") << false << false << QString()
        << QString() << invalidPort << portField << host;
    // Values the validator never lets through while typing are given through setServerPort
    // instead.
    QTest::newRow("port 100000 set") << host << nick << QStringLiteral("100000") << true << false << QString()
        << QString() << invalidPort << portField << host;
    // The largest 32-bit unsigned value, parsed by toUInt, is refused too.
    QTest::newRow("port beyond 32 bits set") << host << nick << QStringLiteral("4294967295") << true << false
        << QString() << QString() << invalidPort << portField << host;
    // Login checks apply only with authentication ticked, and a login of blanks counts as none.
    QTest::newRow("no login") << host << nick << port << false << true << QString() << Password
        << QStringLiteral("Login is required") << QStringLiteral("lineEditLogin") << host;
    QTest::newRow("login of blanks") << host << nick << port << false << true << QStringLiteral("  ") << Password
        << QStringLiteral("Login is required") << QStringLiteral("lineEditLogin") << host;
    // With a login but no password, focus goes to the password field.
    QTest::newRow("no password") << host << nick << port << false << true << User << QString()
        << QStringLiteral("Password is required") << QStringLiteral("lineEditPassword") << host;
}

void tst_DialogServerManagement::refusals()
{
    QFETCH(QString, address);
    QFETCH(QString, nickname);
    QFETCH(QString, port);
    QFETCH(bool, portBySetter);
    QFETCH(bool, authentication);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, expectMessage);
    QFETCH(QString, expectFocus);

    ServerEditorForm form;
    // Away from every field, so that no editing ends before Ok.
    form.find(QStringLiteral("comboBoxNbConnections"))->setFocus();
    form.type(QStringLiteral("lineEditServerName"), address, false);
    form.type(QStringLiteral("lineEditServerNickname"), nickname, false);
    // portBySetter takes the values typing cannot give, and toUInt turns the text into the
    // setter's unsigned value.
    if (portBySetter)
        form.dialog.setServerPort(port.toUInt());
    else
        form.type(QStringLiteral("lineEditPort"), port, false);
    form.setChecked(QStringLiteral("checkBoxAuthentication"), authentication);
    form.type(QStringLiteral("lineEditLogin"), login, false);
    form.type(QStringLiteral("lineEditPassword"), password, false);

    // pressNext answers the expected refusal with Ok, and answeredCount then proves that exactly
    // one box appeared.
    ModalAnswerer answerer;
    answerer.pressNext(QMessageBox::Ok);
    form.button(QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(answerer.answeredCount(), 1);
    const ModalAnswerer::Seen &box = answerer.seen().first();
    QCOMPARE(box.className, QStringLiteral("QMessageBox"));
    // A refusal box carries the program's name as its title and a critical icon.
    QCOMPARE(box.title, QStringLiteral("Tessaquill+"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.text, expectMessage);

    // A refusal keeps the dialog open with result Rejected and no record, and puts focus on the
    // field at fault.
    QVERIFY(form.dialog.isVisible());
    QCOMPARE(form.dialog.result(), int(QDialog::Rejected));
    QVERIFY(!form.dialog.server);
    QVERIFY(form.dialog.focusWidget());
    QCOMPARE(form.dialog.focusWidget()->objectName(), expectFocus);
    QTEST(form.field(QStringLiteral("lineEditServerName"))->text(), "expectAddressShown");
}

void tst_DialogServerManagement::refusedFieldsStartNoTest()
{
    ServerEditorForm form;
    form.type(QStringLiteral("lineEditServerName"), QStringLiteral("127.0.0.1"));
    // 70000 cannot be typed into the port field, so it comes through the setter.
    form.dialog.setServerPort(70000);
    ModalAnswerer answerer;
    answerer.pressNext(QMessageBox::Ok);
    // The test button checks the fields as Ok does. The refusal box appears, no test thread is
    // created, and the dialog stays at rest with focus on the port.
    form.testButton()->click();
    QCOMPARE(answerer.answeredCount(), 1);
    QCOMPARE(answerer.seen().first().text, QStringLiteral("Invalid Port value: the port is a number from 1 to 65535."));
    QVERIFY(!form.isTesting());
    QCOMPARE(ThreadTestConnection::instanceCount(), 0);
    QCOMPARE(form.info(), Resting);
    QCOMPARE(form.dialog.focusWidget(), form.field(QStringLiteral("lineEditPort")));
    QVERIFY(!form.dialog.server);
}

void tst_DialogServerManagement::passwordBlanks_data()
{
    QTest::addColumn<bool>("authentication");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("answer"); // 0: no question expected
    QTest::addColumn<QString>("expectPassword");
    QTest::addColumn<QString>("expectField");

    const int ok = QMessageBox::Ok;
    const int no = QMessageBox::No;
    // A leading space raises the question. Ok stores the stripped password, and the field shows it
    // stripped too.
    QTest::newRow("leading blank, Ok") << true << QStringLiteral(" secret") << ok << Password << Password;
    // No keeps both the field and the record exactly as typed, trailing space included, and still
    // accepts.
    QTest::newRow("trailing blank, No") << true << QStringLiteral("secret ") << no << QStringLiteral("secret ")
        << QStringLiteral("secret ");
    // The trailing space raises the question, and Ok then trims the leading tab as well, since the
    // trim removes all white space at both ends.
    QTest::newRow("Ok removes every white space at both ends") << true << QStringLiteral("\tsecret ") << ok << Password
        << Password;
    // A tab alone at an end raises no question: only spaces trigger it, although the trim on Ok
    // covers all white space.
    QTest::newRow("trailing tab asks nothing") << true << QStringLiteral("secret\t") << 0 << QStringLiteral("secret\t")
        << QStringLiteral("secret\t");
    // Spaces inside the password never raise the question.
    QTest::newRow("inner blank asks nothing") << true << QStringLiteral("sec ret") << 0 << QStringLiteral("sec ret")
        << QStringLiteral("sec ret");
    // With authentication unticked nothing is asked, the record holds no password and the field
    // keeps its leading space.
    QTest::newRow("no authentication asks nothing") << false << QStringLiteral(" secret") << 0 << QString()
        << QStringLiteral(" secret");
}

void tst_DialogServerManagement::passwordBlanks()
{
    QFETCH(bool, authentication);
    QFETCH(QString, password);
    QFETCH(int, answer);

    ServerEditorForm form;
    form.type(QStringLiteral("lineEditServerName"), QStringLiteral("news.example.net"));
    // setAuthentication fills login and password before the box is ticked. Only the address is
    // typed, so the nickname defaults to it and Ok can accept.
    form.dialog.setAuthentication(User, password);
    form.setChecked(QStringLiteral("checkBoxAuthentication"), authentication);

    ModalAnswerer answerer;
    // When no question is expected, rejectNext still catches any box that appears, and
    // answeredCount 0 then proves none did.
    if (answer)
        answerer.pressNext(QMessageBox::StandardButton(answer));
    else
        answerer.rejectNext();
    form.button(QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(answerer.answeredCount(), answer ? 1 : 0);
    if (answer) {
        const ModalAnswerer::Seen &box = answerer.seen().first();
        // The warning keeps its question in informativeText and a single word in text, with Ok as
        // the default button.
        QCOMPARE(box.title, AppVersion::displayName());
        QCOMPARE(box.text, QStringLiteral("Warning"));
        QCOMPARE(box.informativeText, QStringLiteral("Your password contains extra spaces. Do you want to remove them?"));
        QCOMPARE(box.defaultButton, QMessageBox::Ok);
    }
    // Neither answer refuses the input.
    QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
    QVERIFY(form.dialog.server);
    QTEST(form.dialog.server->strPassword, "expectPassword");
    QTEST(form.field(QStringLiteral("lineEditPassword"))->text(), "expectField");
}

void tst_DialogServerManagement::settersFillTheFields()
{
    // The main window's order for an existing server, then exec() as it runs the dialog.
    DialogServerManagement dialog;
    dialog.setTitle(QStringLiteral("Server Configuration"));
    dialog.setSecuredConnection(true);
    dialog.setServerName(QStringLiteral("news.example.net"));
    dialog.setServerPort(443);
    dialog.setServerNickname(QStringLiteral("Provider"));
    dialog.setNbConnections(8);
    // Counts 5 MiB since a given moment. The count is nonzero, which leaves the reset button
    // enabled, but it is not clicked here.
    dialog.setCounter(5 * 1024 * 1024, QDateTime(QDate(2024, 5, 1), QTime(10, 30)));
    dialog.setAuthentication(User, Password);

    ModalAnswerer answerer;
    // The dialog itself is the modal window here, so the answerer clicks its Ok button by its text
    // while exec() runs.
    answerer.clickNext(QStringLiteral("Ok"));
    // exec() returns Accepted, and the record carries every value the setters gave, with the
    // counter not reset.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(dialog.server);
    QCOMPARE(dialog.server->strHost, QStringLiteral("news.example.net"));
    QCOMPARE(dialog.server->iPort, 443);
    QCOMPARE(dialog.server->strNickname, QStringLiteral("Provider"));
    QCOMPARE(dialog.server->iConnectionCount, 8);
    QVERIFY(dialog.server->bSsl);
    QCOMPARE(dialog.server->strLogin, User);
    QCOMPARE(dialog.server->strPassword, Password);
    QVERIFY(!dialog.isCounterReset());
}

// Pasted texts stop at the fields' bounds, at which the record still fits in its block: the
// server is stored and reads back whole.
void tst_DialogServerManagement::fieldsAtTheirBoundsAreStoredWhole()
{
    GuiTestHome home;
    // The test stops here unless home.isValid(), before anything is saved or loaded below.
    QVERIFY(home.isValid());
    ServerEditorForm form;
    // setText truncates to maxLength, so 3000 characters become 512 for the address and 256 for
    // the nickname. The login and the password come out at 512 each.
    form.field(QStringLiteral("lineEditServerName"))->setText(QString(3000, QLatin1Char('h')));
    form.field(QStringLiteral("lineEditServerNickname"))->setText(QString(3000, QLatin1Char('n')));
    form.setChecked(QStringLiteral("checkBoxAuthentication"), true);
    form.field(QStringLiteral("lineEditLogin"))->setText(QString(3000, QLatin1Char('l')));
    form.field(QStringLiteral("lineEditPassword"))->setText(QString(3000, QLatin1Char('p')));
    ModalAnswerer answerer;
    answerer.rejectNext(); // nothing may ask
    form.button(QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(answerer.answeredCount(), 0);
    const NntpServer *record = form.dialog.server;
    QVERIFY(record);
    QCOMPARE(record->strHost, QString(512, QLatin1Char('h')));
    QCOMPARE(record->strNickname, QString(256, QLatin1Char('n')));
    QCOMPARE(record->strLogin, QString(512, QLatin1Char('l')));
    QCOMPARE(record->strPassword, QString(512, QLatin1Char('p')));

    ServersConfiguration stored;
    // A fresh record with the dialog's fields and id 1 goes through a save and a separate load,
    // and each text must read back equal to what the dialog gave.
    auto *server = new NntpServer;
    server->copyRecordFieldsFrom(*record);
    server->iId = 1;
    stored.listServers.append(server);
    QVERIFY(stored.saveServers());
    ServersConfiguration loaded;
    loaded.loadServers();
    QCOMPARE(loaded.listServers.size(), 1);
    const NntpServer *read = loaded.listServers.first();
    QCOMPARE(read->strHost, record->strHost);
    QCOMPARE(read->strNickname, record->strNickname);
    QCOMPARE(read->strLogin, record->strLogin);
    QCOMPARE(read->strPassword, record->strPassword);
}

// A server stored before the fields were bounded opens with its texts whole; Ok keeps them as
// long as the record still fits, and otherwise says so rather than storing a server that is
// gone at the next start.
void tst_DialogServerManagement::longerStoredTextsAreKept_data()
{
    QTest::addColumn<int>("loginLength");
    QTest::addColumn<int>("passwordLength");
    QTest::addColumn<bool>("fits");
    QTest::newRow("still fits") << 1200 << 600 << true;
    QTest::newRow("too long together") << 1500 << 600 << false;
}

void tst_DialogServerManagement::longerStoredTextsAreKept()
{
    QFETCH(int, loginLength);
    QFETCH(int, passwordLength);
    QFETCH(bool, fits);
    // The setters take texts longer than the fields' limits. 1200 plus 600 characters still fits
    // beside the address and nickname; 1500 plus 600 does not.
    const QString login(loginLength, QLatin1Char('l'));
    const QString password(passwordLength, QLatin1Char('p'));
    DialogServerManagement dialog;
    dialog.setServerName(QStringLiteral("news.example.net"));
    dialog.setServerNickname(QStringLiteral("Provider"));
    dialog.setAuthentication(login, password);
    // Shown non-modal, so that the only modal window the answerer meets is the refusal box.
    dialog.setModal(false);
    dialog.show();
    ModalAnswerer answerer;
    answerer.pressNext(QMessageBox::Ok);
    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
    // When the record fits, no box appears and the login and password are stored at full length.
    if (fits) {
        QCOMPARE(answerer.answeredCount(), 0);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.server->strLogin, login);
        QCOMPARE(dialog.server->strPassword, password);
        return;
    }
    // Otherwise one critical box refuses, the dialog stays open without a record, and focus goes
    // to the login field.
    QCOMPARE(answerer.answeredCount(), 1);
    QCOMPARE(answerer.seen().first().icon, QMessageBox::Critical);
    QCOMPARE(answerer.seen().first().text,
             QStringLiteral("The address, nickname, login and password are too long together to be saved"));
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.server);
    QVERIFY(dialog.focusWidget());
    QCOMPARE(dialog.focusWidget()->objectName(), QStringLiteral("lineEditLogin"));
}

void tst_DialogServerManagement::connectionCountSetter_data()
{
    QTest::addColumn<uint>("count");
    QTest::addColumn<QString>("expect");
    // 0 is raised to 1 and 250 lowered to 100, the ends of the combo's range. Values inside the
    // range are selected as they are.
    QTest::newRow("0") << 0u << QStringLiteral("1");
    QTest::newRow("1") << 1u << QStringLiteral("1");
    QTest::newRow("42") << 42u << QStringLiteral("42");
    QTest::newRow("100") << 100u << QStringLiteral("100");
    QTest::newRow("250") << 250u << QStringLiteral("100");
}

void tst_DialogServerManagement::connectionCountSetter()
{
    QFETCH(uint, count);
    ServerEditorForm form;
    form.dialog.setNbConnections(count);
    QTEST(form.find<QComboBox>(QStringLiteral("comboBoxNbConnections"))->currentText(), "expect");
}

// ---------------------------------------------------------------------------------------
// Counter

void tst_DialogServerManagement::counter_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("expectText");
    QTest::addColumn<bool>("expectResetEnabled");
    // A server never given a counter shows "0 KiB" with the reset button disabled, just like a
    // counter set to 0 bytes.
    QTest::newRow("new server") << false << quint64(0) << QStringLiteral("0 KiB") << false;
    QTest::newRow("0 bytes") << true << quint64(0) << QStringLiteral("0 KiB") << false;
    // 1023 bytes still shows "0 KiB", yet the button is enabled: any nonzero count can be reset,
    // whatever the display rounds to.
    QTest::newRow("1023 bytes") << true << quint64(1023) << QStringLiteral("0 KiB") << true;
    // 3 × 512 MiB is one and a half GiB, shown with one decimal.
    QTest::newRow("1.5 GiB") << true << quint64(3) * 512 * 1024 * 1024 << QStringLiteral("1.5 GiB") << true;
    // 2 × 1024^4 bytes reaches the TiB unit.
    QTest::newRow("2 TiB") << true << quint64(2) * 1024 * 1024 * 1024 * 1024 << QStringLiteral("2 TiB") << true;
}

void tst_DialogServerManagement::counter()
{
    QFETCH(bool, set);
    QFETCH(quint64, bytes);
    const QDateTime since(QDate(2023, 11, 7), QTime(8, 15, 30));
    ServerEditorForm form;
    if (set)
        form.dialog.setCounter(bytes, since);
    QTEST(form.field(QStringLiteral("lineEditCounter"))->text(), "expectText");
    QTEST(form.button(QStringLiteral("pushButtonResetCounter"))->isEnabled(), "expectResetEnabled");
    // Once a counter is set, the date label uses the default QLocale's short format; otherwise it
    // keeps the text it was built with.
    QCOMPARE(form.label(QStringLiteral("labelDateCounter"))->text(),
             set ? QLocale().toString(since, QLocale::ShortFormat) : QStringLiteral("Date Counter"));
}

void tst_DialogServerManagement::counterReset_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Ok resets") << int(QMessageBox::Ok);
    QTest::newRow("No keeps") << int(QMessageBox::No);
}

void tst_DialogServerManagement::counterReset()
{
    QFETCH(int, answer);
    const QDateTime since(QDate(2023, 11, 7), QTime(8, 15, 30));
    ServerEditorForm form;
    form.dialog.setCounter(quint64(7) * 1024 * 1024, since);
    // Taken one second before the click, so the reset time shown afterwards is checked against the
    // minute of this moment.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    ModalAnswerer answerer;
    QPointer<QWidget> parentOfBox;
    // The handler records the box's parent before answering. QPointer clears itself if that parent
    // is destroyed, so the comparison after the box closes never reads a freed widget.
    answerer.handleNext([&parentOfBox, answer](QWidget *widget) {
        auto *question = qobject_cast<QMessageBox *>(widget);
        parentOfBox = question->parentWidget();
        // Clicks the button of the row's answer, Ok or No.
        question->button(QMessageBox::StandardButton(answer))->click();
    });
    form.button(QStringLiteral("pushButtonResetCounter"))->click();
    QCOMPARE(answerer.answeredCount(), 1);
    // Over the editor that asks, never behind it.
    QCOMPARE(parentOfBox.data(), &form.dialog);
    const ModalAnswerer::Seen &box = answerer.seen().first();
    QCOMPARE(box.title, AppVersion::displayName());
    // The question has an empty main text and puts everything in informativeText, with Ok as the
    // default button.
    QCOMPARE(box.text, QString());
    QCOMPARE(box.informativeText, QStringLiteral("Do you really want to reset your counter ?"));
    QCOMPARE(box.defaultButton, QMessageBox::Ok);

    const QString counter = form.field(QStringLiteral("lineEditCounter"))->text();
    const QString date = form.label(QStringLiteral("labelDateCounter"))->text();
    // No keeps the count, its date and an enabled reset button.
    if (answer == QMessageBox::No) {
        QVERIFY(!form.dialog.isCounterReset());
        QCOMPARE(counter, QStringLiteral("7 MiB"));
        QCOMPARE(date, QLocale().toString(since, QLocale::ShortFormat));
        QVERIFY(form.button(QStringLiteral("pushButtonResetCounter"))->isEnabled());
        return;
    }
    QVERIFY(form.dialog.isCounterReset());
    // After a reset the count reads "0 byte", not the "0 KiB" a new server shows.
    QCOMPARE(counter, QStringLiteral("0 byte"));
    // Shown to the minute.
    const QDateTime shown = QLocale().toDateTime(date, QLocale::ShortFormat);
    // The shown time has no seconds, so the lower bound is cut down to its minute. If before is
    // 10:41:59, any shown time from 10:41 up to now passes.
    const QDateTime beforeToTheMinute(before.date(), QTime(before.time().hour(), before.time().minute()));
    QVERIFY2(shown.isValid() && shown >= beforeToTheMinute && shown <= QDateTime::currentDateTime(), qPrintable(date));
    // The reset button is disabled once the counter is zero.
    QVERIFY(!form.button(QStringLiteral("pushButtonResetCounter"))->isEnabled());

    // The confirmation is reported with the accepted record; nothing else changes.
    form.type(QStringLiteral("lineEditServerName"), QStringLiteral("news.example.net"));
    // The address is typed so that Ok is accepted, and isCounterReset stays true on the accepted
    // dialog.
    form.button(QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
    QVERIFY(form.dialog.isCounterReset());
}

void tst_DialogServerManagement::counterDateInTheLanguagesForm_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("date");
    // Each expected text is the language's own short format for the same moment; they differ in
    // the order of day and month, in the year's digits and in the clock.
    QTest::newRow("English") << "en" << "11/7/23 8:15 AM";
    QTest::newRow("German") << "de" << "07.11.23 08:15";
    QTest::newRow("French") << "fr" << "07/11/2023 08:15";
    QTest::newRow("Spanish") << "es" << "7/11/23 8:15";
}

// The date the counter counts from is written as the language of the window writes dates, on a
// system of another language too.
void tst_DialogServerManagement::counterDateInTheLanguagesForm()
{
    QFETCH(QString, language);
    QFETCH(QString, date);
    AppTranslations translations;
    // The row fails here unless the requested translations are the ones installed.
    QCOMPARE(translations.install(language), language);
    ServerEditorForm form;
    form.dialog.setCounter(quint64(7) * 1024 * 1024, QDateTime(QDate(2023, 11, 7), QTime(8, 15, 30)));
    QCOMPARE(form.label(QStringLiteral("labelDateCounter"))->text(), date);
    // A picture is kept only for German.
    if (language == QLatin1String("de"))
        WidgetPicture::save(&form.dialog, QStringLiteral("DialogServerManagement_counter_de"));
}

void tst_DialogServerManagement::returnPressesNoButton()
{
    ServerEditorForm form;
    ModalAnswerer answerer;
    answerer.rejectNext();
    form.type(QStringLiteral("lineEditServerName"), QStringLiteral("127.0.0.1"));
    // The fields name the running plain server, so a test started by a stray key would connect and
    // create a thread; instanceCount 0 shows that none started.
    form.dialog.setServerPort(server.port());
    // Enter in the nickname field and Return on the dialog neither accept it nor start a test, and
    // no box appears.
    QTest::keyClick(form.field(QStringLiteral("lineEditServerNickname")), Qt::Key_Enter);
    QTest::keyClick(&form.dialog, Qt::Key_Return);
    QVERIFY(form.dialog.isVisible());
    QVERIFY(!form.isTesting());
    QCOMPARE(ThreadTestConnection::instanceCount(), 0);
    QCOMPARE(answerer.answeredCount(), 0);
    QCOMPARE(form.dialog.result(), int(QDialog::Rejected));
    // Escape rejects the dialog and hides it.
    QTest::keyClick(&form.dialog, Qt::Key_Escape);
    QVERIFY(!form.dialog.isVisible());
    QCOMPARE(form.dialog.result(), int(QDialog::Rejected));
}

// ---------------------------------------------------------------------------------------
// Connection test against the test news server

void tst_DialogServerManagement::connectionTest_data()
{
    QTest::addColumn<Faults>("faults");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("serverNeedsLogin");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expectError"); // empty: success

    // Each row changes fields of a fresh Faults value, which is reset afterwards. Default faults
    // give the 200 greeting and normal replies of the first row.
    Faults f;
    // An empty expectError means the row expects the success box.
    QTest::newRow("greeting 200, HELP") << f << false << false << QString() << QString() << QString();
    f.greeting = NntpTestServer::Greeting::PostingDisabled;
    QTest::newRow("greeting 201") << f << false << false << QString() << QString() << QString();
    f = Faults();
    f.greeting = NntpTestServer::Greeting::Wrong;
    // A 502 greeting is reported as the server's line, line end included; failure() then drops the
    // "Error: " prefix.
    QTest::newRow("greeting 502") << f << false << false << QString() << QString()
        << QStringLiteral("Error: 502 service permanently unavailable\r\n");
    f = Faults();
    // A 480 reply to HELP is reported as a login problem, with advice to check the credentials.
    f.helpReply = "480 authentication required";
    QTest::newRow("HELP refused for want of a login") << f << false << false << QString() << QString()
        << QStringLiteral("Error: the server requires a login (480 authentication required): check the login and "
                          "password of this server");
    f = Faults();
    f.helpReply = "502 no help here";
    // Other HELP refusals come back as the server's raw line without the prefix, so failure()
    // inserts them unchanged.
    QTest::newRow("HELP refused") << f << false << false << QString() << QString()
        << QStringLiteral("502 no help here\r\n");
    f = Faults();
    // HELP is answered without a log-in, articles are not: the test asks one harmless command more.
    QTest::newRow("login wanted, none given") << f << false << true << QString() << QString()
        << QStringLiteral("Error: the server requires a login (480 authentication required): check the login and "
                          "password of this server");
    f = Faults();
    // f is default again here and in the next row, where only the password differs from the one
    // the server wants.
    QTest::newRow("381 then log-in accepted") << f << false << true << User << Password << QString();
    QTest::newRow("481 wrong password") << f << false << true << User << QStringLiteral("wrong")
        << QStringLiteral("Error: Authentication failed/rejected (481): check the login and password of this server");
    // This change carries into the next row only, since f is reset after it.
    f.passReply = "502 unavailable";
    QTest::newRow("502 to the password") << f << false << true << User << Password
        << QStringLiteral("Error: Command unavailable (502): check the login and password of this server");
    f = Faults();
    // The user command answered with 502 instead of 381 ends the log-in before any password is
    // sent.
    f.userReply = "502 no such user";
    QTest::newRow("no 381 to the user") << f << false << true << User << Password
        << QStringLiteral("Error: AUTHINFO USER 381, no password asked: check the login and password of this server");
    f = Faults();
    f.greeting = NntpTestServer::Greeting::None;
    // No greeting at all: the row's time-out of 1500 ms runs out, and the message points to a TLS
    // port.
    QTest::newRow("stall past the time-out") << f << false << false << QString() << QString()
        << QStringLiteral("Error: no greeting from the server within 1.5 s: is it a TLS port (SSL)?");
    f = Faults();
    // A 2500 ms delay, a full second past the time-out, so the log-in goes unanswered in time.
    f.loginDelayMs = ShortTimeout + 1000;
    QTest::newRow("no answer to the log-in") << f << false << true << User << Password
        << QStringLiteral("Error: No answer from server while sending AUTHINFO USER command");
    f = Faults();
    // The TLS server's self-signed certificate is trusted by the SHA-256 that connectionTest sets
    // on the dialog, so the result box is the only box.
    QTest::newRow("TLS, self-signed certificate trusted by its fingerprint") << f << true << false << QString()
                                                                              << QString() << QString();
    QTest::newRow("TLS with log-in") << f << true << true << User << Password << QString();
}

void tst_DialogServerManagement::connectionTest()
{
    QFETCH(Faults, faults);
    QFETCH(bool, tls);
    QFETCH(bool, serverNeedsLogin);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, expectError);

    NntpTestServer &target = tls ? tlsServer : server;
    target.setDefaultConnectionFaults(faults);
    // Credentials are demanded only when the row asks; empty strings mean no log-in.
    target.setCredentials(serverNeedsLogin ? User : QString(), serverNeedsLogin ? Password : QString());

    ServerEditorForm form;
    // The short time-out keeps the stall and slow log-in rows at seconds instead of the 30 s
    // connection time-out stalledTestLeavesDialogResponsive waits on.
    form.dialog.setConnectionTestTimeout(ShortTimeout);
    form.enterServer(target.port(), tls, login, password);
    // For TLS rows this trusts the certificate the server will show.
    form.dialog.setTrustedCertificate(target.certificate().sha256());

    ModalAnswerer answerer;
    // acceptNext closes the one result box expected.
    answerer.acceptNext();
    form.testButton()->click();
    // While it runs: the stop role, Ok and Cancel disabled.
    QVERIFY(form.isTesting());
    QVERIFY(!form.button(QStringLiteral("pushButtonOk"))->isEnabled());
    QCOMPARE(form.testButton()->toolTip(), QStringLiteral("Stop the current connection test"));
    QVERIFY(showsImage(form.testButton()->icon(), QStringLiteral(":/images/stop.png")));
    QCOMPARE(form.info(), QStringLiteral("Testing the connection..."));
    if (QTest::currentDataTag() == QLatin1String("stall past the time-out"))
        WidgetPicture::save(&form.dialog, QStringLiteral("DialogServerManagement_testing"));

    // The box arrives first and the testing state ends afterwards, so both waits are needed before
    // the back-to-rest checks.
    QVERIFY(answerer.waitForAnswered(1, 30000));
    QTRY_VERIFY_WITH_TIMEOUT(!form.isTesting(), 60000);
    const ModalAnswerer::Seen &box = answerer.seen().first();
    QCOMPARE(box.title, QStringLiteral("Tessaquill+"));
    if (expectError.isEmpty()) {
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.text, Success);
        QCOMPARE(form.info(), Success);
    } else {
        QCOMPARE(box.icon, QMessageBox::Critical);
        // The box shows the error as delivered, trailing line end included, while the info label
        // shows it trimmed.
        QCOMPARE(box.text, failure(expectError));
        QCOMPARE(form.info(), failure(expectError.trimmed()));
    }
    // Back to rest.
    QCOMPARE(form.testButton()->toolTip(), QStringLiteral("Test the connection"));
    QVERIFY(showsImage(form.testButton()->icon(), QStringLiteral(":/images/connection_test.png")));
    QVERIFY(form.button(QStringLiteral("pushButtonOk"))->isEnabled());
    QVERIFY(form.button(QStringLiteral("pushButtonCancel"))->isEnabled());
    if (QTest::currentDataTag() == QLatin1String("381 then log-in accepted"))
        WidgetPicture::save(&form.dialog, QStringLiteral("DialogServerManagement_result"));

    // The session went to the server the fields name, with their credentials.
    const QStringList commands = target.commands();
    // On success, a log-in row must have sent AUTHINFO USER with the typed login, and a row
    // without log-in must have sent HELP. Failing rows are not checked for commands.
    if (serverNeedsLogin && expectError.isEmpty())
        QVERIFY2(commands.contains(QStringLiteral("AUTHINFO USER ") + login), qPrintable(commands.join(QLatin1Char('|'))));
    if (!serverNeedsLogin && expectError.isEmpty())
        QVERIFY2(commands.contains(QStringLiteral("HELP")), qPrintable(commands.join(QLatin1Char('|'))));
    // Nothing of the dialog is stored by a test.
    QVERIFY(!form.dialog.server);
    // The thread is waited for inside the test as well, so its end belongs to this row.
    QVERIFY(ServerEditorForm::waitForTestThreadsGone());
}

void tst_DialogServerManagement::connectionTestToRefusedPort()
{
    // A port that was free a moment ago; 0 means none could be found and fails the test.
    const quint16 port = refusedPort();
    QVERIFY(port != 0);
    ServerEditorForm form;
    form.dialog.setConnectionTestTimeout(ShortTimeout);
    form.enterServer(port, false);
    ModalAnswerer answerer;
    ModalAnswerer::Seen box;
    // runTest must succeed and hand back the result box it saw.
    QVERIFY(form.runTest(answerer, box));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // "Connection refused" has no prefix, so the template receives it unchanged.
    QCOMPARE(box.text, failure(QStringLiteral("Connection refused")));
}

void tst_DialogServerManagement::serverTextIsNotMarkup()
{
    Faults f;
    // A HELP refusal whose text carries HTML tags, which the dialog must show as characters.
    f.helpReply = "502 <b>not</b> <img src=\"file:///etc/passwd\">";
    server.setDefaultConnectionFaults(f);
    ServerEditorForm form;
    form.enterServer(server.port(), false);
    ModalAnswerer answerer;
    Qt::TextFormat boxFormat = Qt::AutoText;
    // The handler reads the box's text format while the box is still open, then accepts it.
    answerer.handleNext([&boxFormat](QWidget *window) {
        auto *box = qobject_cast<QMessageBox *>(window);
        boxFormat = box->textFormat();
        box->accept();
    });
    form.testButton()->click();
    QVERIFY(answerer.waitForAnswered(1, 30000));
    QTRY_VERIFY_WITH_TIMEOUT(!form.isTesting(), 60000);
    const QString error = QStringLiteral("502 <b>not</b> <img src=\"file:///etc/passwd\">");
    // The box text keeps the server's line end and the label's text does not. Both use plain text,
    // so the tags show literally.
    QCOMPARE(answerer.seen().first().text, failure(error + QStringLiteral("\r\n")));
    QCOMPARE(boxFormat, Qt::PlainText);
    QCOMPARE(form.info(), failure(error));
    QCOMPARE(form.label(QStringLiteral("labelInfoTestConnection"))->textFormat(), Qt::PlainText);
}

void tst_DialogServerManagement::resultGoesWhenFieldsChange()
{
    ServerEditorForm form;
    ModalAnswerer answerer;
    ModalAnswerer::Seen box;

    // Each change of a field that the test depends on brings the resting text back.
    const QList<std::function<void()>> changes = {
        [&] { form.type(QStringLiteral("lineEditServerName"), QStringLiteral("localhost")); },
        [&] { form.type(QStringLiteral("lineEditPort"), QStringLiteral("1")); },
        [&] { form.setChecked(QStringLiteral("checkBoxSecuredConnection"), true); },
        [&] { form.setChecked(QStringLiteral("checkBoxAuthentication"), true); },
    };
    for (int i = 0; i < changes.size(); ++i) {
        // enterServer is called each round so that the next test again targets the running server
        // and can succeed.
        form.enterServer(server.port(), false);
        QVERIFY(form.runTest(answerer, box));
        QCOMPARE(box.text, Success);
        QCOMPARE(form.info(), Success);
        changes.at(i)();
        QVERIFY2(form.info() == Resting, qPrintable(QString::number(i)));
    }

    // A field changed while the test runs: the result shows in its box, not in the label.
    Faults slow;
    // A 300 ms delay before the greeting keeps the test running long enough to change a field
    // during it.
    slow.greetingDelayMs = 300;
    server.setDefaultConnectionFaults(slow);
    form.enterServer(server.port(), false);
    // Counted before the click, so the wait below is for this test's box and not an earlier one.
    const int answered = answerer.answeredCount();
    answerer.acceptNext();
    form.testButton()->click();
    QVERIFY(form.isTesting());
    form.setChecked(QStringLiteral("checkBoxAuthentication"), true);
    // During a test, a field change leaves the testing text in place.
    QCOMPARE(form.info(), QStringLiteral("Testing the connection..."));
    QVERIFY(answerer.waitForAnswered(answered + 1, 30000));
    QTRY_VERIFY_WITH_TIMEOUT(!form.isTesting(), 60000);
    QCOMPARE(answerer.seen().constLast().text, Success);
    // The success shows in the box, but the label returns to the resting text because a field
    // changed while the test ran.
    QCOMPARE(form.info(), Resting);
}

void tst_DialogServerManagement::stalledTestLeavesDialogResponsive()
{
    NntpTestServer silent;
    QVERIFY(startSilent(silent));

    // The connection's own time-out (30 s): the test stalls until the server goes.
    ServerEditorForm form;
    form.enterServer(silent.port(), false);
    ModalAnswerer answerer;
    answerer.rejectNext();
    form.testButton()->click();
    QVERIFY(form.isTesting());
    // A short wait lets the test thread come into being, and exactly one is counted.
    QTest::qWait(50);
    QCOMPARE(ThreadTestConnection::instanceCount(), 1);

    // Typing still works; Escape and the window's close button do nothing.
    form.type(QStringLiteral("lineEditServerNickname"), QStringLiteral("still typing"), false);
    QCOMPARE(form.field(QStringLiteral("lineEditServerNickname"))->text(), QStringLiteral("still typing"));
    // While a test runs, Escape and close() are refused and the dialog stays visible, but typing
    // still reaches the fields.
    QTest::keyClick(&form.dialog, Qt::Key_Escape);
    QVERIFY(form.dialog.isVisible());
    QVERIFY(!form.dialog.close());
    QVERIFY(form.dialog.isVisible());

    // The stop button gives the dialog back at once, while the thread still waits.
    form.testButton()->click();
    QVERIFY(!form.isTesting());
    QCOMPARE(form.info(), Resting);
    QCOMPARE(form.testButton()->toolTip(), QStringLiteral("Test the connection"));
    QVERIFY(showsImage(form.testButton()->icon(), QStringLiteral(":/images/connection_test.png")));
    QCOMPARE(ThreadTestConnection::instanceCount(), 1);

    // The interrupted test ends when the server goes; its result shows nothing.
    silent.stop();
    QVERIFY(ServerEditorForm::waitForTestThreadsGone());
    // The short wait delivers anything the finished thread posted before the checks run.
    QTest::qWait(50);
    QCOMPARE(answerer.answeredCount(), 0);
    QCOMPARE(form.info(), Resting);

    // Escape and the close button work again.
    QTest::keyClick(&form.dialog, Qt::Key_Escape);
    QVERIFY(!form.dialog.isVisible());
    QCOMPARE(form.dialog.result(), int(QDialog::Rejected));
}

void tst_DialogServerManagement::closingDuringTestNeitherBlocksNorCrashes()
{
    NntpTestServer silent;
    QVERIFY(startSilent(silent));

    QWidget window;
    // Given a parent widget, then deleted directly below while its test runs.
    auto *dialog = new DialogServerManagement(&window);
    dialog->setModal(false); // the answerer is there for boxes only
    window.show();
    dialog->show();
    dialog->setServerName(QStringLiteral("127.0.0.1"));
    dialog->setServerNickname(QStringLiteral("silent"));
    dialog->setServerPort(silent.port());
    ModalAnswerer answerer;
    answerer.rejectNext();
    // The slot is called directly, without a click, to start the test.
    dialog->slotTestConnection();
    // Waits until the silent server holds the connection, so the thread is inside the test when
    // the dialog goes.
    QTRY_COMPARE_WITH_TIMEOUT(silent.connectionCount(), 1, 60000);

    // The window that holds the dialog goes while the test waits for a greeting: the dialog
    // is destroyed without waiting for the thread, which is left running.
    delete dialog;
    // The thread outlives its dialog. Stopping the server below lets it finish, and no box may
    // appear, since its dialog is gone.
    QCOMPARE(ThreadTestConnection::instanceCount(), 1);
    silent.stop();
    QVERIFY(ServerEditorForm::waitForTestThreadsGone());
    QTest::qWait(50);
    QCOMPARE(answerer.answeredCount(), 0);
}

void tst_DialogServerManagement::resultOfInterruptedTestIsDropped()
{
    // The result is already waiting in the event queue when the user clicks stop.
    ServerEditorForm form;
    form.enterServer(server.port(), false);
    ModalAnswerer answerer;
    answerer.rejectNext();
    // The default server answers at once. serverSawCloses waits for its session to close without
    // running the event loop, so the result is posted but not yet delivered.
    form.testButton()->click();
    QVERIFY(serverSawCloses(server, 1));
    // Stop is clicked with the result still queued.
    form.testButton()->click();
    QVERIFY(!form.isTesting());

    // Waiting for the thread and then a short qWait deliver the queued result, which the dialog
    // must ignore: no box, the resting text, and Ok enabled again.
    QVERIFY(ServerEditorForm::waitForTestThreadsGone());
    QTest::qWait(50);
    QCOMPARE(answerer.answeredCount(), 0);
    QCOMPARE(form.info(), Resting);
    QVERIFY(form.button(QStringLiteral("pushButtonOk"))->isEnabled());
}

void tst_DialogServerManagement::newTestAfterInterruption()
{
    NntpTestServer silent;
    QVERIFY(startSilent(silent));

    ServerEditorForm form;
    form.enterServer(silent.port(), false);
    ModalAnswerer answerer;
    form.testButton()->click();
    // The first test waits on the silent server, and stop returns the dialog to rest while that
    // thread keeps waiting.
    QTRY_COMPARE_WITH_TIMEOUT(silent.connectionCount(), 1, 60000);
    form.testButton()->click(); // stop
    QVERIFY(!form.isTesting());

    // A second test, to a server that answers, runs in a thread of its own beside the first.
    // Openings take turns: it goes on once the first one has given up.
    form.type(QStringLiteral("lineEditPort"), QString::number(server.port()));
    answerer.acceptNext();
    form.testButton()->click();
    QVERIFY(form.isTesting());
    // Two threads at once: the stopped one, still waiting, and the new one.
    QCOMPARE(ThreadTestConnection::instanceCount(), 2);
    // Stopping the silent server ends the first test, after which the second can open its
    // connection and succeed.
    silent.stop();
    QVERIFY(answerer.waitForAnswered(1, 30000));
    QTRY_VERIFY_WITH_TIMEOUT(!form.isTesting(), 60000);
    QCOMPARE(answerer.seen().first().text, Success);
    QCOMPARE(form.info(), Success);
    QVERIFY(serverSawCloses(server, 1));
    QVERIFY(ServerEditorForm::waitForTestThreadsGone());

    // A result posted before a stop click neither ends a newer test nor shows: the newer test
    // fails, so its box tells the two apart.
    server.clearEvents();
    form.testButton()->click();
    QVERIFY(serverSawCloses(server, 1));
    // This stop leaves a success result queued, since serverSawCloses ran no event loop.
    form.testButton()->click(); // stop, with the result queued
    Faults wrong;
    wrong.greeting = NntpTestServer::Greeting::Wrong;
    // The next test meets a 502 greeting, so its box differs from the queued success.
    server.setDefaultConnectionFaults(wrong);
    answerer.acceptNext();
    answerer.acceptNext(); // spare: a wrongly shown stale result must not hang the test
    form.testButton()->click(); // a new test, before the queued result is delivered
    QVERIFY(form.isTesting());
    // Waits for the second box of the whole test, which must be the new test's failure; a stale
    // success shown here would take that place.
    QVERIFY(answerer.waitForAnswered(2, 30000));
    QTRY_VERIFY_WITH_TIMEOUT(!form.isTesting(), 60000);
    QCOMPARE(answerer.seen().at(1).text, failure(QStringLiteral("Error: 502 service permanently unavailable\r\n")));
    QVERIFY(ServerEditorForm::waitForTestThreadsGone());
    // Exactly two boxes in all, so the spare acceptNext went unused.
    QCOMPARE(answerer.answeredCount(), 2);
}

// A server whose self-signed certificate the test refuses: the box says why, with the
// certificate's fingerprint, and the user trusts it; the test runs again and logs in, and the
// record keeps the fingerprint. The server then shows another certificate: refused again, said
// so, and the trust stays with the first one when the user does not trust the new one.
void tst_DialogServerManagement::trustStaysWithItsServer_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kept");
    // A different address or port makes another server, so the trust is dropped.
    QTest::newRow("another address") << "lineEditServerName" << "news.other.example" << false;
    QTest::newRow("another port") << "lineEditPort" << "5563" << false;
    // Addresses compare without regard to letter case, so capitals keep the trust.
    QTest::newRow("the same address in capitals") << "lineEditServerName" << "NEWS.EXAMPLE" << true;
    // Typing the same port again changes nothing.
    QTest::newRow("the same port typed again") << "lineEditPort" << "563" << true;
    // The nickname is not part of what identifies the server.
    QTest::newRow("another nickname") << "lineEditServerNickname" << "renamed" << true;
}

// A server edited with a certificate trusted by its fingerprint keeps the trust while its address
// and port stay; another address or port is another server, which the trust never reaches: the
// editor forgets it, and the server it gives has none.
void tst_DialogServerManagement::trustStaysWithItsServer()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, kept);
    ServerEditorForm form;
    form.dialog.setServerName(QStringLiteral("news.example"));
    form.dialog.setServerNickname(QStringLiteral("news"));
    form.dialog.setSecuredConnection(true);
    form.dialog.setServerPort(563);
    // 32 identical bytes, the length of a SHA-256 digest; only equality with it is ever checked.
    const QByteArray sha256(32, '\x5a');
    form.dialog.setTrustedCertificate(sha256);
    QLabel *trusted = form.label(QStringLiteral("labelTrustedCertificate"));
    // The trusted-certificate label shows as soon as a fingerprint is set.
    QVERIFY(trusted->isVisible());
    // Typing replaces the field's text. When the address or port then differs, the label hides and
    // trustedCertificate() returns an empty array.
    form.type(field, text);
    QCOMPARE(trusted->isVisible(), kept);
    QCOMPARE(form.dialog.trustedCertificate(), kept ? sha256 : QByteArray());
}

void tst_DialogServerManagement::sslKeepsATypedPort_data()
{
    QTest::addColumn<bool>("ssl");
    QTest::addColumn<QString>("port"); // as the field holds it before the box is clicked
    QTest::addColumn<QString>("expectPort");
    // Ticking keeps a typed port that is not a default.
    QTest::newRow("ticked beside a typed port") << false << "12119" << "12119";
    QTest::newRow("unticked beside a typed port") << true << "8563" << "8563";
    // The plain default is swapped for the SSL one, and the next row swaps it back.
    QTest::newRow("ticked beside 119") << false << "119" << "563";
    QTest::newRow("unticked beside 563") << true << "563" << "119";
    // An empty field receives the default of the new state.
    QTest::newRow("ticked beside an empty field") << false << "" << "563";
    QTest::newRow("unticked beside an empty field") << true << "" << "119";
    // 563 already is the SSL default, so ticking leaves it.
    QTest::newRow("ticked beside 563") << false << "563" << "563";
}

// The SSL box puts its own default port in place of the other one's, or in an empty field; a
// port the user typed stays.
void tst_DialogServerManagement::sslKeepsATypedPort()
{
    QFETCH(bool, ssl);
    QFETCH(QString, port);
    ServerEditorForm form;
    form.type(QStringLiteral("lineEditServerName"), QStringLiteral("news.example"));
    // The box is first set to the row's starting state, then the port is typed, then the box is
    // flipped.
    form.setChecked(QStringLiteral("checkBoxSecuredConnection"), ssl);
    form.type(QStringLiteral("lineEditPort"), port, false);
    form.setChecked(QStringLiteral("checkBoxSecuredConnection"), !ssl);
    QTEST(form.field(QStringLiteral("lineEditPort"))->text(), "expectPort");
}

void tst_DialogServerManagement::sslAndTheTrust_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a port of its own") << 12563 << true;
    QTest::newRow("the default port") << 563 << false;
}

// A server trusted at a port of its own keeps its trust through the SSL box, since the port
// stays. At the default port, unticking the box moves the server to 119, where the trust does not
// reach: a line in the editor says so, and ticking the box again brings the trust back.
void tst_DialogServerManagement::sslAndTheTrust()
{
    QFETCH(int, port);
    QFETCH(bool, kept);
    ServerEditorForm form;
    form.dialog.setServerName(QStringLiteral("news.example"));
    form.dialog.setServerNickname(QStringLiteral("news"));
    form.dialog.setSecuredConnection(true);
    form.dialog.setServerPort(uint(port));
    const QByteArray sha256(32, '\x5a');
    form.dialog.setTrustedCertificate(sha256);
    QLabel *trusted = form.label(QStringLiteral("labelTrustedCertificate"));
    QLabel *notice = form.label(QStringLiteral("labelTrustNotCarried"));
    QVERIFY(notice);
    // The notice stays hidden until a port change costs the trust.
    QVERIFY(notice->isHidden());

    // Unticking at 563 moves the port to 119, another server: the trust is set aside, its label
    // hides, and the notice names both host and port pairs. At 12563 the port stays, and so does
    // the trust.
    form.setChecked(QStringLiteral("checkBoxSecuredConnection"), false);
    QCOMPARE(form.field(QStringLiteral("lineEditPort"))->text(), kept ? QString::number(port) : QStringLiteral("119"));
    QCOMPARE(trusted->isVisible(), kept);
    QCOMPARE(form.dialog.trustedCertificate(), kept ? sha256 : QByteArray());
    QCOMPARE(notice->isVisible(), !kept);
    if (!kept) {
        QCOMPARE(notice->text(), QStringLiteral("The certificate trusted at news.example:563 is not trusted at "
                                                "news.example:119, another server."));
        // The word-wrapped notice must be as tall as its text needs at its width, so no line is
        // cut.
        QVERIFY2(notice->height() >= notice->heightForWidth(notice->width()), "the line is cut");
        WidgetPicture::save(&form.dialog, QStringLiteral("DialogServerManagement_trustNotCarried"));
    }

    // Ticking again restores the earlier port and brings the set-aside trust back, so in either
    // row Ok stores the fingerprint.
    form.setChecked(QStringLiteral("checkBoxSecuredConnection"), true);
    QCOMPARE(form.field(QStringLiteral("lineEditPort"))->text(), QString::number(port));
    QVERIFY(trusted->isVisible());
    QVERIFY(notice->isHidden());
    form.button(QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(form.dialog.server->baTrustedCertificateSha256, sha256);
}

void tst_DialogServerManagement::certificateTrustedFromTheTest()
{
    QString error;
    // Two distinct self-signed identities: the first is trusted, and the second later replaces it
    // on the server.
    const TestCertificates::Identity first = TestCertificates::selfSigned(error);
    const TestCertificates::Identity second = TestCertificates::selfSigned(error);
    QVERIFY2(!first.isNull() && !second.isNull(), qPrintable(error));
    NntpTestServer own;
    // The server starts with the first identity and demands the shared credentials.
    QVERIFY2(own.start(first), qPrintable(own.errorString()));
    own.setCredentials(User, Password);

    ServerEditorForm form;
    form.dialog.setConnectionTestTimeout(ShortTimeout);
    form.enterServer(own.port(), true, User, Password);
    form.type(QStringLiteral("lineEditServerNickname"), QStringLiteral("own"));
    QLabel *trusted = form.label(QStringLiteral("labelTrustedCertificate"));
    // No fingerprint is set yet, so the trust label starts hidden.
    QVERIFY(trusted->isHidden());

    ModalAnswerer answerer;
    // The first box is the certificate question, answered with its trust button. The second is the
    // result of the test run again after trusting, and it is accepted.
    answerer.handleNext([](QWidget *box) {
        WidgetPicture::save(box, QStringLiteral("DialogServerManagement_certificateQuestion"));
        ModalAnswerer::clickButton(box, QStringLiteral("Trust this certificate"));
    });
    answerer.acceptNext();
    form.testButton()->click();
    QVERIFY(answerer.waitForAnswered(1, 60000));
    const ModalAnswerer::Seen question = answerer.seen().at(0);
    // The question names the host and the reason, with a warning icon.
    QCOMPARE(question.text, QStringLiteral("The certificate of 127.0.0.1 is self-signed."));
    QCOMPARE(question.icon, QMessageBox::Warning);
    // The second answer is the rerun's success, and testing ends after it.
    QVERIFY(answerer.waitForAnswered(2, 60000));
    QTRY_VERIFY_WITH_TIMEOUT(!form.isTesting(), 60000);
    const QString firstFingerprint = QString::fromLatin1(first.sha256().toHex(':').toUpper());
    // The fingerprint appears in the informative text as a paragraph of its own, four lines with a
    // blank line on each side.
    QVERIFY2(question.informativeText.contains(QStringLiteral("\n\n") + fingerprintLines(first.sha256())
                                               + QStringLiteral("\n\n")),
             qPrintable(question.informativeText));
    QCOMPARE(answerer.seen().at(1).text, Success);
    QCOMPARE(form.info(), Success);
    QVERIFY(trusted->isVisible());
    // The label puts 16 pairs on a line, while the tool tip ends with the four-line form used in
    // the question.
    QCOMPARE(trusted->text(), QStringLiteral("Certificate trusted by its fingerprint:\n")
                                  + CertificateFingerprint::text(first.sha256(), 16));
    QVERIFY(trusted->toolTip().endsWith(fingerprintLines(first.sha256())));
    WidgetPicture::save(&form.dialog, QStringLiteral("DialogServerManagement_certificateTrusted"));
    // The first session ended at the handshake, the second logged in.
    QVERIFY(own.commands().contains(QStringLiteral("AUTHINFO PASS ") + Password));
    QCOMPARE(own.commands().count(QStringLiteral("AUTHINFO USER ") + User), 1);

    // The server now shows the second certificate, and clearing the events makes commands() report
    // only the coming session.
    own.setCertificate(second);
    own.clearEvents();
    // This time the question is answered with "Do not trust it".
    answerer.clickNext(QStringLiteral("Do not trust it"));
    form.testButton()->click();
    QVERIFY(answerer.waitForAnswered(3, 60000));
    QTRY_VERIFY_WITH_TIMEOUT(!form.isTesting(), 60000);
    const ModalAnswerer::Seen changed = answerer.seen().at(2);
    // The question now also says the certificate is not the trusted one.
    QCOMPARE(changed.text, QStringLiteral("The certificate of 127.0.0.1 is self-signed and is not the one trusted for "
                                          "this server."));
    QVERIFY2(changed.informativeText.startsWith(QStringLiteral("This is not the certificate trusted for this server")),
             qPrintable(changed.informativeText));
    // The label shows the refusal error that TestCertificates::refusalError builds for that
    // reason.
    QCOMPARE(form.info(), failure(TestCertificates::refusalError(
                               QStringLiteral("is self-signed and is not the one trusted for this server"))));
    // The session ends without a single command reaching the server.
    QTRY_VERIFY_WITH_TIMEOUT(own.lastEventIsClose(), 30000);
    QCOMPARE(own.commands(), QStringList());
    QCOMPARE(answerer.answeredCount(), 3);

    form.button(QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
    // The first fingerprint is still the one kept: refusing the new certificate did not forget it.
    QCOMPARE(form.dialog.server->baTrustedCertificateSha256, first.sha256());
}

// An expired certificate is only shown: the user cannot trust it, and no second test runs.
void tst_DialogServerManagement::certificateThatCannotBeTrusted()
{
    TestCertificates certificates;
    QVERIFY2(certificates.make(), qPrintable(certificates.errorString()));
    const TestCertificates::Identity expired = certificates.issue(TestCertificates::Kind::Expired);
    QVERIFY2(!expired.isNull(), qPrintable(certificates.errorString()));
    // Built from the authority that issued the expired certificate and kept until the test ends.
    const TestCertificates::TrustedAuthority authority(certificates.authority());
    NntpTestServer own;
    QVERIFY2(own.start(expired), qPrintable(own.errorString()));

    ServerEditorForm form;
    form.dialog.setConnectionTestTimeout(ShortTimeout);
    form.enterServer(own.port(), true);
    ModalAnswerer answerer;
    // The only box is rejected. No second test follows, which answeredCount 1 confirms once the
    // threads are gone.
    answerer.handleNext([](QWidget *box) {
        WidgetPicture::save(box, QStringLiteral("DialogServerManagement_certificateExpired"));
        qobject_cast<QMessageBox *>(box)->reject();
    });
    form.testButton()->click();
    QVERIFY(answerer.waitForAnswered(1, 60000));
    QTRY_VERIFY_WITH_TIMEOUT(!form.isTesting(), 60000);
    const ModalAnswerer::Seen box = answerer.seen().first();
    // The box names the host and the expiry, with a critical icon rather than a warning.
    QCOMPARE(box.text, QStringLiteral("The certificate of 127.0.0.1 has expired (on 2020-02-01)."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The informative text says the certificate cannot be trusted and ends with its fingerprint in
    // four lines.
    QVERIFY2(box.informativeText.contains(QStringLiteral("This certificate cannot be trusted"))
                 && box.informativeText.endsWith(QStringLiteral("Its SHA-256 fingerprint:\n")
                                                 + fingerprintLines(expired.sha256())),
             qPrintable(box.informativeText));
    QVERIFY(ServerEditorForm::waitForTestThreadsGone());
    QCOMPARE(answerer.answeredCount(), 1);
    // Nothing was trusted: there is no fingerprint and the label is hidden.
    QVERIFY(form.dialog.trustedCertificate().isEmpty());
    QVERIFY(form.label(QStringLiteral("labelTrustedCertificate"))->isHidden());
}

// A server's trusted certificate shows in the editor, which keeps it in the record, or forgets
// it at the user's word.
void tst_DialogServerManagement::trustedCertificateShowsAndCanBeForgotten()
{
    // A fixed 32-byte fingerprint whose hex text can be checked directly in the label and tool
    // tip.
    const QByteArray fingerprint = QByteArray::fromHex("00112233445566778899aabbccddeeff0123456789abcdef0f1e2d3c4b5a6978");
    // Runs twice: once keeping the trust through Ok, once forgetting it first.
    for (bool forget : {false, true}) {
        ServerEditorForm form;
        form.enterServer(563, true);
        form.dialog.setTrustedCertificate(fingerprint);
        QLabel *label = form.label(QStringLiteral("labelTrustedCertificate"));
        QPushButton *forgetButton = form.button(QStringLiteral("pushButtonForgetCertificate"));
        QVERIFY(label->isVisible() && forgetButton->isVisible());
        // Label: 16 pairs per line on two lines, the first ending in a colon, the second without
        // one.
        QCOMPARE(label->text(), QStringLiteral("Certificate trusted by its fingerprint:\n00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:\n"
                                               "01:23:45:67:89:AB:CD:EF:0F:1E:2D:3C:4B:5A:69:78"));
        // Tool tip: an explanation, then eight pairs per line on four lines, the same form
        // fingerprintLines builds.
        QCOMPARE(label->toolTip(), QStringLiteral("The server's certificate is accepted when it is the one of this SHA-256 "
                                                  "fingerprint:\n00:11:22:33:44:55:66:77:\n88:99:AA:BB:CC:DD:EE:FF:\n"
                                                  "01:23:45:67:89:AB:CD:EF:\n0F:1E:2D:3C:4B:5A:69:78"));
        if (forget) {
            WidgetPicture::save(&form.dialog, QStringLiteral("DialogServerManagement_trustedCertificate"));
            // Forget hides both the label and its own button.
            forgetButton->click();
            QVERIFY(label->isHidden() && forgetButton->isHidden());
        }
        form.button(QStringLiteral("pushButtonOk"))->click();
        QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
        // The record carries the fingerprint only when it was not forgotten.
        QCOMPARE(form.dialog.server->baTrustedCertificateSha256, forget ? QByteArray() : fingerprint);
    }
}

// The editor reopened on a server with a trusted certificate, as the main window opens it (every
// field set before it shows), is laid out as the editor that has just trusted it in a test: every
// field at its height, the fingerprint's two lines whole.
void tst_DialogServerManagement::reopenedOnATrustedServerShowsEveryFieldWhole()
{
    const QByteArray fingerprint = QByteArray::fromHex("00112233445566778899aabbccddeeff0123456789abcdef0f1e2d3c4b5a6978");
    // Ten rounds of posting and processing let layout requests queued by earlier layout passes run
    // as well, before any size is read.
    const auto settle = [] {
        for (int round = 0; round < 10; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    // Reference editor with a fingerprint trusted after its fields were entered; its size is what
    // the editor below must reach.
    ServerEditorForm tested;
    tested.enterServer(563, true, User, Password);
    tested.dialog.setTrustedCertificate(fingerprint);
    settle();
    const QSize afterTheTest = tested.dialog.size();

    DialogServerManagement dialog;
    // This second editor shows the same kind of server (SSL, port 563, the same credentials and
    // fingerprint), so its size must equal the reference's.
    dialog.setWindowFlags(Qt::Sheet);
    dialog.setSecuredConnection(true);
    dialog.setServerName(QStringLiteral("127.0.0.1"));
    dialog.setServerPort(563);
    dialog.setServerNickname(QStringLiteral("127.0.0.1"));
    dialog.setNbConnections(1);
    dialog.setCounter(0, QDateTime::currentDateTime());
    dialog.setTrustedCertificate(fingerprint);
    dialog.setAuthentication(User, Password);
    dialog.setModal(false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    settle();
    WidgetPicture::save(&dialog, QStringLiteral("DialogServerManagement_reopenedTrusted"));
    QStringList squeezed;
    // Every visible named widget, leaving out Qt's internal qt_ children, is checked against the
    // height it needs.
    for (QWidget *widget : dialog.findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const auto *label = qobject_cast<QLabel *>(widget);
        // A word-wrapped label needs its height for its width; any other widget needs the height
        // of its minimum size hint.
        const int needed = label && label->wordWrap() ? label->heightForWidth(label->width())
                                                      : widget->minimumSizeHint().height();
        if (widget->height() < needed)
            squeezed << QStringLiteral("%1 is %2 high, needs %3").arg(widget->objectName()).arg(widget->height()).arg(needed);
    }
    // The failure lists the dialog's size and every widget found too short.
    QVERIFY2(squeezed.isEmpty(), qPrintable(QStringLiteral("%1x%2: ").arg(dialog.width()).arg(dialog.height())
                                            + squeezed.join(QStringLiteral("; "))));
    QCOMPARE(dialog.size(), afterTheTest);
}

// main() comes from QTEST_MAIN. The slots defined after it run as well, since moc lists every slot
// declared in the class.
QTEST_MAIN(tst_DialogServerManagement)
#include "tst_DialogServerManagement.moc"

// The result of a connection test (TLS with a login that takes a moment, as with many news
// servers) comes in a box over the editor that started it: parented to it, the active window,
// above the editor in the window manager's stack, and wide enough for its title. The editor,
// whose Ok and Cancel wait for the box, is a sheet of the main window, as the program opens it.
void tst_DialogServerManagement::resultBoxInFrontOfTheEditor()
{
    Faults slowLogin;
    // A log-in delay of 1500 ms, well inside the 30 s time-out set below, so the test succeeds
    // after a pause.
    slowLogin.loginDelayMs = 1500;
    tlsServer.setDefaultConnectionFaults(slowLogin);
    tlsServer.setCredentials(User, Password);

    QMainWindow owner;
    owner.resize(900, 700);
    // The owner is shown and made active first, so the editor above it can become the active
    // window in turn.
    QVERIFY(WindowStack::showActive(&owner));
    DialogServerManagement dialog(&owner);
    dialog.setWindowFlags(Qt::Sheet);
    dialog.setConnectionTestTimeout(30000);
    // Not modal itself, so that the answerer meets the box alone (as ServerEditorForm does).
    dialog.setModal(false);
    QVERIFY(WindowStack::showActive(&dialog));
    const auto field = [&dialog](const char *name) { return dialog.findChild<QLineEdit *>(QLatin1String(name)); };
    // Fields are filled on the widgets directly. The port is set after SSL is ticked, so the SSL
    // box cannot replace it.
    field("lineEditServerName")->setText(QStringLiteral("127.0.0.1"));
    dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxSecuredConnection"))->setChecked(true);
    field("lineEditPort")->setText(QString::number(tlsServer.port()));
    field("lineEditServerNickname")->setText(QStringLiteral("tls"));
    dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxAuthentication"))->setChecked(true);
    field("lineEditLogin")->setText(User);
    field("lineEditPassword")->setText(Password);
    // Trusting the TLS server's certificate leaves the result box as the only box.
    dialog.setTrustedCertificate(tlsServer.certificate().sha256());

    ModalAnswerer answerer;
    BoxInFront placement;
    int widthForTitle = 0;
    answerer.handleNext([&](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        // record() is given the box, the editor it belongs over, the windows owner, editor and box
        // in that order, and a picture name.
        placement.record(box, &dialog, {&owner, &dialog, box}, QStringLiteral("DialogServerManagement_resultInFront"));
        // The title width is measured while the box exists, for the check after it closes.
        widthForTitle = titleBarWidth(box->windowTitle());
        box->button(QMessageBox::Ok)->click();
    });
    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonTestConnection"))->click();
    QVERIFY(answerer.waitForAnswered(1, 30000));
    QCOMPARE(answerer.seen().first().text, Success);
    QVERIFY(placement.wasModal());
    // An empty string from fault() passes; any text is printed as the failure.
    const QString fault = placement.fault(&dialog, widthForTitle);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Cancel becomes enabled again only once the test has ended.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.findChild<QPushButton *>(QStringLiteral("pushButtonCancel"))->isEnabled(), 60000);
    QVERIFY(ServerEditorForm::waitForTestThreadsGone());
}

// A German user is asked in German, with the fingerprint, and trusts the certificate with the
// German button; the editor then shows the trusted fingerprint.
void tst_DialogServerManagement::certificateQuestionInGerman()
{
    QString error;
    const TestCertificates::Identity identity = TestCertificates::selfSigned(error);
    QVERIFY2(!identity.isNull(), qPrintable(error));
    NntpTestServer own;
    QVERIFY2(own.start(identity), qPrintable(own.errorString()));
    own.setCredentials(User, Password);
    AppTranslations translations;
    // The row fails here unless German is the language installed.
    QCOMPARE(translations.install(QStringLiteral("de")), QStringLiteral("de"));

    ServerEditorForm form;
    form.dialog.setConnectionTestTimeout(ShortTimeout);
    form.enterServer(own.port(), true, User, Password);
    form.type(QStringLiteral("lineEditServerNickname"), QStringLiteral("eigener"));
    ModalAnswerer answerer;
    answerer.handleNext([](QWidget *box) {
        WidgetPicture::save(box, QStringLiteral("DialogServerManagement_certificateQuestion_de"));
        // The trust button is found by its German label.
        ModalAnswerer::clickButton(box, QStringLiteral("Diesem Zertifikat vertrauen"));
    });
    answerer.acceptNext();
    form.testButton()->click();
    // Two boxes: the German question, then the German success box of the rerun.
    QVERIFY(answerer.waitForAnswered(2, 60000));
    QTRY_VERIFY_WITH_TIMEOUT(!form.isTesting(), 60000);

    const ModalAnswerer::Seen question = answerer.seen().at(0);
    QCOMPARE(question.text, QStringLiteral("Das Zertifikat von 127.0.0.1 ist selbstsigniert."));
    QVERIFY2(question.informativeText.contains(QStringLiteral("\n\n") + fingerprintLines(identity.sha256())
                                               + QStringLiteral("\n\n")),
             qPrintable(question.informativeText));
    QCOMPARE(answerer.seen().at(1).text, QStringLiteral("Die Verbindung zum Server war erfolgreich!"));
    QCOMPARE(form.dialog.trustedCertificate(), identity.sha256());
    QLabel *trusted = form.label(QStringLiteral("labelTrustedCertificate"));
    QVERIFY(trusted->isVisible());
    QVERIFY2(trusted->text().endsWith(QStringLiteral(":\n") + CertificateFingerprint::text(identity.sha256(), 16)),
             qPrintable(trusted->text()));
    // Pending layout requests are delivered, so the label's size reflects the new fingerprint text
    // before the picture and the height checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    WidgetPicture::save(&form.dialog, QStringLiteral("DialogServerManagement_certificateTrusted_de"));
    // Every line shows whole, and the fields above keep their height.
    QVERIFY2(trusted->heightForWidth(trusted->width()) <= trusted->height(),
             qPrintable(QStringLiteral("%1 > %2").arg(trusted->heightForWidth(trusted->width())).arg(trusted->height())));
    // Each visible line edit must keep at least its minimum height after the label grows.
    for (const QLineEdit *field : form.dialog.findChildren<QLineEdit *>()) {
        if (field->isVisible())
            QVERIFY2(field->height() >= field->minimumSizeHint().height(), qPrintable(field->objectName()));
    }
}

// A German user's refusals, in boxes whose title shows whole however short the text (the title
// was cut to "Tess... ill+"); a port out of range names the range.
void tst_DialogServerManagement::refusalShowsItsWholeTitleInGerman_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<uint>("port");
    QTest::addColumn<QString>("picture");
    // 70000 goes through the setter, beyond what the validator lets be typed.
    QTest::newRow("port out of range") << QStringLiteral("news.example.net") << 70000u << QStringLiteral("portRefused_de");
    // No address: refused for the absent name while the port is in range.
    QTest::newRow("no address") << QString() << 119u << QStringLiteral("addressRefused_de");
}

void tst_DialogServerManagement::refusalShowsItsWholeTitleInGerman()
{
    QFETCH(QString, address);
    QFETCH(uint, port);
    QFETCH(QString, picture);
    AppTranslations translations;
    QCOMPARE(translations.install(QStringLiteral("de")), QStringLiteral("de"));
    ServerEditorForm form;
    form.type(QStringLiteral("lineEditServerName"), address);
    form.type(QStringLiteral("lineEditServerNickname"), QStringLiteral("nick"));
    form.dialog.setServerPort(port);
    ModalAnswerer answerer;
    int width = 0;
    int widthForTitle = 0;
    answerer.handleNext([&](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        // The width and the title width are read while the box is shown, and the box must be at
        // least as wide as its title needs.
        width = box->width();
        widthForTitle = titleBarWidth(box->windowTitle());
        WidgetPicture::save(box, QStringLiteral("DialogServerManagement_") + picture);
        box->button(QMessageBox::Ok)->click();
    });
    form.button(QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(answerer.answeredCount(), 1);
    QVERIFY2(width >= widthForTitle, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(widthForTitle)));
    // For the port row, the German text must still contain both ends of the range and the word
    // Port.
    if (port > 65535) {
        const QString text = answerer.seen().first().text;
        QVERIFY2(text.contains(QStringLiteral("1")) && text.contains(QStringLiteral("65535")) && text.contains(QStringLiteral("Port")),
                 qPrintable(text));
    }
}
