// The view of a job's files: what the steps reading it tell names the job's files in its folder.
#include "postprocess/InputView.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_InputView : public QObject
{
    Q_OBJECT

private slots:
    void textsNameTheFolder_data();
    void textsNameTheFolder();
};

void tst_InputView::textsNameTheFolder_data()
{
    QTest::addColumn<QString>("text");     // <view>: the view's path
    QTest::addColumn<QString>("expected"); // <folder>: the job's folder
    QTest::newRow("a file under another name in the folder")
        << "failed to open <view>/x.001.xtm" << "failed to open <folder>/x.001 (2).xtm";
    QTest::newRow("a name that another name begins")
        << "Target: <view>/x.001.xtm.par2 - damaged." << "Target: <folder>/x.001.xtm.par2 - damaged.";
    QTest::newRow("two paths") << "<view>/x.001.xtm, <view>/x.001.xtm.par2"
                               << "<folder>/x.001 (2).xtm, <folder>/x.001.xtm.par2";
    QTest::newRow("a file the view does not hold") << "missing: <view>/x.002.xtm" << "missing: <folder>/x.002.xtm";
    QTest::newRow("the view itself") << "no room in <view>" << "no room in <folder>";
    QTest::newRow("no path") << "Repairing: 50.0%" << "Repairing: 50.0%";
}

void tst_InputView::textsNameTheFolder()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString folder = work.path();
    // The user's file stands at a name the job gives its own.
    for (const QString &name : QStringList{"x.001.xtm", "x.001 (2).xtm", "x.001.xtm.par2"})
        QVERIFY(TestFiles::writeFile(folder + QLatin1Char('/') + name, name.toUtf8()));
    InputView view(folder, folder, {{"x.001 (2).xtm", "x.001.xtm"}, {"x.001.xtm.par2", "x.001.xtm.par2"}});
    QVERIFY(view.isNeeded());
    QVERIFY(view.make());
    QVERIFY(view.folder() != folder);
    QCOMPARE(view.realText(text.replace(QStringLiteral("<view>"), view.folder())),
             expected.replace(QStringLiteral("<folder>"), folder));
    view.remove();
}

QTEST_GUILESS_MAIN(tst_InputView)
#include "tst_InputView.moc"
