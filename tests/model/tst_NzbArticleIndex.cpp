// A copy of an NZB, told by the articles of its files: whole, in another order of files, with
// files left out; never with a file of its own, nor with a file that has an article more, less or
// another.
#include "model/NzbArticleIndex.h"

#include "NzbTestHelpers.h"

#include <QtTest>

#include <memory>

namespace {

// "a1,a2;b1" is an NZB of two files: the first of the articles a1 and a2 (numbers 1 and 2), the
// second of b1.
std::unique_ptr<NzbFiles> nzbOf(const QString &text)
{
    auto nzb = std::make_unique<NzbFiles>();
    for (const QString &fileText : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        auto *file = new NzbFile;
        file->setSubject(fileText);
        const QStringList articles = fileText.split(QLatin1Char(','));
        for (int i = 0; i < articles.size(); ++i)
            file->addSegment(makeSegment(QString::number(i + 1), QStringLiteral("100"), articles.at(i) + "@test"));
        nzb->addFile(file);
    }
    return nzb;
}

} // namespace

class tst_NzbArticleIndex : public QObject
{
    Q_OBJECT

private slots:
    void isCopy_data();
    void isCopy();
};

void tst_NzbArticleIndex::isCopy_data()
{
    QTest::addColumn<QString>("indexed");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("copy");
    QTest::newRow("the same NZB") << "a1,a2;b1,b2" << "a1,a2;b1,b2" << true;
    QTest::newRow("its files in another order") << "a1,a2;b1,b2" << "b1,b2;a1,a2" << true;
    QTest::newRow("a file left out") << "a1,a2;b1,b2" << "b1,b2" << true;
    QTest::newRow("a file of its own") << "a1,a2;b1,b2" << "a1,a2;c1" << false;
    QTest::newRow("an article of a file another") << "a1,a2;b1,b2" << "a1,a9;b1,b2" << false;
    QTest::newRow("a file of an article more") << "a1,a2;b1,b2" << "a1,a2,a3" << false;
    QTest::newRow("a file of an article less") << "a1,a2;b1,b2" << "a1" << false;
    QTest::newRow("the articles of a file in another order") << "a1,a2;b1,b2" << "a2,a1" << false;
    QTest::newRow("no file") << "a1,a2;b1,b2" << "" << false;
    QTest::newRow("two files beginning with the same article") << "a1,a2;a1,a3" << "a1,a3;a1,a2" << true;
}

void tst_NzbArticleIndex::isCopy()
{
    QFETCH(QString, indexed);
    QFETCH(QString, other);
    QFETCH(bool, copy);
    const std::unique_ptr<NzbFiles> nzb = nzbOf(indexed);
    const std::unique_ptr<NzbFiles> candidate = nzbOf(other);
    QCOMPARE(NzbArticleIndex(*nzb).isCopy(*candidate), copy);
}

QTEST_GUILESS_MAIN(tst_NzbArticleIndex)
#include "tst_NzbArticleIndex.moc"
