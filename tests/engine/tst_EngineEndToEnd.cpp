// The whole engine against a real news server and a real poster: INN 2 started on 127.0.0.1 by
// tests/engine/inn2-server.sh, sets made here posted with nyuu (installed from npm into the
// build by scripts/install-nyuu.sh), then downloaded through the manager without a window with
// two connections, decoded, verified with par2, extracted or joined, and moved to the
// destination by ThreadClean, as the main window does on signalNzbFinished.
#include "ManagerTestSupport.h"
#include "engine/NntpConnection.h"
#include "model/NntpServer.h"
#include "postprocess/ThreadClean.h"
#include "../support/LoopbackTestHelpers.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Newsgroup that every set is posted to.
const QString kGroup = QStringLiteral("alt.binaries.test");
// Path pattern of the encrypted RAR volumes; the loop in encryptedRarSetIsExtracted fills %1 with
// 1, 2 and 3, so the names end in part01.rar, part02.rar and part03.rar.
const QString kEncryptedSet = QStringLiteral(TQ_TEST_DATA "/rar/nzbget-gpl2/testfile5encdata.part0%1.rar");
// Expected SHA-256, in hex, of the file extracted from the encrypted set; it is compared as text
// with sha256Of of the extracted file.
const QByteArray kEncryptedContentSha256 = "4e4dcf815e466fb4d8d7ec7eea04db30af081eac4f0733f782df62426d1b4ab7";

// Regular files only, hidden ones included and subfolders left out, sorted by name so that tests
// can compare the result with fixed, ordered lists.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The message ids of an NZB's segments, by the file name between the subject's quotes and
// the segment number.
QHash<QString, QString> messageIds(const QString &nzbPath)
{
    QHash<QString, QString> ids;
    QFile file(nzbPath);
    // An unreadable NZB gives an empty hash, which waitUntilServed then reports as an NZB that
    // lists no article.
    if (!file.open(QIODevice::ReadOnly))
        return ids;
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression fileElement(QStringLiteral("<file [^>]*subject=\"[^\"]*&quot;([^&]+)&quot;.*?</file>"),
                                                QRegularExpression::DotMatchesEverythingOption);
    // Captures the segment number and the element text, which is the message id without angle
    // brackets.
    static const QRegularExpression segment(QStringLiteral("<segment [^>]*number=\"(\\d+)\"[^>]*>([^<]+)</segment>"));
    auto files = fileElement.globalMatch(text);
    while (files.hasNext()) {
        const QRegularExpressionMatch match = files.next();
        auto segments = segment.globalMatch(match.captured(0));
        while (segments.hasNext()) {
            const QRegularExpressionMatch s = segments.next();
            // Keys look like "alpha.bin#2"; a repeated file name and number overwrites the earlier
            // id.
            ids.insert(match.captured(1) + QLatin1Char('#') + s.captured(1), s.captured(2).trimmed());
        }
    }
    return ids;
}

} // namespace

// Runs each set through posting, downloading, post-processing and moving. All sets share one INN 2
// server, started once for the whole test case.
class tst_EngineEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void wholeSetIsVerifiedAndMoved();
    void missingArticleIsRepaired();
    void encryptedRarSetIsExtracted();

private:
    // Filled in by download(): events receives par2, unrar and unsplit messages in the order they
    // arrive, and the tests compare that list exactly.
    struct Outcome
    {
        bool finished = false;
        bool succeeded = false;
        bool passwordProtected = false;
        QString destination;
        QStringList events;
    };

    // Random files, a file split in ".001" volumes and par2 recovery files, in a new folder.
    QHash<QString, QByteArray> makeSet(const QString &folder, quint32 seed);
    bool post(const QString &folder, const QStringList &files, const QString &nzbPath, QString &error);
    bool waitUntilServed(const QStringList &ids, bool present, QString &error);
    Outcome download(const QString &nzbPath, const QString &name, const QString &password);

    // Temporary folder that the news user can reach; it holds the server's folder and one folder
    // per set and download.
    std::unique_ptr<QTemporaryDir> base;
    QString serverDir;
    // Tells cleanupTestCase whether to run the stop command.
    bool started = false;
    // The second of the four free ports; the poster posts to it and the engine downloads from it,
    // while the other three go only to the start script.
    quint16 plainPort = 0;
};

// Fails early if the poster is missing or cannot even print its help within 60 s.
void tst_EngineEndToEnd::initTestCase()
{
    const QString nyuu = QStringLiteral(TQ_NYUU);
    QVERIFY2(QFileInfo(nyuu).isExecutable(),
             qPrintable(QStringLiteral("the poster nyuu is not installed at %1: run scripts/install-nyuu.sh (the "
                                       "test fixture nyuu_install does)")
                            .arg(nyuu)));
    QString error;
    QVERIFY2(run(nyuu, {QStringLiteral("--help")}, QDir::tempPath(), 60000, error),
             qPrintable(QStringLiteral("the poster nyuu cannot start: ") + error));

    // The server runs as user news, which must reach its folder.
    base = newsReachableTemporaryDir(QStringLiteral("tq-e2e"));
    QVERIFY(base);
    serverDir = base->filePath(QStringLiteral("inn"));
    // The order of the four ports matters, because they are passed to the script by position.
    const QList<quint16> ports = freePorts(4);
    QCOMPARE(ports.size(), 4);
    plainPort = ports.at(1);
    started = true; // stop whatever part of it did start
    QVERIFY2(run(QStringLiteral(TQ_INN2_SCRIPT),
                 {QStringLiteral("start"), serverDir, QString::number(ports.at(0)), QString::number(plainPort),
                  QString::number(ports.at(2)), QString::number(ports.at(3)), QStringLiteral("reader"),
                  QStringLiteral("s3cret")},
                 base->path(), 120000, error),
             qPrintable(QStringLiteral("INN 2 could not be started: ") + error));
}

void tst_EngineEndToEnd::cleanupTestCase()
{
    // Without a start attempt there is nothing to stop; the stop command's result is ignored.
    if (!started)
        return;
    QString error;
    run(QStringLiteral(TQ_INN2_SCRIPT), {QStringLiteral("stop"), serverDir}, base->path(), 60000, error);
}

// Returns the SHA-256 hex of each whole file, keyed by name; for film.mkv this is the sum of the
// uncut film, so the check covers the joined output. Each seed++ gives every file different
// content, and the two tests use seeds 1 and 100.
QHash<QString, QByteArray> tst_EngineEndToEnd::makeSet(const QString &folder, quint32 seed)
{
    QHash<QString, QByteArray> sums;
    QDir().mkpath(folder);
    const QList<QPair<QString, int>> files{{"alpha.bin", 3000000}, {"beta.bin", 1234567}};
    for (const auto &file : files) {
        const QByteArray bytes = randomBytes(file.second, seed++);
        writeBytes(folder + QLatin1Char('/') + file.first, bytes);
        sums.insert(file.first, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }
    // A film cut into ".001" volumes of 1 MB.
    const QByteArray film = randomBytes(2500000, seed++);
    sums.insert(QStringLiteral("film.mkv"), QCryptographicHash::hash(film, QCryptographicHash::Sha256).toHex());
    // 2500000 bytes give volumes 0, 1 and 2 (starting at 0, 1000000 and 2000000), written as
    // film.mkv.001 to .003; the last one holds 500000 bytes.
    for (int volume = 0; volume * 1000000 < film.size(); ++volume)
        writeBytes(folder + QStringLiteral("/film.mkv.%1").arg(volume + 1, 3, 10, QLatin1Char('0')),
                   film.mid(volume * 1000000, 1000000));
    QString error;
    // The data files are listed before par2 runs, so the recovery files are not among par2's own
    // inputs.
    const QStringList data = filesIn(folder);
    // Block size 102400 bytes, 20 recovery blocks spread over 3 recovery files. A failure is only
    // warned about, and the test goes on.
    if (!run(QStringLiteral("par2"),
             QStringList{QStringLiteral("create"), QStringLiteral("-q"), QStringLiteral("-s102400"), QStringLiteral("-c20"),
                         QStringLiteral("-n3"), QStringLiteral("set.par2")}
                 + data,
             folder, 120000, error))
        qWarning() << error;
    return sums;
}

bool tst_EngineEndToEnd::post(const QString &folder, const QStringList &files, const QString &nzbPath, QString &error)
{
    if (!run(QStringLiteral(TQ_NYUU), nyuuPostArguments(plainPort, 4, QStringLiteral("256K"), kGroup, nzbPath, files),
             folder, 300000, error)) {
        error = QStringLiteral("the poster failed: ") + error;
        return false;
    }
    // The download must not start before the server serves every article listed in the NZB the
    // poster wrote.
    if (!waitUntilServed(messageIds(nzbPath).values(), true, error))
        return false;
    return true;
}

// Until every article is served (present) or none is (removed).
bool tst_EngineEndToEnd::waitUntilServed(const QStringList &ids, bool present, QString &error)
{
    if (ids.isEmpty()) {
        error = QStringLiteral("the poster's NZB lists no article");
        return false;
    }
    // A connection of its own on the plain port, used only for STAT queries.
    NntpConnection connection;
    connection.setHost(QStringLiteral("127.0.0.1"));
    connection.setPort(plainPort);
    connection.setTimeout(10000);
    if (!connection.connectToServer()) {
        error = QStringLiteral("cannot reach the server: ") + connection.lastError();
        return false;
    }
    for (const QString &id : ids) {
        // Gets a value on every attempt, because the inner loop always runs at least once.
        bool served = !present;
        // Up to 100 tries, 100 ms apart, which is about 10 s for each article before giving up.
        for (int attempt = 0; attempt < 100; ++attempt) {
            QStringList words;
            served = connection.statArticle(id, words);
            if (served == present)
                break;
            QTest::qWait(100);
        }
        if (served != present) {
            error = QStringLiteral("article %1 is %2").arg(id, present ? "not served" : "still served");
            return false;
        }
    }
    return true;
}

tst_EngineEndToEnd::Outcome tst_EngineEndToEnd::download(const QString &nzbPath, const QString &name,
                                                        const QString &password)
{
    Outcome outcome;
    const QString folder = base->filePath(name);
    // Runs the manager with the program's number of file decoders, so decoding and post-processing
    // really take place.
    TestDownloadManager manager(DownloadNzbManager::kFileDecoderCount);
    manager.strCacheFolder = folder + QStringLiteral("/Cache");
    manager.strDownloadFolder = folder + QStringLiteral("/Download");
    manager.strDestinationFolder = folder + QStringLiteral("/Destination");
    connect(&manager, &DownloadNzbManager::signalPar2Finished, this,
            [&outcome](const QString &text, const QString &, NzbFiles *) { outcome.events << text; });
    connect(&manager, &DownloadNzbManager::signalUnrarError, this,
            [&outcome](const QString &text, NzbFiles *) { outcome.events << text; });
    connect(&manager, &DownloadNzbManager::signalUnrarFinished, this,
            [&outcome](NzbFiles *, bool) { outcome.events << QStringLiteral("extracted"); });
    connect(&manager, &DownloadNzbManager::signalUnsplitDone, this, [&outcome](NzbFiles *, const QString &text) {
        outcome.events << QStringLiteral("joined ") + text;
    });
    // The spy is made before start(), so it cannot miss the signal.
    QSignalSpy finished(&manager, &DownloadNzbManager::signalNzbFinished);
    QElapsedTimer elapsed;
    elapsed.start();
    manager.start();

    QString error;
    NzbFiles *nzb = manager.loadNzbFile(nzbPath, error, name, QString());
    // A load failure is recorded as an event and leaves finished false, which the tests then
    // print.
    if (!nzb) {
        outcome.events << QStringLiteral("load: ") + error;
        manager.shutdown();
        return outcome;
    }
    // The password must be on the NZB before it is queued.
    nzb->strArchivePassword = password;
    manager.queueNzbFiles(nzb, error);

    NntpServer server;
    server.iId = 1;
    server.strNickname = QStringLiteral("inn2");
    server.strHost = QStringLiteral("127.0.0.1");
    server.iPort = plainPort;
    // Two connections, as described at the top of the file.
    server.iConnectionCount = 2;
    manager.startServer(&server, false);

    // wait() returns true only when the signal comes during the wait, so the count also accepts a
    // signal that came earlier.
    outcome.finished = finished.wait(300000) || finished.size() == 1;
    if (outcome.finished) {
        // Moves the result to the destination, as the main window does on signalNzbFinished.
        ThreadClean clean;
        clean.pNzbFiles = nzb;
        QSignalSpy cleaned(&clean, &ThreadClean::signalCleanDone);
        clean.start();
        cleaned.wait(60000);
        // Waiting for the thread to end, as well as for its signal, means the NZB's fields are
        // read only once ThreadClean is done.
        clean.wait();
        outcome.succeeded = nzb->bPostProcessingSucceeded;
        outcome.passwordProtected = nzb->bPasswordProtected;
        outcome.destination = nzb->getDestination();
        qInfo().noquote() << name << "downloaded, post-processed and moved in" << elapsed.elapsed() << "ms:"
                          << outcome.events.join(QStringLiteral(" / "));
    }
    // Reached on both paths after loading, so the manager's threads are stopped before the manager
    // is destroyed.
    manager.shutdown();
    return outcome;
}

void tst_EngineEndToEnd::wholeSetIsVerifiedAndMoved()
{
    const QString folder = base->filePath(QStringLiteral("post-whole"));
    const QHash<QString, QByteArray> sums = makeSet(folder, 1);
    const QString nzbPath = base->filePath(QStringLiteral("whole.nzb"));
    QString error;
    QVERIFY2(post(folder, filesIn(folder), nzbPath, error), qPrintable(error));

    const Outcome outcome = download(nzbPath, QStringLiteral("whole"), QString());
    QVERIFY2(outcome.finished, qPrintable(outcome.events.join(" / ")));
    QVERIFY2(outcome.succeeded, qPrintable(outcome.events.join(" / ")));
    // The unsplit message has empty text here, hence "joined " with nothing after it.
    QCOMPARE(outcome.events, (QStringList{"Par2: success - set", "joined "}));
    // Only the joined and verified files are left: no volumes and no par2 files.
    QCOMPARE(filesIn(outcome.destination), (QStringList{"alpha.bin", "beta.bin", "film.mkv"}));
    for (auto sum = sums.constBegin(); sum != sums.constEnd(); ++sum)
        QCOMPARE(sha256Of(outcome.destination + QLatin1Char('/') + sum.key()), sum.value());
}

// One article of a data file is removed from the server: the recovery volumes that smart
// download left aside are fetched, par2 repairs, and the result is the same.
void tst_EngineEndToEnd::missingArticleIsRepaired()
{
    const QString folder = base->filePath(QStringLiteral("post-repair"));
    const QHash<QString, QByteArray> sums = makeSet(folder, 100);
    const QString nzbPath = base->filePath(QStringLiteral("repair.nzb"));
    QString error;
    QVERIFY2(post(folder, filesIn(folder), nzbPath, error), qPrintable(error));
    // Segment 2 of alpha.bin, found by the key that messageIds builds.
    const QString removed = messageIds(nzbPath).value(QStringLiteral("alpha.bin#2"));
    QVERIFY(!removed.isEmpty());
    // The cancel command takes the id in angle brackets; the wait afterwards makes sure the
    // article is really gone before downloading.
    QVERIFY2(run(QStringLiteral(TQ_INN2_SCRIPT), {QStringLiteral("cancel"), serverDir, "<" + removed + ">"}, base->path(),
                 60000, error),
             qPrintable(error));
    QVERIFY2(waitUntilServed({removed}, false, error), qPrintable(error));

    const Outcome outcome = download(nzbPath, QStringLiteral("repair"), QString());
    QVERIFY2(outcome.finished, qPrintable(outcome.events.join(" / ")));
    QVERIFY2(outcome.succeeded, qPrintable(outcome.events.join(" / ")));
    // A first par2 pass that lacks volumes, then a pass that succeeds, then the join.
    QCOMPARE(outcome.events.size(), 3);
    QVERIFY2(outcome.events.at(0).startsWith(QLatin1String("Par2: need more par2 volumes to repair - set")),
             qPrintable(outcome.events.join(" / ")));
    QCOMPARE(outcome.events.mid(1), (QStringList{"Par2: success - set", "joined "}));
    QCOMPARE(filesIn(outcome.destination), (QStringList{"alpha.bin", "beta.bin", "film.mkv"}));
    for (auto sum = sums.constBegin(); sum != sums.constEnd(); ++sum)
        QCOMPARE(sha256Of(outcome.destination + QLatin1Char('/') + sum.key()), sum.value());
}

// An encrypted RAR volume set, its password set on the NZB: extracted.
void tst_EngineEndToEnd::encryptedRarSetIsExtracted()
{
    const QString folder = base->filePath(QStringLiteral("post-rar"));
    QVERIFY(QDir().mkpath(folder));
    QStringList volumes;
    // The volume names are kept from the sources, so that the poster's subjects and the RAR volume
    // order match them.
    for (int part = 1; part <= 3; ++part) {
        const QString source = kEncryptedSet.arg(part);
        volumes << QFileInfo(source).fileName();
        QVERIFY(QFile::copy(source, folder + QLatin1Char('/') + volumes.last()));
    }
    const QString nzbPath = base->filePath(QStringLiteral("rar.nzb"));
    QString error;
    QVERIFY2(post(folder, volumes, nzbPath, error), qPrintable(error));

    // The password given here goes onto the NZB before it is queued.
    const Outcome outcome = download(nzbPath, QStringLiteral("rar"), QStringLiteral("123"));
    QVERIFY2(outcome.finished, qPrintable(outcome.events.join(" / ")));
    QVERIFY2(outcome.succeeded, qPrintable(outcome.events.join(" / ")));
    QVERIFY(outcome.passwordProtected);
    // The set has no par2 files, so verification only reports that and extraction follows.
    QCOMPARE(outcome.events, (QStringList{"No par2 file found!", "extracted"}));
    QCOMPARE(filesIn(outcome.destination), QStringList{"testfile5encdata.dat"});
    QCOMPARE(sha256Of(outcome.destination + QStringLiteral("/testfile5encdata.dat")), kEncryptedContentSha256);
}

// The test needs no GUI application.
QTEST_GUILESS_MAIN(tst_EngineEndToEnd)
#include "tst_EngineEndToEnd.moc"
