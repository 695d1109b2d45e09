#include "postprocess/gui/DialogManualRepairExtract.h"

#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "config/AppConfiguration.h"
#include "platform/writeaside/WriteAside.h"
#include "postprocess/ThreadParity.h"
#include "widgets/AppTranslations.h"

#include "FifoUnblocker.h"
#include "FileOpenHold.h"
#include "GuiTestHome.h"
#include "ModalAnswerer.h"
#include "SplitSets.h"
#include "StandInProgram.h"
#include "TestFiles.h"
#include "TextContrast.h"
#include "WidgetPicture.h"

#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStyleFactory>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace TestFiles;

// Real programs on a busy machine: a job can take several seconds.
static constexpr int kJobTimeoutMs = 60000;

namespace {

// Where the join of the pieces in `source` writes `path` until it is whole (nowhere yet: empty).
QString writtenAside(const QString &path, const QString &source)
{
    // An empty result from find means the join has not begun writing aside yet; the empty QString
    // is passed on, and QFileInfo of an empty path reports size 0, so the QTRY polls that compare
    // its size keep waiting instead of failing.
    const QString aside = WriteAside::find(QFileInfo(path).path(), source);
    return aside.isEmpty() ? QString() : WriteAside::partialIn(aside, QFileInfo(path).fileName());
}

QString rarData(const QString& relative)
{
    // TQ_TEST_DATA is a string literal macro joined with "/rar/" by the preprocessor; `relative`
    // is a path below it, such as "libarchive/test_rar_multivolume_single_file.part1.rar".
    return QStringLiteral(TQ_TEST_DATA "/rar/") + relative;
}

// The controls of one of the dialog's three areas.
struct Area
{
    // Object name of the area's start button, which is also its stop button while a job runs;
    // stopText is its text then, idleText its text otherwise.
    const char* start;
    // Object name of the read-only field the dialog writes job progress into; runJobToItsBox
    // expects it empty again once the job's box has been answered.
    const char* progress;
    QString idleText;
    QString stopText;
};

// Any name other than "par2" or "unrar" yields the unsplit area, so the data rows only ever use
// "par2", "unrar" and "unsplit".
Area areaNamed(const QString& name)
{
    if (name == QLatin1String("par2"))
        return {"pushButtonStartPar2", "lineEditPar2Progress", QStringLiteral("Start repairing"),
                QStringLiteral("Stop PAR2")};
    if (name == QLatin1String("unrar"))
        return {"pushButtonStartUnrar", "lineEditUnrarProgress", QStringLiteral("Start Unrar"),
                QStringLiteral("Stop Unrar")};
    return {"pushButtonStartUnsplit", "lineEditUnsplitProgress", QStringLiteral("Start Unsplit"),
            QStringLiteral("Stop Unsplit")};
}

} // namespace

// Each private slot is one Qt Test function, run between init() and cleanup(); slots ending in
// _data supply the rows their namesake fetches with QFETCH, and the private helpers below are
// shared by the tests and fail them through QCOMPARE or QVERIFY.
class tst_DialogManualRepairExtract : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formHasItsWidgetsAndTexts_data();
    void formHasItsWidgetsAndTexts();
    void formStartsIdleAndKeepsItsHeight();
    void fieldsFilledByTheProgramAreReadable_data();
    void fieldsFilledByTheProgramAreReadable();
    void browsingFillsFieldsAndEnablesStart();
    void refusedStartsChangeNothing_data();
    void refusedStartsChangeNothing();
    void par2FilesAreFoundAndOrdered();
    void par2JobRunsOnEverySet();
    void realPar2_data();
    void realPar2();
    void backupsOfTheRepairAreNamed_data();
    void backupsOfTheRepairAreNamed();
    void manyBackupsAreCounted();
    void everySetOfTheFolderIsRepaired_data();
    void everySetOfTheFolderIsRepaired();
    void realUnrar_data();
    void realUnrar();
    void unrarPasswordIsPassedAsTyped_data();
    void unrarPasswordIsPassedAsTyped();
    void joining_data();
    void joining();
    void unsplitPercent_data();
    void unsplitPercent();
    void jobStartedAtOnceIsNotLost();
    void stopEndsOutsideProgram_data();
    void stopEndsOutsideProgram();
    void stopMidJoinLeavesNoJoinedFile();
    void closingIsRefusedWhileJobRuns();
    void destroyingWhileProgramRunsEndsIt();
    void destroyingWhileJoinIsHeldUpNeitherAbortsNorHangs();
    void escapeRejectsAndExitAccepts();

private:
    QPushButton* button(const char* name) const;
    QLineEdit* field(const char* name) const;
    void chooseFolder(const char* browseButton, const QString& folder);
    QString folder(const QString& name);
    QString standIns(const QByteArray& progressLine = QByteArray());
    QString par2Set();
    bool idle(const char* startButton, const QString& idleText) const;
    void checkRunningControls(const char* runningStart) const;
    void runJobToItsBox(const Area& area, int icon, const QString& title, const QString& text);

    // Reset last in cleanup(), after the dialog, the answerer and the temporary folder are gone.
    std::unique_ptr<GuiTestHome> m_home;
    // Every folder a test makes lives under this directory, which removes itself and all it holds
    // when reset in cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
    // Records each modal window it answers; tests read answeredCount() before an action and expect
    // it to grow by one per box or chooser, and read seen().last() for that window's class, icon,
    // title and text.
    std::unique_ptr<ModalAnswerer> m_answerer;
    // Rebuilt by some tests mid-test (after a language change, or per round); destroying it while
    // a job runs is itself tested.
    std::unique_ptr<DialogManualRepairExtract> m_dialog;
};

void tst_DialogManualRepairExtract::initTestCase()
{
    // Run once for the whole case; fieldsFilledByTheProgramAreReadable swaps the application style
    // and sets this one back at its end.
    AppResources::initialize();
    QApplication::setStyle(AppStyle::create());
    // A join whose pipe volume loses its reader must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    // Fails the whole case at once when par2 cannot be found on the search path, instead of
    // failing each real PAR2 test on its own.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("par2")).isEmpty(),
             "par2 must be installed (scripts/install-deps.sh)");
    // The tests that call no setProgramFolder run the real programs, so an executable unrar must
    // sit in the test binary's own folder.
    QVERIFY2(QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/unrar")).isExecutable(),
             "the program's unrar is built beside the tests");
}

void tst_DialogManualRepairExtract::init()
{
    // A fresh fixture per test function and per data row: nothing a previous test wrote, chose or
    // typed reaches the next one.
    m_home.reset(new GuiTestHome);
    QVERIFY(m_home->isValid());
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_answerer.reset(new ModalAnswerer);
    m_dialog.reset(new DialogManualRepairExtract);
    // Shown so that size, visibility and key tests act on a real window, and so that modal
    // children have a visible parent.
    m_dialog->show();
}

void tst_DialogManualRepairExtract::cleanup()
{
    // The dialog goes first, while the answerer and the temporary folder still exist, so that
    // whatever the dialog does as it is destroyed still finds its folders; the temporary folder
    // then removes what the test wrote.
    m_dialog.reset();
    m_answerer.reset();
    m_dir.reset();
    m_home.reset();
}

QPushButton* tst_DialogManualRepairExtract::button(const char* name) const
{
    // findChild searches all descendants, so a name found inside a group box is found here too; on
    // a miss the warning puts the unmatched name into the log, and callers use the pointer as
    // returned.
    QPushButton* found = m_dialog->findChild<QPushButton*>(QLatin1String(name));
    if (!found)
        qWarning("no button %s", name);
    return found;
}

QLineEdit* tst_DialogManualRepairExtract::field(const char* name) const
{
    QLineEdit* found = m_dialog->findChild<QLineEdit*>(QLatin1String(name));
    if (!found)
        qWarning("no field %s", name);
    return found;
}

// Picks `folder` in the folder chooser that the browse button opens.
void tst_DialogManualRepairExtract::chooseFolder(const char* browseButton, const QString& folder)
{
    // The chooser is modal: it is opened and answered inside click(), so when click() returns the
    // count has grown by exactly one.
    const int before = m_answerer->answeredCount();
    m_answerer->chooseFileNext(folder);
    button(browseButton)->click();
    QCOMPARE(m_answerer->answeredCount(), before + 1);
    // Guards against the queued answer having been taken by a box other than the file chooser.
    QCOMPARE(m_answerer->seen().last().className, QStringLiteral("QFileDialog"));
}

QString tst_DialogManualRepairExtract::folder(const QString& name)
{
    const QString path = m_dir->filePath(name);
    // mkpath also makes missing parents and succeeds when the folder exists already; on failure
    // the empty path makes the caller's later checks fail.
    if (!QDir().mkpath(path))
        return QString();
    return path;
}

// A program folder whose par2 and unrar run slowly while the file "slow" exists in it
// (writing their process id to "pid" and one line of progress: `progressLine`, or a line of
// their own), and otherwise write their arguments to "args", one a line, and succeed.
QString tst_DialogManualRepairExtract::standIns(const QByteArray& progressLine)
{
    const QString programs = folder(QStringLiteral("programs"));
    const QByteArray dir = programs.toUtf8();
    // The "pid" file gets the shell's own $$; exec then replaces the shell by sleep under that
    // same process id, so the id read back is the id of the sleeping process a stop must end.
    const QByteArray common = "if [ -e '" + dir + "/slow' ]; then echo $$ > '" + dir
        + "/pid'; printf '%s\\n' \"$PROGRESS\"; exec sleep 120; fi\n"
          "printf '%s\\n' \"$@\" >> '" + dir + "/args'\n";
    const auto progress = [&progressLine](const QByteArray& ownLine) {
        return "PROGRESS='" + (progressLine.isEmpty() ? ownLine : progressLine) + "'\n";
    };
    StandInProgram::write(programs, QStringLiteral("par2"),
                          progress("Loading: 5.3%") + common
                              + "echo 'All files are correct, repair is not required.'");
    StandInProgram::write(programs, QStringLiteral("unrar"),
                          progress("Extracting  archive.rar     45%") + common + "echo 'All OK'");
    return programs;
}

// Three files with a PAR2 set of 60 data blocks and 6 recovery blocks, made by par2 itself,
// in a folder whose name holds blanks and a non-ASCII letter.
QString tst_DialogManualRepairExtract::par2Set()
{
    // The folder's blanks and its ü make the dialog pass path arguments that break if split at
    // blanks or misencoded.
    const QString set = folder(QStringLiteral("Set ü with blanks"));
    quint32 seed = 1;
    for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
        // Seeds 1, 2 and 3 give three different 200000-byte files; any write failure returns an
        // empty path, which realPar2 checks before use.
        if (!writeFile(set + QLatin1Char('/') + QLatin1String(name), patternBytes(200000, seed++)))
            return QString();
    }
    QProcess create;
    create.setWorkingDirectory(set);
    // With -s10000 each 200000-byte file is 200000 / 10000 = 20 blocks, 60 in all, and -r10 asks
    // for 10 percent of that as recovery, 6 blocks.
    create.start(QStringLiteral("par2"),
                 {QStringLiteral("c"), QStringLiteral("-q"), QStringLiteral("-s10000"),
                  QStringLiteral("-r10"), QStringLiteral("movie.par2"), QStringLiteral("a.bin"),
                  QStringLiteral("b.bin"), QStringLiteral("c.bin")});
    // waitForFinished is false when par2 cannot start or outruns the timeout; a non-zero exit code
    // means par2 made no set.
    if (!create.waitForFinished(kJobTimeoutMs) || create.exitCode() != 0)
        return QString();
    return set;
}

bool tst_DialogManualRepairExtract::idle(const char* startButton, const QString& idleText) const
{
    // Checks only the given area and Exit; the other areas' start buttons are left to the caller,
    // since they depend on which folders were chosen.
    return button(startButton)->text() == idleText && button(startButton)->isEnabled()
        && button("pushButtonExit")->isEnabled();
}

// While a job runs only its own start button (its stop button) and the password field can
// be used.
void tst_DialogManualRepairExtract::checkRunningControls(const char* runningStart) const
{
    // With nullptr no name matches, so every listed button, Exit and the running area's stop
    // button included, must be disabled; the tests use that for a job that has been stopped and is
    // still winding down.
    for (const char* name : {"pushButtonExit", "pushButtonBrowsePar2Path", "pushButtonBrowseUnrarPath",
                             "pushButtonBrowseUnrarDestination", "pushButtonBrowseUnsplitPath",
                             "pushButtonBrowseUnsplitDestination", "pushButtonStartPar2",
                             "pushButtonStartUnrar", "pushButtonStartUnsplit"}) {
        const bool expected = qstrcmp(name, runningStart) == 0;
        QVERIFY2(button(name)->isEnabled() == expected, name);
    }
    // The password field stays usable in both cases, with or without a running start button.
    QVERIFY(field("lineEditUnrarPassword")->isEnabled());
}

// Runs the area's job with the folders chosen: the controls while it runs, the box that
// ends it, and the area idle again once the box is shown.
void tst_DialogManualRepairExtract::runJobToItsBox(const Area& area, int icon, const QString& title,
                                                   const QString& text)
{
    const int before = m_answerer->answeredCount();
    // The Ok is queued before the click, since the result box can open as soon as the job ends.
    m_answerer->pressNext(QMessageBox::Ok);
    button(area.start)->click();
    // The job runs outside the click: the button must already read as its stop text when click()
    // returns.
    QCOMPARE(button(area.start)->text(), area.stopText);
    checkRunningControls(area.start);

    // waitForAnswered lets events run until the count reaches before + 1 or the timeout passes;
    // the box is the job's result.
    QVERIFY(m_answerer->waitForAnswered(before + 1, kJobTimeoutMs));
    const ModalAnswerer::Seen& box = m_answerer->seen().last();
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, text);
    // The area must be idle and its progress field cleared by the time the result box has been
    // answered.
    QVERIFY(idle(area.start, area.idleText));
    QVERIFY(field(area.progress)->text().isEmpty());
}

// --- The form ------------------------------------------------------------------------------

void tst_DialogManualRepairExtract::formHasItsWidgetsAndTexts_data()
{
    // One row per widget, named after the widget, so a failing row names the widget it checked.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");

    const auto row = [](const char* name, const char* kind, const char* text, const char* tip) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                            << QString::fromLatin1(text) << QString::fromLatin1(tip);
    };
    // Empty texts stand for labels that show a picture (label_2, label_4, label_9) and for fields
    // the program fills later; an empty tip means no tooltip at all.
    row("groupBox", "QGroupBox", "PAR2 repairing", "");
    row("label", "QLabel", "Directory to repair :", "");
    row("label_2", "QLabel", "", "");
    row("label_3", "QLabel", "Progress :", "");
    row("lineEditPar2Path", "QLineEdit", "", "");
    row("pushButtonBrowsePar2Path", "QPushButton", "...", "Browse Par2 directory");
    row("pushButtonStartPar2", "QPushButton", "Start repairing", "");
    row("lineEditPar2Progress", "QLineEdit", "", "");
    row("groupBox_2", "QGroupBox", "Extraction", "");
    row("label_4", "QLabel", "", "");
    row("label_5", "QLabel", "Archive to extract :", "");
    row("label_6", "QLabel", "Progress :", "");
    row("label_7", "QLabel", "Destination folder :", "");
    row("label_8", "QLabel", "Password (optional) :", "");
    row("lineEditUnrarPath", "QLineEdit", "", "");
    row("pushButtonBrowseUnrarPath", "QPushButton", "...", "Browse Rar directory");
    row("lineEditUnrarDestinationPath", "QLineEdit", "", "");
    row("pushButtonBrowseUnrarDestination", "QPushButton", "...", "Browse Rar destination directory");
    row("lineEditUnrarPassword", "QLineEdit", "", "");
    row("pushButtonStartUnrar", "QPushButton", "Start Unrar", "");
    row("lineEditUnrarProgress", "QLineEdit", "", "");
    row("groupBox_3", "QGroupBox", "Unsplit", "");
    row("label_9", "QLabel", "", "");
    row("label_10", "QLabel", "Archive to unsplit :", "");
    row("label_11", "QLabel", "Progress :", "");
    row("label_12", "QLabel", "Destination folder :", "");
    row("lineEditUnsplitPath", "QLineEdit", "", "");
    row("pushButtonBrowseUnsplitPath", "QPushButton", "...", "Browse Split directory");
    row("lineEditUnsplitDestinationPath", "QLineEdit", "", "");
    row("pushButtonBrowseUnsplitDestination", "QPushButton", "...", "Browse Split destination directory");
    row("pushButtonStartUnsplit", "QPushButton", "Start Unsplit", "");
    row("lineEditUnsplitProgress", "QLineEdit", "", "");
    row("pushButtonExit", "QPushButton", "Exit", "Exit");
}

void tst_DialogManualRepairExtract::formHasItsWidgetsAndTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);

    // The class name must match exactly, so a widget of a subclass fails the row even though it
    // would cast.
    QWidget* widget = m_dialog->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
    QCOMPARE(widget->toolTip(), toolTip);
    // The four casts test disjoint classes, so their order picks nothing; only line edits also
    // have their font family and a height of 20 pixels checked.
    if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), text);
    else if (auto* box = qobject_cast<QGroupBox*>(widget))
        QCOMPARE(box->title(), text);
    else if (auto* push = qobject_cast<QPushButton*>(widget))
        QCOMPARE(push->text(), text);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->font().family(), QStringLiteral("Arial"));
        QCOMPARE(edit->height(), 20);
    }
}

void tst_DialogManualRepairExtract::fieldsFilledByTheProgramAreReadable_data()
{
    // An empty style stands for the program's own style.
    QTest::addColumn<QString>("style");
    QTest::newRow("the program's style") << QString();
    QTest::newRow("Fusion, where the program's style is missing") << QStringLiteral("Fusion");
}

// The fields the program fills are disabled and dark: their text must still stand out, also in
// the dialog as the main window opens it (its child, under the window's style sheet).
void tst_DialogManualRepairExtract::fieldsFilledByTheProgramAreReadable()
{
    QFETCH(QString, style);
    // setStyle changes the whole application, which is why the test sets the program's style again
    // at its end.
    QApplication::setStyle(style.isEmpty() ? AppStyle::create() : QStyleFactory::create(style));
    QMainWindow window;
    window.setStyleSheet(QStringLiteral("QMainWindow {\nbackground-color: qlineargradient(spread:pad, x1:0, y1:0, "
                                        "x2:0, y2:1, stop:0 rgba(242, 242, 242, 255), stop:0.5 rgba(236, 236, 236, "
                                        "255), stop:1 rgba(223, 223, 223, 255))\n}"));
    // The dialog is built as a child of a main window with a gradient style sheet, the way the
    // main window opens it.
    DialogManualRepairExtract dialog(&window);
    dialog.setWindowFlags(Qt::Sheet);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Only disabled fields are checked: those the program fills; the enabled password field is
    // skipped.
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        if (edit->isEnabled())
            continue;
        edit->setText(QStringLiteral("/home/user/Downloads/Holiday pictures"));
        const double contrast = TextContrast::ofWidget(edit);
        // The threshold is a contrast ratio of 4.5 to 1 between text and background; a failure
        // prints the field's name and its ratio.
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(edit->objectName()).arg(contrast)));
    }
    // The picture is saved only with the program's own style.
    if (style.isEmpty())
        WidgetPicture::save(&dialog, QStringLiteral("DialogManualRepairExtract_filled"));
    QApplication::setStyle(AppStyle::create());
}

void tst_DialogManualRepairExtract::formStartsIdleAndKeepsItsHeight()
{
    QCOMPARE(m_dialog->objectName(), QStringLiteral("DialogManualRepairExtract"));
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Manual repair / extraction / unsplit"));
    QCOMPARE(m_dialog->font().family(), QStringLiteral("Arial"));
    QVERIFY(!m_dialog->windowIcon().isNull());
    // Width 618 and height 535 at start, the same as the minimum; the maximum keeps the height at
    // 535 while the width may grow without limit.
    QCOMPARE(m_dialog->size(), QSize(618, 535));
    QCOMPARE(m_dialog->minimumSize(), QSize(618, 535));
    QCOMPARE(m_dialog->maximumSize(), QSize(QWIDGETSIZE_MAX, 535));

    // Every field but the password is filled by the program only; nothing can start yet.
    for (QLineEdit* edit : m_dialog->findChildren<QLineEdit*>())
        QCOMPARE(edit->isEnabled(), edit->objectName() == QLatin1String("lineEditUnrarPassword"));
    // No start button can be used before its folders are chosen.
    for (const char* start : {"pushButtonStartPar2", "pushButtonStartUnrar", "pushButtonStartUnsplit"})
        QVERIFY2(!button(start)->isEnabled(), start);
    // PasswordEchoOnEdit shows the password while it is typed and masks it once the field loses
    // focus.
    QCOMPARE(field("lineEditUnrarPassword")->echoMode(), QLineEdit::PasswordEchoOnEdit);
    for (const char* icon : {"label_2", "label_4", "label_9"}) {
        const QLabel* label = m_dialog->findChild<QLabel*>(QLatin1String(icon));
        // The pixmap is asked for by value; a null pixmap means the label shows no picture.
        QVERIFY2(!label->pixmap(Qt::ReturnByValue).isNull(), icon);
        QCOMPARE(label->size(), QSize(20, 18));
    }
    WidgetPicture::save(m_dialog.get(), QStringLiteral("DialogManualRepairExtract"));
    // The three areas fit the fixed height: no control is squeezed below its own height and
    // none overlaps another.
    for (const char* group : {"groupBox", "groupBox_2", "groupBox_3"}) {
        // findChildren finds every descendant of the group box, labels and buttons included.
        const QList<QWidget*> controls =
            m_dialog->findChild<QGroupBox*>(QLatin1String(group))->findChildren<QWidget*>();
        for (const QWidget* control : controls) {
            // A control whose maximum height is below its hint needs only its maximum: a hint of
            // 24 with a maximum of 20 needs 20, which is the height every line edit is checked
            // for.
            const int needed = qMin(control->minimumSizeHint().height(), control->maximumHeight());
            QVERIFY2(control->height() >= needed, qPrintable(control->objectName()));
            // Each pair is compared both ways; a control is never compared with itself.
            for (const QWidget* other : controls) {
                QVERIFY2(control == other || !control->geometry().intersects(other->geometry()),
                         qPrintable(control->objectName() + QLatin1Char('/') + other->objectName()));
            }
        }
    }

    m_dialog->resize(900, 800);
    // The resize can reach the window later, hence the poll; 900 by 800 must come out as 900 by
    // 535, the height held by the maximum.
    QTRY_COMPARE(m_dialog->size(), QSize(900, 535));
}

void tst_DialogManualRepairExtract::browsingFillsFieldsAndEnablesStart()
{
    // The blank in "source dir" checks that the chosen path reaches the field whole.
    const QString source = folder(QStringLiteral("source dir"));
    const QString target = folder(QStringLiteral("target"));

    chooseFolder("pushButtonBrowsePar2Path", source);
    QCOMPARE(m_answerer->seen().last().title, QStringLiteral("Choose PAR2 directory"));
    QCOMPARE(field("lineEditPar2Path")->text(), source);
    QVERIFY(button("pushButtonStartPar2")->isEnabled());

    // A cancelled chooser leaves the field and the button as they were.
    m_answerer->rejectNext();
    button("pushButtonBrowsePar2Path")->click();
    QCOMPARE(field("lineEditPar2Path")->text(), source);
    QVERIFY(button("pushButtonStartPar2")->isEnabled());

    // Extraction and joining need both of their folders.
    const QList<QList<const char*>> pairs{
        {"pushButtonBrowseUnrarPath", "pushButtonBrowseUnrarDestination", "pushButtonStartUnrar",
         "Choose Unrar directory", "Choose Unrar Destination directory"},
        {"pushButtonBrowseUnsplitPath", "pushButtonBrowseUnsplitDestination",
         "pushButtonStartUnsplit", "Choose Unsplit directory", "Choose Unsplit destination"}};
    for (const QList<const char*>& pair : pairs) {
        chooseFolder(pair.at(0), source);
        QCOMPARE(m_answerer->seen().last().title, QString::fromLatin1(pair.at(3)));
        // One folder of the two is not enough for this area: its start button stays disabled until
        // the second is chosen.
        QVERIFY(!button(pair.at(2))->isEnabled());
        chooseFolder(pair.at(1), target);
        QCOMPARE(m_answerer->seen().last().title, QString::fromLatin1(pair.at(4)));
        QVERIFY(button(pair.at(2))->isEnabled());
    }
    QCOMPARE(field("lineEditUnrarPath")->text(), source);
    QCOMPARE(field("lineEditUnrarDestinationPath")->text(), target);
    QCOMPARE(field("lineEditUnsplitPath")->text(), source);
    QCOMPARE(field("lineEditUnsplitDestinationPath")->text(), target);
}

void tst_DialogManualRepairExtract::refusedStartsChangeNothing_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // %1 is filled in the test with the folder that was removed, or with the source folder when no
    // PAR2 file is found.
    QTest::newRow("PAR2 folder deleted") << "par2" << "source" << int(QMessageBox::Critical)
                                         << "Error" << "Directory %1 does not exist.";
    // The "par2 file" row removes no folder: the source only holds movie.avi.001, which is no PAR2
    // file.
    QTest::newRow("no PAR2 file") << "par2" << "par2 file" << int(QMessageBox::Information) << "Info"
                                  << "No PAR2 file found in %1.";
    QTest::newRow("archive folder deleted") << "unrar" << "source" << int(QMessageBox::Critical)
                                            << "Error" << "Directory %1 does not exist.";
    QTest::newRow("extraction folder deleted")
        << "unrar" << "destination" << int(QMessageBox::Critical) << "Error"
        << "Destination directory %1 does not exist.";
    QTest::newRow("split folder deleted") << "unsplit" << "source" << int(QMessageBox::Critical)
                                          << "Error" << "Directory %1 does not exist.";
    QTest::newRow("join folder deleted") << "unsplit" << "destination" << int(QMessageBox::Critical)
                                         << "Error" << "Destination directory %1 does not exist.";
}

void tst_DialogManualRepairExtract::refusedStartsChangeNothing()
{
    QFETCH(QString, area);
    QFETCH(QString, missing);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(QString, text);

    const QString source = folder(QStringLiteral("source"));
    const QString target = folder(QStringLiteral("target"));
    // The source folder is not empty, so the "no PAR2 file" row fails for the missing file kind
    // alone.
    QVERIFY(writeFile(source + QStringLiteral("/movie.avi.001"), "data")); // not a PAR2 file
    const Area controls = areaNamed(area);
    const char* start = controls.start;
    if (area == QLatin1String("par2")) {
        chooseFolder("pushButtonBrowsePar2Path", source);
    } else if (area == QLatin1String("unrar")) {
        chooseFolder("pushButtonBrowseUnrarPath", source);
        chooseFolder("pushButtonBrowseUnrarDestination", target);
    } else {
        chooseFolder("pushButtonBrowseUnsplitPath", source);
        chooseFolder("pushButtonBrowseUnsplitDestination", target);
    }
    // Only "destination" rows remove the target; every other row removes, or in the "par2 file"
    // row names, the source.
    const QString gone = missing == QLatin1String("destination") ? target : source;
    if (missing != QLatin1String("par2 file"))
        QVERIFY(QDir(gone).removeRecursively());

    const int before = m_answerer->answeredCount();
    m_answerer->pressNext(QMessageBox::Ok);
    button(start)->click();
    // A refused start shows its box within the click itself: the count has grown by one already,
    // with no wait.
    QCOMPARE(m_answerer->answeredCount(), before + 1);
    const ModalAnswerer::Seen& box = m_answerer->seen().last();
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, text.arg(gone));
    // After the refusal the area is as before: idle, enabled and usable again.
    QVERIFY(idle(start, controls.idleText));
    for (const char* other : {"pushButtonStartPar2", "pushButtonStartUnrar", "pushButtonStartUnsplit"}) {
        if (qstrcmp(other, start) != 0)
            QVERIFY(!button(other)->isEnabled()); // their folders were never chosen
    }
    // No job was handed over: nothing comes back.
    QTest::qWait(300);
    QCOMPARE(m_answerer->answeredCount(), before + 1);
    // No joined file appears in the target: nothing was joined.
    QVERIFY(target.isEmpty() || !QFile::exists(target + QStringLiteral("/movie.avi")));
}

// --- PAR2 ----------------------------------------------------------------------------------

void tst_DialogManualRepairExtract::par2FilesAreFoundAndOrdered()
{
    const QString set = folder(QStringLiteral("set"));
    // Of these names, .hidden.par2, movie.avi and notes.par2.txt must be left out, and X.PAR2 kept
    // despite its upper-case suffix.
    for (const char* name : {"a.vol00+01.par2", "a.par2", "B.par2", "X.PAR2", ".hidden.par2",
                             "movie.avi", "notes.par2.txt"})
        QVERIFY(writeFile(set + QLatin1Char('/') + QLatin1String(name), "x"));
    // A folder named like a PAR2 file is no file and must be left out too.
    QVERIFY(QDir().mkpath(set + QStringLiteral("/folder.par2")));

    QStringList names;
    for (const QFileInfo& file : DialogManualRepairExtract::par2Files(set)) {
        QVERIFY(file.isAbsolute());
        names << file.fileName();
    }
    // Upper case sorts first; the name's case does not keep a file out.
    QCOMPARE(names, (QStringList{"B.par2", "X.PAR2", "a.par2", "a.vol00+01.par2"}));
    // An empty path and a folder that does not exist give an empty list and no error.
    QVERIFY(DialogManualRepairExtract::par2Files(QString()).isEmpty());
    QVERIFY(DialogManualRepairExtract::par2Files(m_dir->filePath(QStringLiteral("none"))).isEmpty());
}

// One job per set, in name order: the index file of a set, a volume of a set without one.
void tst_DialogManualRepairExtract::par2JobRunsOnEverySet()
{
    const QString programs = standIns();
    m_dialog->setProgramFolder(programs);
    const QString set = folder(QStringLiteral("My Set ü"));
    // Three sets: "a" with its index and a volume, "B" with an index only, and "c" with two
    // volumes and no index, listed out of order on purpose.
    for (const char* name : {"a.par2", "a.vol00+01.par2", "B.par2", "c.vol01+02.par2", "c.vol00+01.par2", "movie.avi"})
        QVERIFY(writeFile(set + QLatin1Char('/') + QLatin1String(name), "x"));

    chooseFolder("pushButtonBrowsePar2Path", set);
    m_answerer->pressNext(QMessageBox::Ok);
    button("pushButtonStartPar2")->click();
    // Two answers: the folder chooser and the one box that sums up all sets.
    QVERIFY(m_answerer->waitForAnswered(2, kJobTimeoutMs));
    QCOMPARE(m_answerer->seen().last().text, QStringLiteral("3 PAR2 sets:\nB: successful\na: successful\nc: successful"));
    const QString call = QStringLiteral("r\n-T%1\n%2/%3\n%2/*\n").arg(ThreadParity::fileThreads(QThread::idealThreadCount()));
    // The sets run in name order B, a, c; set "c" is run on c.vol00+01.par2, which sorts before
    // c.vol01+02.par2.
    QCOMPARE(QString::fromUtf8(readFile(programs + QStringLiteral("/args"))),
             call.arg(set, QStringLiteral("B.par2")) + call.arg(set, QStringLiteral("a.par2"))
                 + call.arg(set, QStringLiteral("c.vol00+01.par2")));
}

void tst_DialogManualRepairExtract::realPar2_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("backups");

    QTest::newRow("intact") << "none" << int(QMessageBox::Information) << "Info"
                            << "PAR2 successful !" << QStringList();
    // par2 keeps the damaged b.bin as b.bin.1: the box names it, the folder keeps it.
    QTest::newRow("repairable") << "overwrite" << int(QMessageBox::Information) << "Info"
                                << "PAR2 successful !\n\npar2 kept a copy of each file it repaired, as it was "
                                   "before the repair, in %1:\nb.bin.1\nYou may delete these copies once you no "
                                   "longer need them."
                                << QStringList{QStringLiteral("b.bin.1")};
    // 20 blocks lost with a.bin, 6 recovery blocks at hand.
    QTest::newRow("unrepairable") << "delete" << int(QMessageBox::Warning) << "Warning"
                                  << "PAR2 : need 14 more block(s) to repair." << QStringList();
}

void tst_DialogManualRepairExtract::realPar2()
{
    QFETCH(QString, damage);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QStringList, backups);

    const QString set = par2Set();
    QVERIFY(!set.isEmpty());
    const QString b = set + QStringLiteral("/b.bin");
    const QByteArray original = readFile(b);
    if (damage == QLatin1String("overwrite")) {
        QByteArray damaged = original;
        // Zeroes bytes 50000 up to 64999: with 10000-byte blocks that falls in blocks 5 and 6 of
        // b.bin, two blocks, well within the 6 recovery blocks.
        damaged.replace(50000, 15000, QByteArray(15000, '\0'));
        QVERIFY(writeFile(b, damaged));
    } else if (damage == QLatin1String("delete")) {
        QVERIFY(QFile::remove(set + QStringLiteral("/a.bin")));
    }

    chooseFolder("pushButtonBrowsePar2Path", set);
    // arg() is called only when the text holds %1, since arg() on a text without a marker prints a
    // warning.
    runJobToItsBox(areaNamed(QStringLiteral("par2")), icon, title, text.contains(QLatin1String("%1")) ? text.arg(set) : text);
    QVERIFY(button("pushButtonBrowsePar2Path")->isEnabled());
    // The content of b.bin must be back to what it was before the damage, except where the set
    // lost a.bin and could not be repaired.
    if (damage != QLatin1String("delete"))
        QCOMPARE(readFile(b), original);
    // The list of "*.1" files must equal the backups of the row exactly: none when par2 repaired
    // nothing.
    QCOMPARE(QDir(set).entryList({QStringLiteral("*.1")}, QDir::Files), backups);
}

void tst_DialogManualRepairExtract::backupsOfTheRepairAreNamed_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("German") << "de"
                            << QString::fromUtf8("PAR2-Reparatur erfolgreich!\n\npar2 hat von jeder reparierten Datei "
                                                 "eine Kopie im Zustand vor der Reparatur in %1 behalten:\n%2\nSie "
                                                 "können diese Kopien löschen, sobald Sie sie nicht mehr brauchen.");
    QTest::newRow("French") << "fr"
                            << QString::fromUtf8("Réparation PAR2 réussie !\n\npar2 a gardé dans %1 une copie de chaque "
                                                 "fichier réparé, tel qu'il était avant la réparation :\n%2\nVous pouvez "
                                                 "supprimer ces copies dès que vous n'en avez plus besoin.");
    QTest::newRow("Spanish") << "es"
                             << QString::fromUtf8("¡Reparación PAR2 completada!\n\npar2 ha guardado en %1 una copia de "
                                                  "cada archivo reparado, tal como estaba antes de la reparación:\n%2\n"
                                                  "Puede eliminar estas copias en cuanto ya no las necesite.");
}

// A repair in the user's language: the box names par2's backups of the two files it repaired,
// one of them posted as "tool.1" (its backup is "tool.1.1"); neither that posted file nor a
// posted "readme.txt.1" beside "readme.txt" is taken for a backup. Everything stays in the
// folder: it is the user's.
void tst_DialogManualRepairExtract::backupsOfTheRepairAreNamed()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    // install() returns the language it loaded; comparing it makes a missing translation fail the
    // row instead of passing in English.
    AppTranslations translations;
    QCOMPARE(translations.install(language), language);
    // The dialog is rebuilt after the install so its texts are made in that language; the one from
    // init() is destroyed by the reset.
    m_dialog.reset(new DialogManualRepairExtract);
    m_dialog->show();

    const QString set = folder(QStringLiteral("Sammlung"));
    quint32 seed = 30;
    // "tool" and "tool.1" are both posted files: the backup of the damaged "tool.1" is "tool.1.1",
    // and "tool.1" itself must not be named as a backup of "tool".
    const QStringList posted{QStringLiteral("film.bin"), QStringLiteral("tool"), QStringLiteral("tool.1")};
    for (const QString& name : posted)
        QVERIFY(writeFile(set + QLatin1Char('/') + name, patternBytes(120000, seed++)));
    QProcess create;
    create.setWorkingDirectory(set);
    // Each file is 120000 bytes, 12 blocks of 10000, 36 in all, with 20 percent of that as
    // recovery.
    create.start(QStringLiteral("par2"), QStringList{"c", "-q", "-s10000", "-r20", "film.par2"} + posted);
    QVERIFY(create.waitForFinished(kJobTimeoutMs));
    QCOMPARE(create.exitCode(), 0);
    // readme.txt and readme.txt.1 are outside the PAR2 set, so "readme.txt.1" must not be named
    // although it looks like a backup.
    QVERIFY(writeFile(set + QStringLiteral("/readme.txt"), "read me\n"));
    QVERIFY(writeFile(set + QStringLiteral("/readme.txt.1"), "an older read-me\n"));
    QMap<QString, QByteArray> originals;
    for (const QString& name : {QStringLiteral("film.bin"), QStringLiteral("tool.1")}) {
        const QString path = set + QLatin1Char('/') + name;
        originals.insert(name, readFile(path));
        QByteArray damaged = originals.value(name);
        // Bytes 20000 up to 24999 lie within the third block (20000 to 29999) of each file: one
        // damaged block per file.
        damaged.replace(20000, 5000, QByteArray(5000, '\x55'));
        QVERIFY(writeFile(path, damaged));
    }

    chooseFolder("pushButtonBrowsePar2Path", set);
    const int before = m_answerer->answeredCount();
    QString seen;
    // The handler gets the box itself: it keeps its text, saves a picture of the dialog with the
    // box, and presses Ok; `seen` is captured by reference and read only after waitForAnswered
    // returns.
    m_answerer->handleNext([this, &seen, language](QWidget* box) {
        seen = static_cast<QMessageBox*>(box)->text();
        WidgetPicture::saveScreen({m_dialog.get(), box},
                                  QStringLiteral("DialogManualRepairExtract_backups_%1").arg(language));
        static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
    });
    button("pushButtonStartPar2")->click();
    QVERIFY(m_answerer->waitForAnswered(before + 1, kJobTimeoutMs));
    // The two backups are listed in name order, one a line, in the slot of %2.
    QCOMPARE(seen, text.arg(set, QStringLiteral("film.bin.1\ntool.1.1")));
    for (auto it = originals.cbegin(); it != originals.cend(); ++it)
        QCOMPARE(readFile(set + QLatin1Char('/') + it.key()), it.value());
    for (const char* kept : {"film.bin.1", "tool.1.1", "readme.txt.1"})
        QVERIFY2(QFileInfo::exists(set + QLatin1Char('/') + QLatin1String(kept)), kept);
}

void tst_DialogManualRepairExtract::everySetOfTheFolderIsRepaired_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // The damaged d.bin is kept by par2 as d.bin.1: named under the results.
    const QString repaired = QStringLiteral("2 PAR2 sets:\nfirst: successful\nsecond: successful\n\npar2 kept a copy of "
                                            "each file it repaired, as it was before the repair, in %1:\nd.bin.1\nYou may "
                                            "delete these copies once you no longer need them.");
    QTest::newRow("second set damaged") << "overwrite" << int(QMessageBox::Information) << "Info" << repaired;
    // "overwrite, no index" both starts with "overwrite" and contains "no index", so d.bin is
    // damaged and second.par2 removed; the set is then found through its volume alone.
    QTest::newRow("second set posted without its index")
        << "overwrite, no index" << int(QMessageBox::Information) << "Info" << repaired;
    // 20 blocks lost with c.bin, 4 recovery blocks at hand.
    QTest::newRow("second set beyond repair") << "delete" << int(QMessageBox::Warning) << "Warning"
                                              << "2 PAR2 sets:\nfirst: successful\nsecond: need 16 more block(s) to repair";
}

// Two PAR2 sets in one folder, the second one damaged: both are verified, the damaged one is
// repaired, and the box names each set with its result.
void tst_DialogManualRepairExtract::everySetOfTheFolderIsRepaired()
{
    QFETCH(QString, damage);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const QString set = folder(QStringLiteral("two sets"));
    quint32 seed = 10;
    for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin"})
        QVERIFY(writeFile(set + QLatin1Char('/') + QLatin1String(name), patternBytes(200000, seed++)));
    // Two separate par2 runs in the one folder make two sets, each with its own 10 percent of
    // recovery.
    for (const QStringList& arguments : {QStringList{"first.par2", "a.bin", "b.bin"}, QStringList{"second.par2", "c.bin", "d.bin"}}) {
        QProcess create;
        create.setWorkingDirectory(set);
        create.start(QStringLiteral("par2"), QStringList{"c", "-q", "-s10000", "-r10"} + arguments);
        QVERIFY(create.waitForFinished(kJobTimeoutMs));
        QCOMPARE(create.exitCode(), 0);
    }
    const QString d = set + QStringLiteral("/d.bin");
    const QByteArray original = readFile(d);
    if (damage.startsWith(QLatin1String("overwrite"))) {
        QByteArray damaged = original;
        // The same two-block damage as in realPar2, here in d.bin of the second set.
        damaged.replace(50000, 15000, QByteArray(15000, '\0'));
        QVERIFY(writeFile(d, damaged));
    }
    if (damage.contains(QLatin1String("no index")))
        QVERIFY(QFile::remove(set + QStringLiteral("/second.par2")));
    if (damage == QLatin1String("delete"))
        QVERIFY(QFile::remove(set + QStringLiteral("/c.bin")));

    chooseFolder("pushButtonBrowsePar2Path", set);
    runJobToItsBox(areaNamed(QStringLiteral("par2")), icon, title, text.contains(QLatin1String("%1")) ? text.arg(set) : text);
    if (damage != QLatin1String("delete"))
        QCOMPARE(readFile(d), original);
}

// Thirteen files repaired: the box names the first ten backups and counts the others.
void tst_DialogManualRepairExtract::manyBackupsAreCounted()
{
    const QString set = folder(QStringLiteral("many"));
    QStringList posted;
    for (int i = 0; i < 13; ++i) {
        // Zero-padded to two digits, part00 to part12, so name order is index order and the first
        // ten backups are part00.bin.1 up to part09.bin.1.
        posted << QStringLiteral("part%1.bin").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(writeFile(set + QLatin1Char('/') + posted.last(), patternBytes(10000, quint32(50 + i))));
    }
    QProcess create;
    create.setWorkingDirectory(set);
    // Each 10000-byte file is a single block, and 100 percent redundancy gives a recovery block
    // for each of the 13, so all of them can be rebuilt.
    create.start(QStringLiteral("par2"), QStringList{"c", "-q", "-s10000", "-r100", "many.par2"} + posted);
    QVERIFY(create.waitForFinished(kJobTimeoutMs));
    QCOMPARE(create.exitCode(), 0);
    QStringList backups;
    for (const QString& name : qAsConst(posted)) {
        // Every file is overwritten with the same seed-99 pattern, so all 13 are damaged and all
        // 13 get a backup.
        QVERIFY(writeFile(set + QLatin1Char('/') + name, patternBytes(10000, 99)));
        backups << name + QStringLiteral(".1");
    }

    chooseFolder("pushButtonBrowsePar2Path", set);
    // The box lists the first ten backups and counts the rest: 13 − 10 = 3 more.
    runJobToItsBox(areaNamed(QStringLiteral("par2")), QMessageBox::Information, QStringLiteral("Info"),
                   QStringLiteral("PAR2 successful !\n\npar2 kept a copy of each file it repaired, as it was before "
                                  "the repair, in %1:\n%2\nand 3 more\nYou may delete these copies once you no "
                                  "longer need them.")
                       .arg(set, backups.mid(0, 10).join(QLatin1Char('\n'))));
    QCOMPARE(QDir(set).entryList({QStringLiteral("*.1")}, QDir::Files), backups);
}

// --- Extraction ----------------------------------------------------------------------------

void tst_DialogManualRepairExtract::realUnrar_data()
{
    QTest::addColumn<QStringList>("archives");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("extracted");

    const QStringList fooBar{"bar.txt", "foo.txt"};
    QTest::newRow("plain archive")
        << QStringList{"libarchive/test_read_format_rar5_multiple_files.rar"} << QString()
        << int(QMessageBox::Information) << "Info" << "Unrar successful !"
        << QStringList{"test1.bin", "test2.bin", "test3.bin", "test4.bin"};
    QTest::newRow("volume set")
        << QStringList{"libarchive/test_rar_multivolume_single_file.part1.rar",
                       "libarchive/test_rar_multivolume_single_file.part2.rar",
                       "libarchive/test_rar_multivolume_single_file.part3.rar"}
        << QString() << int(QMessageBox::Information) << "Info" << "Unrar successful !"
        << QStringList{"LibarchiveAddingTest.html"};
    QTest::newRow("right password")
        << QStringList{"libarchive/test_read_format_rar_encryption_data.rar"} << "12345678"
        << int(QMessageBox::Information) << "Info" << "Unrar successful !" << fooBar;
    QTest::newRow("wrong password")
        << QStringList{"libarchive/test_read_format_rar_encryption_data.rar"} << "wrong"
        << int(QMessageBox::Critical) << "Error" << "Unrar error: exit code: 11, exit status: 0"
        << QStringList();
    // A text file alone in the folder: no archive is found, and %1 is filled with the source
    // folder.
    QTest::newRow("no archive") << QStringList{"derived/SOURCE.txt"} << QString()
                                << int(QMessageBox::Warning) << "Warning"
                                << "No rar file found in directory : %1" << QStringList();
}

void tst_DialogManualRepairExtract::realUnrar()
{
    QFETCH(QStringList, archives);
    QFETCH(QString, password);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QStringList, extracted);

    // Both folder names hold a blank, so the source and destination must reach unrar as single
    // arguments.
    const QString source = folder(QStringLiteral("down load"));
    const QString target = folder(QStringLiteral("extrac ted"));
    QStringList names;
    for (const QString& archive : archives) {
        names << QFileInfo(archive).fileName();
        QVERIFY(QFile::copy(rarData(archive), source + QLatin1Char('/') + names.last()));
    }
    names.sort();

    chooseFolder("pushButtonBrowseUnrarPath", source);
    chooseFolder("pushButtonBrowseUnrarDestination", target);
    // An empty password types nothing and leaves the field empty.
    QTest::keyClicks(field("lineEditUnrarPassword"), password);
    runJobToItsBox(areaNamed(QStringLiteral("unrar")), icon, title,
                   text.contains(QLatin1String("%1")) ? text.arg(source) : text);
    // Manual jobs leave the volumes where they were.
    QCOMPARE(entries(source), names);
    // Rows without extracted files, failures, do not compare the destination.
    if (!extracted.isEmpty())
        QCOMPARE(QDir(target).entryList(QDir::Files, QDir::Name), extracted);
}

void tst_DialogManualRepairExtract::unrarPasswordIsPassedAsTyped_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("passwordArgument");

    // With no password the dialog passes "-p-", unrar's switch for not asking for one.
    QTest::newRow("none") << QString() << "-p-";
    // Blanks are not trimmed: three blanks are a password, passed right after "-p".
    QTest::newRow("blanks only") << "   " << "-p   ";
    // The quote and the blank reach the program inside a single argument, with no quoting added or
    // removed.
    QTest::newRow("quote and blank") << "pa ss\"word" << "-ppa ss\"word";
}

void tst_DialogManualRepairExtract::unrarPasswordIsPassedAsTyped()
{
    QFETCH(QString, password);
    QFETCH(QString, passwordArgument);

    const QString programs = standIns();
    m_dialog->setProgramFolder(programs);
    const QString source = folder(QStringLiteral("source"));
    const QString target = folder(QStringLiteral("target"));
    QVERIFY(writeFile(source + QStringLiteral("/archive.rar"), "Rar!"));
    chooseFolder("pushButtonBrowseUnrarPath", source);
    chooseFolder("pushButtonBrowseUnrarDestination", target);
    QTest::keyClicks(field("lineEditUnrarPassword"), password);
    m_answerer->pressNext(QMessageBox::Ok);
    button("pushButtonStartUnrar")->click();
    // Three answers: the two folder choosers and the result box.
    QVERIFY(m_answerer->waitForAnswered(3, kJobTimeoutMs));
    QCOMPARE(m_answerer->seen().last().text, QStringLiteral("Unrar successful !"));
    const QStringList arguments =
        QString::fromUtf8(readFile(programs + QStringLiteral("/args"))).split(QLatin1Char('\n'));
    // On failure the message shows every logged argument joined with '|', so a password split at
    // its blank stands out.
    QVERIFY2(arguments.contains(passwordArgument), qPrintable(arguments.join(QLatin1Char('|'))));
    QVERIFY(arguments.contains(source + QStringLiteral("/archive.rar")));
    QVERIFY(arguments.contains(target));
}

// --- Joining -------------------------------------------------------------------------------

void tst_DialogManualRepairExtract::joining_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // Only the "plain" row makes a complete set; its joined file is compared with the data
    // afterwards.
    QTest::newRow("numbered set") << "plain" << int(QMessageBox::Information) << "Info"
                                  << "Unsplit successful !";
    QTest::newRow("nothing to join") << "none" << int(QMessageBox::Information) << "Info"
                                     << "Unsplit - no splitted file found";
    QTest::newRow("volume missing") << "xtm gap" << int(QMessageBox::Critical) << "Error"
                                    << "Unsplit error : Unsplit: Error while opening file: movie.002.xtm";
    // A numbered set is joined whole or not at all: not up to a gap, nor up to a volume that
    // cannot be read, and a named pipe is never opened (the dialog would hang, Stop with it).
    QTest::newRow("numbered set with a gap") << "plain gap" << int(QMessageBox::Critical) << "Error"
                                             << "Unsplit error : Unsplit: volume movie.avi.002 is missing";
    // The placeholder {source} is replaced in the test with the absolute source folder.
    QTest::newRow("numbered set with a folder for a volume")
        << "plain folder" << int(QMessageBox::Critical) << "Error"
        << "Unsplit error : Unsplit: failed to open source file {source}/movie.avi.002";
    QTest::newRow("numbered set with a named pipe for a volume")
        << "plain pipe" << int(QMessageBox::Critical) << "Error"
        << "Unsplit error : Unsplit: failed to open source file {source}/movie.avi.002";
}

void tst_DialogManualRepairExtract::joining()
{
    QFETCH(QString, set);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(QString, text);

    const QString source = folder(QStringLiteral("split files"));
    const QString target = folder(QStringLiteral("joined"));
    // 250000 bytes in 100000-byte volumes make 100000, 100000 and 50000: three volumes, checked
    // just below.
    const QByteArray data = patternBytes(250000, 7);
    QStringList volumes;
    if (set == QLatin1String("plain")) {
        volumes = SplitSets::writePlainSet(source, QStringLiteral("movie.avi"), data, 100000);
        QCOMPARE(volumes.size(), 3);
    } else if (set == QLatin1String("xtm gap")) {
        SplitSets::XtremHeader header;
        header.nameField = "movie.avi";
        volumes = SplitSets::writeXtremSet(source, QStringLiteral("movie"), data, 100000, header);
        // takeAt(1) removes the second volume from both the list and the folder, so the list keeps
        // only the volumes that must survive the job.
        QVERIFY(QFile::remove(volumes.takeAt(1)));
    }
    std::unique_ptr<FifoUnblocker> pipe;
    // The trailing blank matches "plain gap", "plain folder" and "plain pipe" but not "plain",
    // which is made above.
    if (set.startsWith(QLatin1String("plain "))) {
        volumes = SplitSets::writePlainSet(source, QStringLiteral("movie.avi"), data, 100000);
        const QString second = volumes.takeAt(1);
        QVERIFY(QFile::remove(second));
        if (set == QLatin1String("plain folder"))
            QVERIFY(QDir().mkdir(second));
        if (set == QLatin1String("plain pipe")) {
            // The second volume's name becomes a named pipe; wasOpened() later tells whether the
            // join opened it.
            pipe = std::make_unique<FifoUnblocker>(second);
            QVERIFY(pipe->isMade());
        }
    }
    // A file beside the volumes that is not part of the set must not disturb the join.
    QVERIFY(writeFile(source + QStringLiteral("/readme.txt"), "not a volume"));

    chooseFolder("pushButtonBrowseUnsplitPath", source);
    chooseFolder("pushButtonBrowseUnsplitDestination", target);
    // replace() changes the fetched copy of the text, so each row fills in its own source folder.
    runJobToItsBox(areaNamed(QStringLiteral("unsplit")), icon, title,
                   text.replace(QLatin1String("{source}"), QDir(source).absolutePath()));
    for (const QString& volume : qAsConst(volumes))
        QVERIFY2(QFile::exists(volume), qPrintable(volume)); // manual jobs keep the volumes
    if (pipe)
        QVERIFY2(!pipe->wasOpened(), "the named pipe was opened");
    if (set == QLatin1String("plain"))
        QCOMPARE(readFile(target + QStringLiteral("/movie.avi")), data);
    else
        QVERIFY(!QFileInfo::exists(target + QStringLiteral("/movie.avi")));
}

void tst_DialogManualRepairExtract::unsplitPercent_data()
{
    QTest::addColumn<quint32>("current");
    QTest::addColumn<quint32>("total");
    QTest::addColumn<int>("percent");

    QTest::newRow("3 of 4") << 3u << 4u << 75;
    // 1 × 100 / 3 = 33.3 is truncated to 33, not rounded.
    QTest::newRow("1 of 3 truncates") << 1u << 3u << 33;
    QTest::newRow("last") << 4u << 4u << 100;
    // A current count past the total is clamped to 100.
    QTest::newRow("beyond the total") << 5u << 4u << 100;
    // A total of 0 gives 0 rather than a division by zero.
    QTest::newRow("total unknown") << 1u << 0u << 0;
    QTest::newRow("nothing yet, total unknown") << 0u << 0u << 0;
    // 4000000000 × 100 does not fit into 32 bits, so the product needs a wider type; 400000000000
    // / 4000000001 comes to 99.99, truncated to 99.
    QTest::newRow("large numbers do not wrap") << 4000000000u << 4000000001u << 99;
}

void tst_DialogManualRepairExtract::unsplitPercent()
{
    QFETCH(quint32, current);
    QFETCH(quint32, total);
    QFETCH(int, percent);
    QCOMPARE(DialogManualRepairExtract::unsplitPercent(current, total), percent);
}

// A job asked for the moment the dialog is built waits until its worker takes jobs.
void tst_DialogManualRepairExtract::jobStartedAtOnceIsNotLost()
{
    const QString source = folder(QStringLiteral("empty"));
    const QString target = folder(QStringLiteral("target"));
    // Three rounds to catch a start that wins a race with the worker's start only now and then;
    // each new dialog replaces the last.
    for (int round = 0; round < 3; ++round) {
        m_dialog.reset(new DialogManualRepairExtract);
        // The fields are filled directly and the slot called at once, before the dialog is shown
        // or any event has run.
        field("lineEditUnsplitPath")->setText(source);
        field("lineEditUnsplitDestinationPath")->setText(target);
        m_answerer->pressNext(QMessageBox::Ok);
        m_dialog->slotUnsplitStopStart();
        // No chooser is answered here, so the count grows by one per round: round + 1.
        QVERIFY(m_answerer->waitForAnswered(round + 1, kJobTimeoutMs));
        // The "empty" folder holds no volume, which gives this box at the end of each job.
        QCOMPARE(m_answerer->seen().last().text, QStringLiteral("Unsplit - no splitted file found"));
    }
}

// --- Stopping and closing ------------------------------------------------------------------

void tst_DialogManualRepairExtract::stopEndsOutsideProgram_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("success");

    QTest::newRow("par2") << "par2" << QByteArray() << "Loading: 5.3%" << "PAR2 successful !";
    QTest::newRow("unrar") << "unrar" << QByteArray() << "Unrar progress: 45%"
                           << "Unrar successful !";
    // An unrar line with no percentage yet gives the general "Unrar in progress..." text.
    QTest::newRow("unrar before its first percentage")
        << "unrar" << QByteArray("Extracting from archive.rar") << "Unrar in progress..."
        << "Unrar successful !";
}

void tst_DialogManualRepairExtract::stopEndsOutsideProgram()
{
    QFETCH(QString, area);
    QFETCH(QByteArray, output);
    QFETCH(QString, progress);
    QFETCH(QString, success);

    const QString programs = standIns(output);
    m_dialog->setProgramFolder(programs);
    QVERIFY(writeFile(programs + QStringLiteral("/slow"), ""));
    const QString source = folder(QStringLiteral("source"));
    const QString target = folder(QStringLiteral("target"));
    // Both input kinds are written so that either area finds something to work on.
    QVERIFY(writeFile(source + QStringLiteral("/movie.par2"), "x"));
    QVERIFY(writeFile(source + QStringLiteral("/archive.rar"), "Rar!"));

    const Area controls = areaNamed(area);
    const char* start = controls.start;
    if (area == QLatin1String("par2")) {
        chooseFolder("pushButtonBrowsePar2Path", source);
    } else {
        chooseFolder("pushButtonBrowseUnrarPath", source);
        chooseFolder("pushButtonBrowseUnrarDestination", target);
    }
    const int boxes = m_answerer->answeredCount();

    button(start)->click();
    QTRY_COMPARE_WITH_TIMEOUT(field(controls.progress)->text(), progress, kJobTimeoutMs);
    // The pid file can exist before its content is written, so the poll waits until a positive id
    // can be read.
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::readPid(programs + QStringLiteral("/pid")) > 0,
                             kJobTimeoutMs);
    const qint64 pid = StandInProgram::readPid(programs + QStringLiteral("/pid"));
    if (output.isEmpty())
        WidgetPicture::save(m_dialog.get(), QStringLiteral("DialogManualRepairExtract_running_") + area);

    // The next job is asked for the moment the area is idle again, while its worker is
    // only just starting again.
    QVERIFY(QFile::remove(programs + QStringLiteral("/slow")));
    QVERIFY(QFile::remove(programs + QStringLiteral("/pid")));
    const char* startSlot =
        area == QLatin1String("par2") ? "slotPar2StopStart" : "slotUnrarStopStart";
    bool restarted = false;
    // The first empty progress text after the stop marks the area idle again; the slot is queued
    // at that moment, once only, so the new job is asked for while the worker that ran the old one
    // may still be ending.
    connect(field(controls.progress), &QLineEdit::textChanged, this, [&](const QString& text) {
        if (!text.isEmpty() || restarted)
            return;
        restarted = true;
        QMetaObject::invokeMethod(m_dialog.get(), startSlot, Qt::QueuedConnection);
    });
    m_answerer->pressNext(QMessageBox::Ok);

    button(start)->click(); // Stop
    // The area stays busy until its worker has ended; then everything is as before the job.
    checkRunningControls(nullptr);
    QCOMPARE(button(start)->text(), controls.stopText);
    QTRY_VERIFY_WITH_TIMEOUT(restarted, kJobTimeoutMs);
    // The sleeping process the old job started must be gone, not left running.
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(pid), kJobTimeoutMs);
    // The stopped job's own end is no result to show: the first box is the next job's.
    QVERIFY(m_answerer->waitForAnswered(boxes + 1, kJobTimeoutMs));
    // The only box after `boxes` is the new job's success.
    QCOMPARE(m_answerer->seen().last().text, success);
    QVERIFY(idle(start, controls.idleText));
    // The pause gives a late box from the stopped job the time to show; the count must not have
    // grown.
    QTest::qWait(300);
    QCOMPARE(m_answerer->answeredCount(), boxes + 1);

    QSignalSpy accepted(m_dialog.get(), &QDialog::accepted);
    button("pushButtonExit")->click();
    // Exit accepts the dialog once, and it is hidden.
    QCOMPARE(accepted.count(), 1);
    QVERIFY(!m_dialog->isVisible());
}

void tst_DialogManualRepairExtract::stopMidJoinLeavesNoJoinedFile()
{
    const QString source = folder(QStringLiteral("split"));
    const QString target = folder(QStringLiteral("joined"));
    // Two volumes of 100000 and 65536 bytes; the joined file must be their plain concatenation.
    const QByteArray first = patternBytes(100000, 1);
    const QByteArray second = patternBytes(65536, 2);
    QVERIFY(writeFile(source + QStringLiteral("/movie.avi.001"), first));
    const QString secondVolume = source + QStringLiteral("/movie.avi.002");
    QVERIFY(writeFile(secondVolume, second));
    const QString joined = target + QStringLiteral("/movie.avi");

    chooseFolder("pushButtonBrowseUnsplitPath", source);
    chooseFolder("pushButtonBrowseUnsplitDestination", target);
    const int boxes = m_answerer->answeredCount();
    {
        // The hold keeps the second volume from being opened while it stands, so the join stops at
        // that point; a file system that grants no lease cannot hold it, and the test is skipped.
        FileOpenHold hold(secondVolume);
        if (!hold.isHeld())
            QSKIP("the file system of the test's folder grants no file lease: a join cannot be held up");
        button("pushButtonStartUnsplit")->click();
        // Held up at the opening of the second volume, the first one joined, aside: nothing
        // stands under the joined name yet.
        QTRY_COMPARE_WITH_TIMEOUT(field("lineEditUnsplitProgress")->text(),
                                  QStringLiteral("Unsplit in progress: 50%"), kJobTimeoutMs);
        // What is written aside must reach the size of the first volume, 100000 bytes.
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(writtenAside(joined, source)).size(), qint64(first.size()),
                                  kJobTimeoutMs);
        QVERIFY(!QFile::exists(joined));
        // Noted in the program's folder while it runs, for a start after a crash.
        QCOMPARE(QDir(AppConfiguration::getDataFolder() + QStringLiteral("/WriteAside"))
                     .entryList({QStringLiteral("Job_*")}, QDir::Files)
                     .size(),
                 1);
        WidgetPicture::save(m_dialog.get(), QStringLiteral("DialogManualRepairExtract_running_unsplit"));
        // Stop is pressed while the join waits; every control then stays locked until the join
        // ends.
        button("pushButtonStartUnsplit")->click(); // Stop
        checkRunningControls(nullptr);
        // Releasing the hold lets the open of the second volume go on, after which the join can
        // notice the stop and end.
        hold.release();
        QTRY_VERIFY_WITH_TIMEOUT(idle("pushButtonStartUnsplit", QStringLiteral("Start Unsplit")),
                                 kJobTimeoutMs);
    }
    QVERIFY(!QFile::exists(joined));
    // Nothing the stopped job wrote aside stays in the destination, nor its note.
    QCOMPARE(WriteAside::find(target, source), QString());
    QCOMPARE(QDir(AppConfiguration::getDataFolder() + QStringLiteral("/WriteAside"))
                 .entryList({QStringLiteral("Job_*")}, QDir::Files),
             QStringList());
    QTest::qWait(300);
    // A stopped join shows no box at all.
    QCOMPARE(m_answerer->answeredCount(), boxes);

    // The same set joins at the next try.
    m_answerer->pressNext(QMessageBox::Ok);
    button("pushButtonStartUnsplit")->click();
    QVERIFY(m_answerer->waitForAnswered(boxes + 1, kJobTimeoutMs));
    QCOMPARE(m_answerer->seen().last().text, QStringLiteral("Unsplit successful !"));
    // The stopped attempt leaves nothing behind that could stop a new join of the same set.
    QCOMPARE(readFile(joined), first + second);
}

void tst_DialogManualRepairExtract::closingIsRefusedWhileJobRuns()
{
    const QString programs = standIns();
    m_dialog->setProgramFolder(programs);
    QVERIFY(writeFile(programs + QStringLiteral("/slow"), ""));
    const QString source = folder(QStringLiteral("source"));
    QVERIFY(writeFile(source + QStringLiteral("/movie.par2"), "x"));
    chooseFolder("pushButtonBrowsePar2Path", source);
    button("pushButtonStartPar2")->click();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(programs + QStringLiteral("/pid")), kJobTimeoutMs);

    QSignalSpy finished(m_dialog.get(), &QDialog::finished);
    // close() returns false: the close is refused while a job runs.
    QVERIFY(!m_dialog->close());
    // Escape is refused as well: the dialog stays shown and finishes nothing.
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(finished.count(), 0);
    // The password can still be typed; it changes nothing for the running job.
    QTest::keyClicks(field("lineEditUnrarPassword"), QStringLiteral("later"));
    QCOMPARE(field("lineEditUnrarPassword")->text(), QStringLiteral("later"));
    // The running area's stop button stays the only usable button.
    checkRunningControls("pushButtonStartPar2");
}

void tst_DialogManualRepairExtract::destroyingWhileProgramRunsEndsIt()
{
    const QString programs = standIns();
    m_dialog->setProgramFolder(programs);
    QVERIFY(writeFile(programs + QStringLiteral("/slow"), ""));
    const QString source = folder(QStringLiteral("source"));
    QVERIFY(writeFile(source + QStringLiteral("/movie.par2"), "x"));
    chooseFolder("pushButtonBrowsePar2Path", source);
    button("pushButtonStartPar2")->click();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(programs + QStringLiteral("/pid")), kJobTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::readPid(programs + QStringLiteral("/pid")) > 0,
                             kJobTimeoutMs);
    const qint64 pid = StandInProgram::readPid(programs + QStringLiteral("/pid"));

    // The dialog is destroyed with no Stop pressed; its sleeping program must still end.
    m_dialog.reset();
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(pid), kJobTimeoutMs);
}

void tst_DialogManualRepairExtract::destroyingWhileJoinIsHeldUpNeitherAbortsNorHangs()
{
    const QString source = folder(QStringLiteral("split"));
    const QString target = folder(QStringLiteral("joined"));
    QVERIFY(writeFile(source + QStringLiteral("/movie.avi.001"), patternBytes(1000, 1)));
    const QString secondVolume = source + QStringLiteral("/movie.avi.002");
    // 1000 and 500 bytes: small volumes, so the join reaches the held second volume at once.
    QVERIFY(writeFile(secondVolume, patternBytes(500, 2)));
    const QString joined = target + QStringLiteral("/movie.avi");
    chooseFolder("pushButtonBrowseUnsplitPath", source);
    chooseFolder("pushButtonBrowseUnsplitDestination", target);

    FileOpenHold hold(secondVolume);
    if (!hold.isHeld())
        QSKIP("the file system of the test's folder grants no file lease: a join cannot be held up");
    button("pushButtonStartUnsplit")->click();
    // 1 of 2 volumes done: 50 percent.
    QTRY_COMPARE_WITH_TIMEOUT(m_dialog->findChild<QLineEdit*>(QStringLiteral("lineEditUnsplitProgress"))->text(),
                              QStringLiteral("Unsplit in progress: 50%"), kJobTimeoutMs);
    // The join writes aside until the file is whole.
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(writtenAside(joined, source)).size(), qint64(1000), kJobTimeoutMs);
    const QString partial = writtenAside(joined, source);
    // The join cannot notice the stop while it waits to open its next volume: the dialog goes
    // anyway and its worker ends on its own once the volume opens. (Before it waits, a stop is
    // noticed at once: the dialog goes only once the join is held up.)
    QTRY_VERIFY_WITH_TIMEOUT(hold.isWaitedFor(), kJobTimeoutMs);
    // The reset must return while the join is still held up, without ending the process.
    m_dialog.reset();
    // Read right after the reset, before the hold is released.
    const bool partialStays = QFile::exists(partial);
    // Past the kernel's lease-break time the join has gone on by itself (a busy machine).
    if (hold.cannotHaveBeenOutwaited())
        QVERIFY(partialStays);
    hold.release();
    // Once the hold goes, the worker ends by itself and removes the whole aside folder, not only
    // the partial file.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(QFileInfo(partial).path()), kJobTimeoutMs);
    // The join never completes: no file under the joined name.
    QVERIFY(!QFile::exists(joined));
}

void tst_DialogManualRepairExtract::escapeRejectsAndExitAccepts()
{
    // Return presses nothing through the dialog.
    QSignalSpy finished(m_dialog.get(), &QDialog::finished);
    field("lineEditUnrarPassword")->setFocus();
    // Return in the password field must not press a default button: nothing finishes the dialog.
    QTest::keyClick(field("lineEditUnrarPassword"), Qt::Key_Return);
    QCOMPARE(finished.count(), 0);
    QVERIFY(m_dialog->isVisible());

    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QCOMPARE(finished.count(), 1);
    // Escape finishes the dialog as Rejected and hides it.
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QVERIFY(!m_dialog->isVisible());

    m_dialog->show();
    button("pushButtonExit")->click();
    QCOMPARE(finished.count(), 2);
    // Exit finishes it a second time, as Accepted.
    QCOMPARE(finished.last().first().toInt(), int(QDialog::Accepted));

    // The window's close button closes an idle dialog.
    m_dialog->show();
    // With no job running close() returns true.
    QVERIFY(m_dialog->close());
    QVERIFY(!m_dialog->isVisible());
}

// QTEST_MAIN builds the application object, a QApplication since the test uses widgets, and runs
// every private slot above in order.
QTEST_MAIN(tst_DialogManualRepairExtract)
#include "tst_DialogManualRepairExtract.moc"
