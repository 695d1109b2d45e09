// Whether one folder holds another path: the test that keeps the clean-up and the exit from
// removing a folder with another NZB's destination or files inside it.
#include "config/FolderCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_FolderCheck : public QObject
{
    Q_OBJECT

private slots:
    void holds_data();
    void holds();

private:
    // One temporary directory serves every row: mkpath succeeds when the folders already exist and
    // the result of QFile::link is not checked, so rows after the first reuse what the first row
    // made.
    QTemporaryDir dir;
};

void tst_FolderCheck::holds_data()
{
    // In a row, '@' stands for the temporary directory and is replaced before the check; a row
    // without it stays as written, so its path stays relative.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("held");
    QTest::newRow("the folder itself") << "@/dl/show" << "@/dl/show" << true;
    QTest::newRow("a trailing separator") << "@/dl/show/" << "@/dl/show" << true;
    QTest::newRow("a folder inside, not made yet") << "@/dl/show" << "@/dl/show/mine/a" << true;
    QTest::newRow("through ..") << "@/dl/show" << "@/dl/other/../show/mine" << true;
    QTest::newRow("a name that only begins alike") << "@/dl/show" << "@/dl/shows/mine" << false;
    QTest::newRow("the folder above") << "@/dl/show" << "@/dl" << false;
    // @/link is a link to dl/show, so a path reached through it lies inside the folder even though
    // its name does not.
    QTest::newRow("inside through a link") << "@/dl/show" << "@/link/mine" << true;
    // Named inside, reached elsewhere: kept all the same.
    QTest::newRow("a link inside leading out") << "@/dl/show" << "@/dl/show/out/mine" << true;
    QTest::newRow("a relative path") << "@/dl/show" << "dl/show/mine" << false;
    QTest::newRow("an empty folder") << "" << "@/dl/show" << false;
}

void tst_FolderCheck::holds()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QFETCH(bool, held);
    QVERIFY(dir.isValid());
    const QString root = dir.path();
    QVERIFY(QDir().mkpath(root + QStringLiteral("/dl/show")) && QDir().mkpath(root + QStringLiteral("/elsewhere")));
    QFile::link(root + QStringLiteral("/dl/show"), root + QStringLiteral("/link"));
    QFile::link(root + QStringLiteral("/elsewhere"), root + QStringLiteral("/dl/show/out"));
    folder.replace(QLatin1Char('@'), root);
    path.replace(QLatin1Char('@'), root);
    QCOMPARE(FolderCheck::holds(folder, path), held);
    // The list starts with elsewhere, which no row's folder holds, so holdsAny must give the same
    // answer as holds gives for the row's path alone.
    QCOMPARE(FolderCheck::holdsAny(folder, {root + QStringLiteral("/elsewhere"), path}), held);
}

QTEST_APPLESS_MAIN(tst_FolderCheck)
#include "tst_FolderCheck.moc"
