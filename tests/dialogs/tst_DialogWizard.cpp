/*
 * Tests drive the server setup wizard through its real widgets (typing into fields, ticking boxes,
 * clicking Back, Next and Cancel) and check its pages, the values its getters return and the
 * message boxes it raises. The Wizard helper owns the dialog, shows it without modality and reads
 * the visible state as one string, which is compared with three constants for the start,
 * credentials and end pages. Boxes the wizard opens are answered by a ModalAnswerer, and each test
 * arms it before the click that opens them. The connection-test cases start a local NNTP test
 * server and then wait on the answerer and on the buttons, because the test finishes only later.
 */
#include "widgets/AppTranslations.h"
#include "dialogs/DialogWizard.h"
#include "config/ServersConfiguration.h"
#include "model/NntpServer.h"

#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "widgets/AppVersion.h"

#include "ModalAnswerer.h"
#include "NntpTestServer.h"
#include "ShownImage.h"
#include "TestCertificates.h"
#include "WidgetPicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Expected main text of the question raised when the password has blanks at an end; passwordBlanks
// compares it together with ExtraSpaces as the informative text.
const QString Warning = QStringLiteral("Warning");
const QString ExtraSpaces = QStringLiteral("Your password contains extra spaces. Do you want to remove them?");


// The wizard driven through its widgets, shown without modality so that the only modal windows
// are the boxes it opens.
struct Wizard
{
    // builtModal is read before the constructor body turns modality off, so formAsBuilt can still
    // check the flag the form was built with. Members are initialized in declaration order, and
    // dialog is declared first, so it exists when isModal() is read.
    Wizard()
        : builtModal(dialog.isModal())
    {
        // Set before show(): Qt ignores a change of window modality while the window is visible
        // until it is hidden and shown again.
        dialog.setModal(false);
        dialog.show();
    }

    // Looks a widget up by object name anywhere beneath the dialog and returns null when the name
    // or the type does not match. Callers dereference the result directly, so every name used here
    // must match the form.
    template<typename T = QWidget>
    T *find(const QString &name) const { return dialog.findChild<T *>(name); }
    QLineEdit *field(const QString &name) const { return find<QLineEdit>(name); }
    QPushButton *next() const { return find<QPushButton>(QStringLiteral("pushButtonNext")); }
    QPushButton *back() const { return find<QPushButton>(QStringLiteral("pushButtonBack")); }
    QPushButton *cancel() const { return find<QPushButton>(QStringLiteral("pushButtonCancel")); }
    int page() const { return find<QStackedWidget>(QStringLiteral("stackedWidgetWizard"))->currentIndex(); }
    // Clearing first means an empty text leaves the field empty, because keyClicks with an empty
    // string sends nothing. Real key clicks go through the line edit's own editing, so its length
    // limit and edit signals apply as they would for a user.
    void type(const QString &name, const QString &text)
    {
        field(name)->clear();
        QTest::keyClicks(field(name), text);
    }
    // Clicks only when the box is not already in the wanted state, so a click, with the signals a
    // user's click emits, happens at most once; setChecked alone would not emit clicked.
    void tick(const QString &name, bool checked)
    {
        auto *box = find<QCheckBox>(name);
        if (box->isChecked() != checked)
            box->click();
    }
    // Page, Back enabled, Next text, Cancel shown.
    QString state() const
    {
        // Four words joined by spaces: the stack index, "back" or "-", the Next button's text and
        // "cancel" or "-". The start page gives "0 - Next > cancel"; the End constant shows that
        // on the last page Next reads "Finished" and Cancel is hidden.
        return QStringList{QString::number(page()), back()->isEnabled() ? QStringLiteral("back") : QStringLiteral("-"),
                           next()->text(), cancel()->isVisible() ? QStringLiteral("cancel") : QStringLiteral("-")}
            .join(QLatin1Char(' '));
    }

    DialogWizard dialog;
    const bool builtModal;
};

// Through the pages to the end, with a server that wants "secret" and is given "wrong".
void walkToTheEndWithAWrongPassword(Wizard &wizard, quint16 port)
{
    wizard.dialog.setConnectionTestTimeout(1500);
    wizard.type(QStringLiteral("lineEditServerName"), QStringLiteral("127.0.0.1:%1").arg(port));
    wizard.tick(QStringLiteral("checkBoxNeedUserNamePwd"), true);
    wizard.next()->click();
    wizard.type(QStringLiteral("lineEditLogin"), QStringLiteral("reader"));
    wizard.type(QStringLiteral("lineEditPassword"), QStringLiteral("wrong"));
    wizard.next()->click();
}

// Expected state() strings for the start, credentials and end pages; only the start and end pages
// differ in whether Back and Cancel are available.
const QString Start = QStringLiteral("0 - Next > cancel");
const QString Credentials = QStringLiteral("1 back Next > cancel");
const QString End = QStringLiteral("2 back Finished -");

} // namespace

// Qt Test runs the private slots in declaration order, each with a fresh Wizard, except
// initTestCase, which runs once before them all.
class tst_DialogWizard : public QObject
{
    Q_OBJECT

private slots:
    // Registers the resources, so that paths such as the wizard image resolve for showsImage, and
    // sets the application's style before any dialog is built.
    void initTestCase()
    {
        AppResources::initialize();
        QApplication::setStyle(AppStyle::create());
    }

    // Each *_data slot fills rows for the test slot of the same name, which runs once per row and
    // reads the columns with QFETCH or QTEST.
    void formAsBuilt();
    void walkWithoutCredentials();
    void walkWithCredentials();
    void refusals_data();
    void refusals();
    void addressWithPort_data();
    void addressWithPort();
    void passwordBlanks_data();
    void passwordBlanks();
    void resetAfterAFinishedRun();
    void cancelRejectsAndKeepsFields();
    void runAsTheMainWindowDoes();
    void pastedTextsKeepTheServerWithinItsRecord();
    void connectionTestTrustsTheCertificate();
    void failedTestIsNoCongratulation();
    void failedTestInGermanSaysErrorOnce();
};

// Checks the form as built: fixed size, font, icon and modal flag, the three pages with their
// labels and header image, the field limits, the connection choices and the focus on the address
// field at the start.
void tst_DialogWizard::formAsBuilt()
{
    Wizard wizard;
    DialogWizard &dialog = wizard.dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("DialogWizard"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tessaquill+ - Configuration Wizard"));
    QVERIFY(wizard.builtModal);
    QCOMPARE(dialog.size(), QSize(572, 371));
    QCOMPARE(dialog.minimumSize(), QSize(572, 371));
    QCOMPARE(dialog.maximumSize(), QSize(572, 371));
    QCOMPARE(dialog.font().family(), QStringLiteral("Arial"));
    QCOMPARE(dialog.font().pointSize(), 10);
    QVERIFY(showsImage(dialog.windowIcon(), QStringLiteral(":/images/wizard.png")));

    auto *stack = wizard.find<QStackedWidget>(QStringLiteral("stackedWidgetWizard"));
    QCOMPARE(stack->count(), 3);
    const QStringList pages = {QStringLiteral("page"), QStringLiteral("page_2"), QStringLiteral("page_3")};
    const QList<QStringList> texts = {
        {QStringLiteral("Welcome to the server Wizard Configuration!"),
         QStringLiteral("Type the address of your internet news (NNTP) server."),
         QStringLiteral("News (NNTP) server address:"), QStringLiteral("Number of connections:")},
        {QStringLiteral("User name and password"),
         QStringLiteral("Enter the user name and password provided by your news (NNTP) provider."),
         QStringLiteral("User name:"), QStringLiteral("Password:")},
        {QStringLiteral("Congratulations!"),
         QStringLiteral("You have successfully configured your news (NNTP) server. It will be added to the servers list "
                        "when you click on Finished."),
         QStringLiteral("You can access to its configuration by double-clicking the server name.")},
    };
    // Each page must have at least one label showing the wizard image. Its expected texts only
    // need to be among the shown labels, so extra labels on a page do not fail the check.
    for (int i = 0; i < pages.size(); ++i) {
        QWidget *page = stack->widget(i);
        QCOMPARE(page->objectName(), pages.at(i));
        QStringList shown;
        bool headedByImage = false;
        for (QLabel *label : page->findChildren<QLabel *>()) {
            shown << label->text();
            if (showsImage(label->pixmap(Qt::ReturnByValue), QStringLiteral(":/images/wizard.png")))
                headedByImage = true;
        }
        QVERIFY2(headedByImage, qPrintable(pages.at(i)));
        for (const QString &text : texts.at(i))
            QVERIFY2(shown.contains(text), qPrintable(text));
    }
    QCOMPARE(wizard.field(QStringLiteral("lineEditServerName"))->parentWidget()->objectName(), QStringLiteral("page"));
    QCOMPARE(wizard.find<QCheckBox>(QStringLiteral("checkBoxNeedUserNamePwd"))->text(),
             QStringLiteral("News (NNTP) server requires a user name and password"));
    QCOMPARE(wizard.find<QCheckBox>(QStringLiteral("checkBoxServerSsl"))->text(),
             QStringLiteral("News (NNTP) server uses SSL encryption"));
    QCOMPARE(wizard.field(QStringLiteral("lineEditLogin"))->maxLength(), 512);
    QCOMPARE(wizard.field(QStringLiteral("lineEditPassword"))->maxLength(), 512);
    QCOMPARE(wizard.field(QStringLiteral("lineEditPassword"))->echoMode(), QLineEdit::PasswordEchoOnEdit);
    QCOMPARE(wizard.field(QStringLiteral("lineEditLogin"))->parentWidget()->objectName(), QStringLiteral("page_2"));

    auto *combo = wizard.find<QComboBox>(QStringLiteral("comboBoxNbConnections"));
    // Index i shows i + 1 connections, so index 7 gives 8 and index 99 gives 100, as the walk
    // tests expect from getNbConnections.
    QCOMPARE(combo->count(), 100);
    for (int i = 0; i < combo->count(); ++i)
        QCOMPARE(combo->itemText(i), QString::number(i + 1));
    QCOMPARE(combo->currentText(), QStringLiteral("1"));
    QCOMPARE(wizard.back()->text(), QStringLiteral("< Back"));
    QCOMPARE(wizard.cancel()->text(), QStringLiteral("Cancel"));
    QCOMPARE(wizard.state(), Start);
    QCOMPARE(dialog.focusWidget(), wizard.field(QStringLiteral("lineEditServerName")));
    WidgetPicture::save(&dialog, QStringLiteral("DialogWizard"));
}

// With the credentials box unticked, one Next goes straight from the start page to the end page,
// and Back from the end page returns to the start page. Only the Next click on the end page,
// labelled Finished, accepts the dialog.
void tst_DialogWizard::walkWithoutCredentials()
{
    Wizard wizard;
    QSignalSpy accepted(&wizard.dialog, &QDialog::accepted);
    wizard.type(QStringLiteral("lineEditServerName"), QStringLiteral("  news.example.net "));
    wizard.tick(QStringLiteral("checkBoxServerSsl"), true);
    wizard.find<QComboBox>(QStringLiteral("comboBoxNbConnections"))->setCurrentIndex(7);

    wizard.next()->click();
    QCOMPARE(wizard.state(), End);
    WidgetPicture::save(&wizard.dialog, QStringLiteral("DialogWizard_end"));
    wizard.back()->click();
    QCOMPARE(wizard.state(), Start);
    wizard.next()->click();
    QCOMPARE(wizard.state(), End);
    QCOMPARE(accepted.count(), 0);
    wizard.next()->click();
    QCOMPARE(accepted.count(), 1);
    QVERIFY(!wizard.dialog.isVisible());

    // The getter trims the blanks around the address, while the field keeps exactly what was
    // typed.
    QCOMPARE(wizard.dialog.getServerName(), QStringLiteral("news.example.net"));
    QCOMPARE(wizard.field(QStringLiteral("lineEditServerName"))->text(), QStringLiteral("  news.example.net "));
    QVERIFY(wizard.dialog.isServerSsl());
    QVERIFY(!wizard.dialog.isAuthenticationNeeded());
    QCOMPARE(wizard.dialog.getNbConnections(), 8u);
}

// With the credentials box ticked, the credentials page lies between start and end in both
// directions. The login getter trims its blanks, but the password keeps its inner blank; only
// blanks at either end raise a question, as passwordBlanks shows.
void tst_DialogWizard::walkWithCredentials()
{
    Wizard wizard;
    QSignalSpy accepted(&wizard.dialog, &QDialog::accepted);
    wizard.type(QStringLiteral("lineEditServerName"), QStringLiteral("news.example.net"));
    wizard.tick(QStringLiteral("checkBoxNeedUserNamePwd"), true);
    wizard.find<QComboBox>(QStringLiteral("comboBoxNbConnections"))->setCurrentIndex(99);

    wizard.next()->click();
    QCOMPARE(wizard.state(), Credentials);
    wizard.type(QStringLiteral("lineEditLogin"), QStringLiteral(" reader "));
    wizard.type(QStringLiteral("lineEditPassword"), QStringLiteral("pass word"));
    WidgetPicture::save(&wizard.dialog, QStringLiteral("DialogWizard_credentials"));
    wizard.next()->click();
    QCOMPARE(wizard.state(), End);
    wizard.back()->click();
    QCOMPARE(wizard.state(), Credentials);
    wizard.back()->click();
    QCOMPARE(wizard.state(), Start);
    // Two Next clicks from the start reach the end page without typing again, because the fields
    // keep their texts across page changes.
    wizard.next()->click();
    wizard.next()->click();
    QCOMPARE(wizard.state(), End);
    wizard.next()->click();
    QCOMPARE(accepted.count(), 1);

    QCOMPARE(wizard.dialog.getServerName(), QStringLiteral("news.example.net"));
    QVERIFY(!wizard.dialog.isServerSsl());
    QVERIFY(wizard.dialog.isAuthenticationNeeded());
    QCOMPARE(wizard.dialog.getLogin(), QStringLiteral("reader"));
    QCOMPARE(wizard.field(QStringLiteral("lineEditLogin"))->text(), QStringLiteral(" reader "));
    QCOMPARE(wizard.dialog.getPassword(), QStringLiteral("pass word"));
    QCOMPARE(wizard.dialog.getNbConnections(), 100u);
}

// Each row leaves one required field empty or made only of blanks. expectState is the page on
// which the refusal leaves the wizard: address refusals stay on the start page, credential
// refusals on the credentials page.
void tst_DialogWizard::refusals_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("credentials");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expectMessage");
    QTest::addColumn<QString>("expectState");

    const QString host = QStringLiteral("news.example.net");
    const QString noServer = QStringLiteral("Please enter the name of your news (NNTP) server.");
    QTest::newRow("no address") << QString() << false << QString() << QString() << noServer << Start;
    // Credentials are ticked here, but the blank address is refused on the start page before they
    // are looked at.
    QTest::newRow("address of blanks") << QStringLiteral("   ") << true << QString() << QString() << noServer << Start;
    QTest::newRow("no login") << host << true << QString() << QStringLiteral("secret")
        << QStringLiteral("Please enter the user name.") << Credentials;
    QTest::newRow("login of blanks") << host << true << QStringLiteral("   ") << QStringLiteral("secret")
        << QStringLiteral("Please enter the user name.") << Credentials;
    QTest::newRow("no password") << host << true << QStringLiteral("reader") << QString()
        << QStringLiteral("Please enter the password.") << Credentials;
}

void tst_DialogWizard::refusals()
{
    QFETCH(QString, address);
    QFETCH(bool, credentials);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, expectMessage);

    Wizard wizard;
    wizard.type(QStringLiteral("lineEditServerName"), address);
    wizard.tick(QStringLiteral("checkBoxNeedUserNamePwd"), credentials);
    // A blank address keeps the test on the start page, so the final click is the refused Next
    // there and the login field is never typed into. Otherwise the test moves to the credentials
    // page and the final click is refused there.
    if (!address.trimmed().isEmpty()) {
        wizard.next()->click();
        wizard.type(QStringLiteral("lineEditLogin"), login);
        wizard.type(QStringLiteral("lineEditPassword"), password);
    }
    // Focus is noted before the click so the check after the box can prove that closing the box
    // gives focus back to the same widget.
    wizard.next()->setFocus();
    QWidget *focused = wizard.dialog.focusWidget();

    // The box is answered with Ok; exactly one Information box with the row's message must be
    // seen, after which the wizard stays visible on the same page.
    ModalAnswerer answerer;
    answerer.pressNext(QMessageBox::Ok);
    wizard.next()->click();
    QCOMPARE(answerer.answeredCount(), 1);
    const ModalAnswerer::Seen &box = answerer.seen().first();
    QCOMPARE(box.title, QStringLiteral("Information"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.text, expectMessage);
    QTEST(wizard.state(), "expectState");
    QVERIFY(wizard.dialog.isVisible());
    QCOMPARE(wizard.dialog.focusWidget(), focused);
    // The fields keep what was typed.
    QCOMPARE(wizard.field(QStringLiteral("lineEditServerName"))->text(), address);
    // When the start page refused the click, the login field was never typed into and must still
    // be empty.
    QCOMPARE(wizard.field(QStringLiteral("lineEditLogin"))->text(), address.trimmed().isEmpty() ? QString() : login);
}

// A port typed after the address is the server's port (the wizard has no port field); one that
// is no port number is refused with a word on where the port is set.
void tst_DialogWizard::addressWithPort_data()
{
    // expectPort 0 means that no port was given and the getter reports none.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expectName"); // empty: refused
    QTest::addColumn<int>("expectPort");

    QTest::newRow("address alone") << "news.example.net" << "news.example.net" << 0;
    QTest::newRow("address and port") << "127.0.0.1:11119" << "127.0.0.1" << 11119;
    QTest::newRow("blanks around") << "  news.example.net:563 " << "news.example.net" << 563;
    QTest::newRow("highest port") << "news.example.net:65535" << "news.example.net" << 65535;
    // A bare IPv6 address contains colons and is taken whole as the name with no port; brackets
    // strip off and only a ":port" may follow them, so "[::1]119" is refused.
    QTest::newRow("IPv6 address alone") << "2001:db8::1" << "2001:db8::1" << 0;
    QTest::newRow("IPv6 in brackets") << "[::1]" << "::1" << 0;
    QTest::newRow("IPv6 in brackets and port") << "[2001:db8::1]:119" << "2001:db8::1" << 119;
    // The refused rows cover an empty port, 0, 65536, a service name and a signed number; only
    // plain digits from 1 to 65535 are accepted.
    QTest::newRow("colon without port") << "news.example.net:" << QString() << 0;
    QTest::newRow("port 0") << "news.example.net:0" << QString() << 0;
    QTest::newRow("port above 65535") << "news.example.net:65536" << QString() << 0;
    QTest::newRow("port in words") << "news.example.net:nntp" << QString() << 0;
    QTest::newRow("signed port") << "news.example.net:+119" << QString() << 0;
    QTest::newRow("text after brackets") << "[::1]119" << QString() << 0;
}

// A refused address shows one Information box naming the accepted range and the server editor,
// keeps the start page and leaves the typed text untouched. An accepted one raises no box and,
// with credentials unticked, reaches the end page in one click.
void tst_DialogWizard::addressWithPort()
{
    QFETCH(QString, typed);
    QFETCH(QString, expectName);
    QFETCH(int, expectPort);

    Wizard wizard;
    wizard.type(QStringLiteral("lineEditServerName"), typed);
    ModalAnswerer answerer;
    answerer.pressNext(QMessageBox::Ok);
    wizard.next()->click();
    if (expectName.isEmpty()) {
        QCOMPARE(answerer.answeredCount(), 1);
        const ModalAnswerer::Seen &box = answerer.seen().first();
        QCOMPARE(box.title, QStringLiteral("Information"));
        QVERIFY2(box.text.contains(QLatin1String("not a port number from 1 to 65535"))
                     && box.text.contains(QLatin1String("server editor")),
                 qPrintable(box.text));
        QCOMPARE(wizard.state(), Start);
        QCOMPARE(wizard.field(QStringLiteral("lineEditServerName"))->text(), typed);
        return;
    }
    QCOMPARE(answerer.answeredCount(), 0);
    QCOMPARE(wizard.state(), End);
    QCOMPARE(wizard.dialog.getServerName(), expectName);
    QCOMPARE(wizard.dialog.getServerPort(), expectPort);
}

void tst_DialogWizard::passwordBlanks_data()
{
    // The answer column holds a QMessageBox::StandardButton as an int.
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("answer"); // 0: no question expected
    QTest::addColumn<QString>("expectPassword");

    // Ok removes the blanks from both the getter and the field; No keeps the password as typed.
    QTest::newRow("trailing blank, Ok") << QStringLiteral("secret ") << int(QMessageBox::Ok) << QStringLiteral("secret");
    QTest::newRow("trailing blank, No") << QStringLiteral("secret ") << int(QMessageBox::No) << QStringLiteral("secret ");
    QTest::newRow("leading blank and tab, Ok") << QStringLiteral(" \tsecret") << int(QMessageBox::Ok)
        << QStringLiteral("secret");
    // A password of blanks only becomes empty after Ok and still reaches the end page, so this
    // path does not refuse the emptied password.
    QTest::newRow("blanks only, Ok leaves it empty") << QStringLiteral("   ") << int(QMessageBox::Ok) << QString();
    // A question is raised only in the rows with a space at one end; a trailing tab alone raises
    // none.
    QTest::newRow("trailing tab asks nothing") << QStringLiteral("secret\t") << 0 << QStringLiteral("secret\t");
}

void tst_DialogWizard::passwordBlanks()
{
    QFETCH(QString, password);
    QFETCH(int, answer);

    Wizard wizard;
    wizard.type(QStringLiteral("lineEditServerName"), QStringLiteral("news.example.net"));
    wizard.tick(QStringLiteral("checkBoxNeedUserNamePwd"), true);
    wizard.next()->click();
    wizard.type(QStringLiteral("lineEditLogin"), QStringLiteral("reader"));
    wizard.field(QStringLiteral("lineEditPassword"))->setText(password); // a typed tab would move the focus

    ModalAnswerer answerer;
    // When no question is expected, the answerer is armed to reject instead, so an unexpected box
    // cannot hold up the run, and the answered count must still be zero.
    if (answer)
        answerer.pressNext(QMessageBox::StandardButton(answer));
    else
        answerer.rejectNext();
    wizard.next()->click();
    QCOMPARE(answerer.answeredCount(), answer ? 1 : 0);
    if (answer) {
        const ModalAnswerer::Seen &box = answerer.seen().first();
        // Titled with the program's name: an untitled box would carry the name of its data folder.
        QCOMPARE(box.title, AppVersion::displayName());
        QCOMPARE(box.text, Warning);
        QCOMPARE(box.informativeText, ExtraSpaces);
        // Ok is the default button, so pressing Enter in the box removes the blanks.
        QCOMPARE(box.defaultButton, QMessageBox::Ok);
    }
    QCOMPARE(wizard.state(), End);
    QTEST(wizard.dialog.getPassword(), "expectPassword");
    QTEST(wizard.field(QStringLiteral("lineEditPassword"))->text(), "expectPassword");
}

// After a finished run, reset() must empty the address, login and password fields, untick both
// boxes, set the connections back to 1 and return to the start page with Next enabled.
void tst_DialogWizard::resetAfterAFinishedRun()
{
    Wizard wizard;
    wizard.type(QStringLiteral("lineEditServerName"), QStringLiteral("news.example.net"));
    wizard.tick(QStringLiteral("checkBoxNeedUserNamePwd"), true);
    wizard.tick(QStringLiteral("checkBoxServerSsl"), true);
    wizard.find<QComboBox>(QStringLiteral("comboBoxNbConnections"))->setCurrentIndex(5);
    wizard.next()->click();
    wizard.type(QStringLiteral("lineEditLogin"), QStringLiteral("reader"));
    wizard.type(QStringLiteral("lineEditPassword"), QStringLiteral("secret"));
    wizard.next()->click();
    wizard.next()->click();
    QVERIFY(!wizard.dialog.isVisible());

    // reset() is called while the dialog is hidden, before it is shown again.
    wizard.dialog.reset();
    wizard.dialog.show();
    QCOMPARE(wizard.state(), Start);
    QVERIFY(wizard.next()->isEnabled());
    QVERIFY(wizard.field(QStringLiteral("lineEditServerName"))->text().isEmpty());
    QVERIFY(wizard.field(QStringLiteral("lineEditLogin"))->text().isEmpty());
    QVERIFY(wizard.field(QStringLiteral("lineEditPassword"))->text().isEmpty());
    QVERIFY(!wizard.dialog.isAuthenticationNeeded());
    QVERIFY(!wizard.dialog.isServerSsl());
    QCOMPARE(wizard.dialog.getNbConnections(), 1u);
}

// Cancel rejects and hides the dialog but keeps its page and fields. Escape, handled by QDialog,
// rejects a second time.
void tst_DialogWizard::cancelRejectsAndKeepsFields()
{
    Wizard wizard;
    QSignalSpy rejected(&wizard.dialog, &QDialog::rejected);
    wizard.type(QStringLiteral("lineEditServerName"), QStringLiteral("news.example.net"));
    wizard.tick(QStringLiteral("checkBoxNeedUserNamePwd"), true);
    wizard.next()->click();
    wizard.cancel()->click();
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!wizard.dialog.isVisible());
    // Shown again without reset(), it is where the user left it.
    wizard.dialog.show();
    QCOMPARE(wizard.state(), Credentials);
    QCOMPARE(wizard.dialog.getServerName(), QStringLiteral("news.example.net"));
    QTest::keyClick(&wizard.dialog, Qt::Key_Escape);
    QCOMPARE(rejected.count(), 2);
}

// The wizard is parented to a window and run with exec(), modal as built. The handler receives the
// wizard itself as the modal window: with the address filled in and credentials unticked, the
// first Next reaches the end page and the second, Finished, ends exec() with Accepted.
void tst_DialogWizard::runAsTheMainWindowDoes()
{
    QWidget window;
    DialogWizard wizard(&window);
    int accepts = 0;
    connect(&wizard, &QDialog::accepted, this, [&] { ++accepts; });

    ModalAnswerer answerer;
    // Armed before exec(), because exec() does not return until the dialog closes.
    answerer.handleNext([](QWidget *shown) {
        shown->findChild<QLineEdit *>(QStringLiteral("lineEditServerName"))->setText(QStringLiteral("news.example.net"));
        auto *next = shown->findChild<QPushButton *>(QStringLiteral("pushButtonNext"));
        next->click();
        next->click();
    });
    QCOMPARE(wizard.exec(), int(QDialog::Accepted));
    QCOMPARE(accepts, 1);
    QCOMPARE(wizard.getServerName(), QStringLiteral("news.example.net"));
}

// The address becomes the nickname too: with the login and the password, pasted texts stop
// where the server the main window makes of them still fits in its record.
void tst_DialogWizard::pastedTextsKeepTheServerWithinItsRecord()
{
    Wizard wizard;
    // setText bypasses typing so the 3000-character texts go in whole. The getters cut them to 256
    // characters for the address and 512 for the login and the password, which matches the
    // 512-character maxLength checked in formAsBuilt.
    wizard.field(QStringLiteral("lineEditServerName"))->setText(QString(3000, QLatin1Char('h')));
    wizard.tick(QStringLiteral("checkBoxNeedUserNamePwd"), true);
    wizard.field(QStringLiteral("lineEditLogin"))->setText(QString(3000, QLatin1Char('l')));
    wizard.field(QStringLiteral("lineEditPassword"))->setText(QString(3000, QLatin1Char('p')));
    QCOMPARE(wizard.dialog.getServerName().size(), 256);
    QCOMPARE(wizard.dialog.getLogin().size(), 512);
    QCOMPARE(wizard.dialog.getPassword().size(), 512);
    NntpServer server;
    server.strHost = wizard.dialog.getServerName();
    // The host is copied into the nickname as well, so the address counts twice in the record size
    // that fitsInRecord checks.
    server.strNickname = server.strHost;
    server.strLogin = wizard.dialog.getLogin();
    server.strPassword = wizard.dialog.getPassword();
    QVERIFY(ServersConfiguration::fitsInRecord(server));
}


// The end page tests the connection as the server editor does: a self-signed certificate is
// refused with its fingerprint and trusted at the user's word, the test runs again and logs in,
// and the server the wizard gives keeps the fingerprint. Another address forgets it.
void tst_DialogWizard::connectionTestTrustsTheCertificate()
{
    QString error;
    // selfSigned fills error when it cannot make the identity, and the message is then shown by
    // the failed check.
    const TestCertificates::Identity identity = TestCertificates::selfSigned(error);
    QVERIFY2(!identity.isNull(), qPrintable(error));
    // The local server presents the self-signed identity and accepts only the login "reader" with
    // the password "secret".
    NntpTestServer own;
    QVERIFY2(own.start(identity), qPrintable(own.errorString()));
    own.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));

    Wizard wizard;
    wizard.dialog.setConnectionTestTimeout(1500);
    wizard.type(QStringLiteral("lineEditServerName"), QStringLiteral("127.0.0.1:%1").arg(own.port()));
    wizard.tick(QStringLiteral("checkBoxServerSsl"), true);
    wizard.tick(QStringLiteral("checkBoxNeedUserNamePwd"), true);
    wizard.next()->click();
    wizard.type(QStringLiteral("lineEditLogin"), QStringLiteral("reader"));
    wizard.type(QStringLiteral("lineEditPassword"), QStringLiteral("secret"));
    wizard.next()->click();
    QCOMPARE(wizard.state(), End);
    auto *test = wizard.find<QPushButton>(QStringLiteral("pushButtonTestConnection"));
    auto *info = wizard.find<QLabel>(QStringLiteral("labelInfoTestConnection"));
    QCOMPARE(info->text(), QStringLiteral("Click on this button to test the connection"));

    // Two answers are armed in order: the first saves a picture of the certificate question and
    // clicks its trust button, and the second accepts the box that reports the result.
    ModalAnswerer answerer;
    answerer.handleNext([](QWidget *widget) {
        WidgetPicture::save(widget, QStringLiteral("DialogWizard_certificateQuestion"));
        ModalAnswerer::clickButton(widget, QStringLiteral("Trust this certificate"));
    });
    answerer.acceptNext();
    test->click();
    // Neither another page nor another test while it runs.
    QVERIFY(!test->isEnabled() && !wizard.back()->isEnabled() && !wizard.next()->isEnabled());
    QCOMPARE(info->text(), QStringLiteral("Testing the connection..."));
    // Waits up to 60000 ms for each answer, then for the test button to be enabled again, which
    // marks the end of the test.
    QVERIFY(answerer.waitForAnswered(1, 60000));
    QCOMPARE(answerer.seen().at(0).text, QStringLiteral("The certificate of 127.0.0.1 is self-signed."));
    QVERIFY(answerer.waitForAnswered(2, 60000));
    QTRY_VERIFY_WITH_TIMEOUT(test->isEnabled(), 60000);
    // The fingerprint is shown as uppercase hex bytes joined by colons. The first 23 characters
    // are 8 bytes: 8 × 2 digits + 7 colons = 23. Only that start is required to appear in the
    // informative text.
    QVERIFY(answerer.seen().at(0).informativeText.contains(
        QString::fromLatin1(identity.sha256().toHex(':').toUpper()).left(23)));
    QCOMPARE(answerer.seen().at(1).text, QStringLiteral("You are successfully connected to the server!"));
    QCOMPARE(info->text(), QStringLiteral("You are successfully connected to the server!"));
    QCOMPARE(wizard.state(), End);
    WidgetPicture::save(&wizard.dialog, QStringLiteral("DialogWizard_tested"));
    QCOMPARE(wizard.dialog.getTrustedCertificate(), identity.sha256());
    NntpServer server;
    wizard.dialog.fillServer(server);
    QCOMPARE(server.strHost, QStringLiteral("127.0.0.1"));
    QCOMPARE(server.iPort, int(own.port()));
    QVERIFY(server.bSsl);
    QCOMPARE(server.strLogin, QStringLiteral("reader"));
    QCOMPARE(server.baTrustedCertificateSha256, identity.sha256());
    // The user name is sent exactly once, so the first attempt, stopped at the certificate
    // question, never reached the login, and the trusted rerun logged in.
    QVERIFY(own.commands().contains(QStringLiteral("AUTHINFO PASS secret")));
    QCOMPARE(own.commands().count(QStringLiteral("AUTHINFO USER reader")), 1);

    // Back to the address: another server trusts nothing yet.
    wizard.back()->click();
    wizard.back()->click();
    QCOMPARE(wizard.state(), Start);
    wizard.type(QStringLiteral("lineEditServerName"), QStringLiteral("news.example.net"));
    QVERIFY(wizard.dialog.getTrustedCertificate().isEmpty());
}

// The end page says what is known: before any test, that the server is set up and not tested
// yet; after a test that fails, that it failed and that the server is added as it is; only after
// a test that passes, the congratulation. Any change of the server's fields, or another way to
// the page, makes it untested again.
void tst_DialogWizard::failedTestIsNoCongratulation()
{
    // This server accepts only "secret", while the helper types a different password, so the test
    // fails with the server's authentication refusal.
    NntpTestServer locked;
    QVERIFY2(locked.start(), qPrintable(locked.errorString()));
    locked.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    Wizard wizard;
    walkToTheEndWithAWrongPassword(wizard, locked.port());
    QCOMPARE(wizard.state(), End);
    auto *title = wizard.find<QLabel>(QStringLiteral("labelCongratulations"));
    auto *configured = wizard.find<QLabel>(QStringLiteral("labelServerConfigured"));
    const QString untestedTitle = QStringLiteral("Your news (NNTP) server is set up");
    const QString untested = QStringLiteral("It will be added to the servers list when you click on Finished. Its "
                                            "connection is not tested yet: click on the button below to test it.");
    QCOMPARE(title->text(), untestedTitle);
    QCOMPARE(configured->text(), untested);
    WidgetPicture::save(&wizard.dialog, QStringLiteral("DialogWizard_untested"));

    ModalAnswerer answerer;
    // One answer is armed, for the box that reports the failure; Next becomes enabled again once
    // the test has ended.
    answerer.acceptNext();
    wizard.find<QPushButton>(QStringLiteral("pushButtonTestConnection"))->click();
    QVERIFY(answerer.waitForAnswered(1, 60000));
    QTRY_VERIFY_WITH_TIMEOUT(wizard.next()->isEnabled(), 60000);
    QCOMPARE(title->text(), QStringLiteral("The connection test failed"));
    QCOMPARE(configured->text(), QStringLiteral("The server is added to the servers list as it is when you click on "
                                                "Finished: go back to mend its settings, or mend them later in the "
                                                "server editor."));
    // The sentence says "error" once: the server's refusal does not say it again.
    const QString info = wizard.find<QLabel>(QStringLiteral("labelInfoTestConnection"))->text();
    // The 481 refusal is appended to a sentence that says "error" once, with advice about the
    // login and password.
    QCOMPARE(info, QStringLiteral("An error occured while connecting to the server: Authentication failed/rejected (481): "
                                  "check the login and password of this server"));
    // The box and the label on the page show the same text.
    QCOMPARE(answerer.seen().at(0).text, info);
    WidgetPicture::save(&wizard.dialog, QStringLiteral("DialogWizard_testFailed"));

    // Changing the password on the credentials page and coming back makes the end page untested
    // again.
    wizard.back()->click();
    wizard.type(QStringLiteral("lineEditPassword"), QStringLiteral("secret"));
    wizard.next()->click();
    QCOMPARE(title->text(), untestedTitle);
    QCOMPARE(configured->text(), untested);

    // The answerer is armed again; its second answer is the success box of the rerun with the
    // right password.
    answerer.acceptNext();
    wizard.find<QPushButton>(QStringLiteral("pushButtonTestConnection"))->click();
    QVERIFY(answerer.waitForAnswered(2, 60000));
    QTRY_VERIFY_WITH_TIMEOUT(wizard.next()->isEnabled(), 60000);
    QCOMPARE(answerer.seen().at(1).text, QStringLiteral("You are successfully connected to the server!"));
    QCOMPARE(title->text(), QStringLiteral("Congratulations!"));
    QCOMPARE(configured->text(), QStringLiteral("You have successfully configured your news (NNTP) server. It will be "
                                                "added to the servers list when you click on Finished."));
    WidgetPicture::save(&wizard.dialog, QStringLiteral("DialogWizard_testPassed"));

    // Back and forth again: the test speaks of these fields still.
    wizard.back()->click();
    wizard.next()->click();
    QCOMPARE(title->text(), QStringLiteral("Congratulations!"));
    // Another password is another test to make.
    wizard.back()->click();
    wizard.type(QStringLiteral("lineEditPassword"), QStringLiteral("other"));
    wizard.next()->click();
    QCOMPARE(title->text(), untestedTitle);
    QCOMPARE(configured->text(), untested);
}

// The same in German: "Fehler" once, the congratulation gone.
void tst_DialogWizard::failedTestInGermanSaysErrorOnce()
{
    // install reports the language it installed, which must be the German one asked for.
    AppTranslations translations;
    QCOMPARE(translations.install(QStringLiteral("de")), QStringLiteral("de"));
    NntpTestServer locked;
    QVERIFY2(locked.start(), qPrintable(locked.errorString()));
    locked.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    Wizard wizard;
    walkToTheEndWithAWrongPassword(wizard, locked.port());
    // No congratulation before the test.
    QCOMPARE(wizard.find<QLabel>(QStringLiteral("labelCongratulations"))->text(),
             QStringLiteral("Ihr News-Server (NNTP) ist eingerichtet"));
    // Posted layout requests are processed so the page lays out the translated texts before its
    // picture is saved.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    WidgetPicture::save(&wizard.dialog, QStringLiteral("DialogWizard_untested_de"));
    ModalAnswerer answerer;
    answerer.acceptNext();
    wizard.find<QPushButton>(QStringLiteral("pushButtonTestConnection"))->click();
    QVERIFY(answerer.waitForAnswered(1, 60000));
    QTRY_VERIFY_WITH_TIMEOUT(wizard.next()->isEnabled(), 60000);
    const QString info = wizard.find<QLabel>(QStringLiteral("labelInfoTestConnection"))->text();
    // The German message must contain the word for "error" exactly once and still carry the
    // refusal code 481.
    QCOMPARE(info.count(QStringLiteral("Fehler")), 1);
    QVERIFY2(info.contains(QStringLiteral("(481)")), qPrintable(info));
    QCOMPARE(wizard.find<QLabel>(QStringLiteral("labelCongratulations"))->text(),
             QStringLiteral("Der Verbindungstest ist fehlgeschlagen"));
    // Layouts are processed again after the label texts changed, before the second picture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    WidgetPicture::save(&wizard.dialog, QStringLiteral("DialogWizard_testFailed_de"));
}

// Builds the application object, runs every slot of tst_DialogWizard and returns the test result
// as the exit code.
QTEST_MAIN(tst_DialogWizard)
#include "tst_DialogWizard.moc"
