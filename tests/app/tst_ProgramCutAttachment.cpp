// A post whose article is a multipart message with a base64 attachment, served by the project's
// test news server to the whole program (a process of its own, offscreen, in a home of the
// test's): an article the server cut inside a line of the attachment, leaving whole groups and
// ending with its line break as every article does, is a damaged file, never a successful
// download; the same article whole, closed by its boundary, is one.
#include "config/AppConfiguration.h"

#include "NntpTestServer.h"
#include "ProgramRunner.h"
#include "../engine/SegmentBodyWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

using Writer = SegmentBodyWriter;

constexpr int kWaitMs = 180000;
constexpr int kLineCharacters = 76;
constexpr int kLineBytes = 57;

// 30 KiB, a whole number of 3-byte groups: the attachment has no padding, and its last line is
// shorter than the others.
QByteArray postedData()
{
    return Writer::randomBytes(30 * 1024, 67);
}

// An NZB of one file of one article.
QByteArray nzbDocument(const QString &messageId, qint64 bytes)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<nzb xmlns=\"http://www.newzbin.com/DTD/2003/nzb\">\n"
           "<file poster=\"p@x\" date=\"1300000000\" subject=\"&quot;cut.bin&quot; (1/1)\">\n"
           "<groups><group>alt.binaries.test</group></groups>\n<segments>\n"
           "<segment bytes=\"" + QByteArray::number(bytes) + "\" number=\"1\">" + messageId.toUtf8()
           + "</segment>\n</segments>\n</file>\n</nzb>\n";
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class tst_ProgramCutAttachment : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cutArticleIsADamagedFile_data();
    void cutArticleIsADamagedFile();

private:
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<NntpTestServer> news;
    std::unique_ptr<ProgramRunner> runner;
};

void tst_ProgramCutAttachment::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    news = std::make_unique<NntpTestServer>();
    QVERIFY2(news->start(), qPrintable(news->errorString()));
    runner = std::make_unique<ProgramRunner>(home->filePath(QStringLiteral("home")));
    QVERIFY(QDir().mkpath(runner->home()));
}

void tst_ProgramCutAttachment::cleanup()
{
    runner.reset();
    news.reset();
    home.reset();
}

void tst_ProgramCutAttachment::cutArticleIsADamagedFile_data()
{
    QTest::addColumn<int>("cutAfter"); // characters of the attachment's data the article keeps; -1: whole
    QTest::addColumn<bool>("damaged");

    // Halfway through the file, inside a line, after whole groups of 4 characters.
    const int halfway = 15 * 1024 / kLineBytes * kLineCharacters;
    QTest::newRow("cut after 8 groups of a line") << halfway + 32 << true;
    QTest::newRow("cut after 18 groups of a line") << halfway + 72 << true;
    QTest::newRow("whole, closed by its boundary") << -1 << false;
}

// The NZB ends once: with errors for a cut article, the log (worded as the row) saying that the
// file's article is damaged and that the NZB has a damaged file; successfully for the whole one.
// Either way the destination holds the bytes the article held.
void tst_ProgramCutAttachment::cutArticleIsADamagedFile()
{
    QFETCH(int, cutAfter);
    QFETCH(bool, damaged);

    const QByteArray whole = Writer::mimeBase64(QStringLiteral("\"cut.bin\""), postedData());
    const QByteArray body = cutAfter < 0 ? whole : Writer::base64CutAfter(whole, cutAfter);
    QVERIFY(body.endsWith("\r\n"));
    const QString messageId = QStringLiteral("cut.1@test");
    news->addArticle(messageId, body);
    const QString nzb = home->filePath(QStringLiteral("cut.nzb"));
    QVERIFY(writeFile(nzb, nzbDocument(messageId, whole.size())));
    QString destination;
    QVERIFY(runner->configure({ProgramRunner::newsServer(news->port())},
                              [&](AppConfiguration &config) { destination = config.destinationFolder; }));

    QVERIFY(runner->start({nzb}));
    QVERIFY(runner->waitFor([&] { return runner->logText().contains(QStringLiteral("NZB cut has been")); }, kWaitMs));
    QCOMPARE(runner->stop(SIGTERM), 0);

    const QString log = runner->logText();
    QCOMPARE(log.count(QStringLiteral("NZB cut has been")), 1);
    const QString damagedArticle =
        QStringLiteral("of NZB cut: Segment 1 is damaged: its uuencoded or base64 data is cut short");
    if (damaged) {
        QVERIFY2(log.contains(damagedArticle), qPrintable(log.right(3000)));
        QVERIFY2(log.contains(QStringLiteral("NZB cut has been downloaded with error(s): "
                                             "1 file(s) damaged, and no PAR2 file to repair them")),
                 qPrintable(log.right(3000)));
    } else {
        QVERIFY2(log.contains(QStringLiteral("NZB cut has been successfully downloaded")), qPrintable(log.right(3000)));
        QVERIFY2(!log.contains(damagedArticle), qPrintable(log.right(3000)));
    }

    const QByteArray data = postedData();
    const QByteArray expected = cutAfter < 0 ? data : data.left(cutAfter / 4 * 3);
    QFile arrived(destination + QStringLiteral("/cut/cut.bin"));
    QVERIFY2(arrived.open(QIODevice::ReadOnly), qPrintable(arrived.fileName()));
    const QByteArray bytes = arrived.readAll();
    QCOMPARE(bytes.size(), expected.size());
    QVERIFY(bytes == expected);
}

QTEST_GUILESS_MAIN(tst_ProgramCutAttachment)
#include "tst_ProgramCutAttachment.moc"
