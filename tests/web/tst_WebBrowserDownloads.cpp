/*
 * Tests how the browser's downloads are named, routed and checked. Answers a page cannot show are
 * caught from a tab. NZB files go to a queueing callback, other named files go through a save-file
 * chooser, and failures end in a message box. Each test runs against a fresh HttpTestServer,
 * NetworkAccessManager and window built by init and torn down by cleanup, which also requires that
 * no temporary file of a download is left. The queueing callback and the chooser are lambdas that
 * record what they were given, ModalAnswerer answers the message boxes ahead of time, and a
 * QSignalSpy on downloadEnded tells when each download is over; file-name rules are checked
 * directly on CaughtFileName, without network traffic.
 */
#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "web/BrowserTabWidget.h"
#include "web/CaughtFileName.h"
#include "web/MyWebView.h"
#include "web/NetworkAccessManager.h"
#include "web/WebBrowserDownloads.h"

#include "BrowserTestSupport.h"
#include "GuiTestHome.h"
#include "HttpTestServer.h"
#include "ModalAnswerer.h"
#include "ProcessMemory.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Response = HttpTestServer::Response;

// A body large enough to arrive in many reads: the fixture NZB with a long comment inside.
QByteArray largeNzb()
{
    // The fixture is taken as it is and the filler is put in front of its "<nzb " tag, so the
    // result is the same NZB document with four thousand comment lines ahead of its content.
    QByteArray nzb = fixtureNzb();
    QByteArray filler;
    // Each line carries its own number and is about 56 bytes long, so the 4000 lines add roughly
    // 220 KB, enough for many separate reads.
    for (int i = 0; i < 4000; ++i)
        filler += "<!-- line " + QByteArray::number(i) + " of a long comment that pads the file -->\n";
    // QByteArray::replace changes every occurrence of "<nzb " in place and returns the array; a
    // fixture without "<nzb " would come back unpadded, and the tests needing many reads would no
    // longer get them.
    return nzb.replace("<nzb ", filler + "<nzb ");
}

// One mebibyte, 1 << 20 = 1,048,576 bytes, held as qint64 so that sums such as NzbBound + 3 * MiB
// do not overflow int.
const qint64 MiB = qint64(1) << 20;
// 256 MiB = 268,435,456 bytes, the NZB size the tests expect the browser to refuse, matching the
// "larger than 256 MiB" text checked in caughtNzbStopsAtTheBound.
const qint64 NzbBound = 256 * MiB;

// Whether the file holds `start` followed by `pattern` repeated up to `size` bytes, read a
// piece at a time.
bool holdsMadeBody(const QString &path, const QByteArray &start, const QByteArray &pattern, qint64 size)
{
    QFile file(path);
    // The size is checked before any content is read, so a short or overlong file fails at once;
    // then the first start.size() bytes must equal start exactly.
    if (!file.open(QIODevice::ReadOnly) || file.size() != size || file.read(start.size()) != start)
        return false;
    // The block is the pattern repeated as many whole times as fit in one MiB; with the 16-byte
    // pattern used here that is 65,536 repeats, exactly 1,048,576 bytes. As the block holds only
    // whole repetitions and each read asks for block.size() bytes, every piece begins on a pattern
    // boundary and can be compared with the block's own start.
    const QByteArray block = pattern.repeated(int(MiB / pattern.size()));
    while (!file.atEnd()) {
        const QByteArray piece = file.read(block.size());
        // The last piece is usually shorter than the block and is compared with a prefix of equal
        // length; for 64 MiB with the 3-byte start, 63 full pieces are followed by one of
        // 1,048,573 bytes.
        if (piece != block.left(piece.size()))
            return false;
    }
    // Reaching the end with every piece matching means the whole file is start followed by the
    // repeated pattern.
    return true;
}

// What the stand-in for the main window's addNzbFile was given, with the bytes of the file at
// the moment the call ended (the browser removes the file afterwards).
struct QueuedNzb {
    QString path;
    QString name;
    QString destination;
    // Read inside the callback, before the browser removes the file, so the tests can compare it
    // with the body the server sent.
    QByteArray content;
};

using RawHeaders = QList<QPair<QByteArray, QByteArray>>;

// A reply that ends as a whole one whatever it brought: Qt's HTTP code may end so an answer
// whose connection closed in the middle of its body.
class EndedAsWholeReply : public QNetworkReply
{
public:
    // The reply is complete before anyone sees it: URL, GET operation, status 200 and headers are
    // set, it is opened for reading and marked finished, and its whole body waits in content.
    EndedAsWholeReply(const RawHeaders &headers, const QByteArray &body)
        : content(body)
    {
        setUrl(QUrl(QStringLiteral("http://127.0.0.1/ended")));
        setOperation(QNetworkAccessManager::GetOperation);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        for (const auto &header : headers)
            setRawHeader(header.first, header.second);
        open(QIODevice::ReadOnly);
        // setFinished only records the state and emits nothing, so the downloads code receives an
        // answer that has already ended, with all of its body readable.
        setFinished(true);
    }
    // There is no connection to stop; the body is already all in memory.
    void abort() override {}
    bool isSequential() const override { return true; }
    // What remains of content past offset, plus whatever QIODevice has already buffered; for a
    // 1000-byte body before any read this is 1000 plus the buffered bytes.
    qint64 bytesAvailable() const override { return content.size() - offset + QIODevice::bytesAvailable(); }

protected:
    // Copies at most maxSize bytes from the current offset and advances it; once offset reaches
    // content.size() it returns 0, the end of data. A 1000-byte body read with maxSize 600 gives
    // 600, then 400, then 0.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 size = qMin<qint64>(maxSize, content.size() - offset);
        memcpy(data, content.constData() + offset, size_t(size));
        offset += size;
        return size;
    }

private:
    QByteArray content;
    // Bytes of content already handed out, always between 0 and content.size().
    qint64 offset = 0;
};

// One call of the save-file chooser, as recorded by the lambda set in init: the dialog's caption
// and the path it proposed.
struct SaveRequest {
    QString caption;
    QString suggestion;
};

} // namespace

// Lets the QTest data tables carry Response and RawHeaders values, which QFETCH needs.
Q_DECLARE_METATYPE(HttpTestServer::Response)
Q_DECLARE_METATYPE(RawHeaders)

class tst_WebBrowserDownloads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fileNames_data();
    void fileNames();
    void nzbFromAPageGoesToTheQueue_data();
    void nzbFromAPageGoesToTheQueue();
    void otherFilesAreOfferedForSaving_data();
    void otherFilesAreOfferedForSaving();
    void failedDownloadsAreReported_data();
    void failedDownloadsAreReported();
    void answersEndedAsWholeAreChecked_data();
    void answersEndedAsWholeAreChecked();
    void compressedAnswersComeWhole_data();
    void compressedAnswersComeWhole();
    void compressedAnswerComesWholeFromTheCache();
    void progressIsShownWhileDownloading();
    void progressValues_data();
    void progressValues();
    void unsizedDownloadLeavesTheBarAlone();
    void unnamedNzbNames_data();
    void unnamedNzbNames();
    void caughtNzbStopsAtTheBound_data();
    void caughtNzbStopsAtTheBound();
    void largeFilesToSaveComeWhole_data();
    void largeFilesToSaveComeWhole();
    void newerDownloadDropsTheRunningOne();
    void downloadDuringTheFirstOnesDialog();
    void failedSaveIsReportedAndOfferedAgain_data();
    void failedSaveIsReportedAndOfferedAgain();
    void requestedDownloadIsSaved_data();
    void requestedDownloadIsSaved();
    void requestedDownloadThatFailsIsReported();
    void requestedDownloadPastAFailingCertificateIsRefused();
    void saveLinkActionOfThePage();
    void saveDialogOfferedByDefault();

private:
    void catchFrom(const QString &path);
    bool waitForEnd(int count = 1);
    QStringList temporaryFiles() const;

    // home lives for the whole test case; the members below are rebuilt by init for each test
    // function and dropped by cleanup.
    std::unique_ptr<GuiTestHome> home;
    std::unique_ptr<QTemporaryDir> temporaryFolder;
    std::unique_ptr<HttpTestServer> server;
    std::unique_ptr<NetworkAccessManager> manager;
    std::unique_ptr<QWidget> window;
    // label, bar and tabs are children of window and are deleted with it; they are kept as plain
    // pointers only to reach them.
    QLabel *label = nullptr;
    QProgressBar *bar = nullptr;
    BrowserTabWidget *tabs = nullptr;
    // Given the window's label and bar in init, so cleanup destroys it before the window.
    std::unique_ptr<WebBrowserDownloads> downloads;
    // Counts downloadEnded since init; the count only grows within a test, so waiting for a second
    // download means waiting for 2.
    std::unique_ptr<QSignalSpy> ends;
    std::unique_ptr<ModalAnswerer> answerer;

    // One entry per NZB handed to the queueing callback, in the order the callbacks finished.
    QList<QueuedNzb> queued;
    std::function<void(const QString &)> whileQueueing; // runs inside the stand-in, as a dialog would
    // saveRequests records every chooser call; saveAnswers holds the paths the chooser returns,
    // first prepared, first returned.
    QList<SaveRequest> saveRequests;
    QStringList saveAnswers;
};

void tst_WebBrowserDownloads::initTestCase()
{
    home = std::make_unique<GuiTestHome>();
    QVERIFY(home->isValid());
    // The temporary files of the downloads go into a folder of this test, to be counted.
    temporaryFolder = std::make_unique<QTemporaryDir>(home->path() + QStringLiteral("/tmp-XXXXXX"));
    QVERIFY(temporaryFolder->isValid());
    // TMPDIR is set before any download makes a temporary file; the QCOMPARE below confirms that
    // QDir::tempPath now answers with the test's folder, which temporaryFiles and cleanup rely on.
    qputenv("TMPDIR", QFile::encodeName(temporaryFolder->path()));
    QCOMPARE(QDir::tempPath(), temporaryFolder->path());
    // Resources and the application style are set once for all tests.
    AppResources::initialize();
    QApplication::setStyle(AppStyle::create());
}

void tst_WebBrowserDownloads::init()
{
    server = std::make_unique<HttpTestServer>();
    // A server that cannot start fails the test with its own reason.
    QVERIFY2(server->start(), qPrintable(server->errorString()));
    manager = std::make_unique<NetworkAccessManager>();
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    tabs = new BrowserTabWidget(window.get());
    // The tabs load through the same manager that is given to WebBrowserDownloads, so caught
    // replies and directly requested downloads share it, and share the cache set in
    // compressedAnswerComesWholeFromTheCache.
    tabs->networkManager = manager.get();
    // A tab must exist before catchFrom uses currentWebView.
    tabs->createTab();
    label = new QLabel(QStringLiteral("Downloading... "), window.get());
    bar = new QProgressBar(window.get());
    layout->addWidget(tabs);
    layout->addWidget(label);
    layout->addWidget(bar);
    window->resize(600, 400);
    // show makes every child visible, so label and bar are hidden afterwards; the tests expect
    // both hidden while no download runs.
    window->show();
    label->hide();
    bar->hide();

    // Records and prepared answers from an earlier test would otherwise be read as this test's.
    queued.clear();
    whileQueueing = nullptr;
    saveRequests.clear();
    saveAnswers.clear();
    // Controls gives the download code the window, the label and the bar it shows and hides while
    // a download runs.
    downloads = std::make_unique<WebBrowserDownloads>(
        WebBrowserDownloads::Controls{window.get(), label, bar}, manager.get(),
        [this](const QString &path, const QString &name, const QString &destination) {
            // whileQueueing runs before the file is read, so a test can run a nested event loop at
            // the moment a dialog would be open.
            if (whileQueueing)
                whileQueueing(path);
            QFile file(path);
            // A failed open records the failure and, as QVERIFY returns from the lambda, leaves
            // queued without an entry.
            QVERIFY(file.open(QIODevice::ReadOnly));
            queued.append({path, name, destination, file.readAll()});
        });
    // This connection is the road by which every answer caught from a page reaches the downloads;
    // the next one carries the pages' download requests.
    connect(tabs, SIGNAL(unsupportedContent(QNetworkReply*)), downloads.get(),
            SLOT(webBrowserUnsupportedContent(QNetworkReply*)));
    connect(tabs, SIGNAL(downloadRequested(QNetworkRequest)), downloads.get(),
            SLOT(webBrowserDownloadRequested(QNetworkRequest)));
    // The chooser is static, shared by every WebBrowserDownloads, and this lambda captures this,
    // so cleanup clears it first.
    WebBrowserDownloads::setSaveFileChooser([this](QWidget *, const QString &caption, const QString &suggestion) {
        saveRequests.append({caption, suggestion});
        // Returns the next prepared path, or an empty string once the list has run out.
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    });
    // Made after downloads, so it watches this test's object and starts from 0.
    ends = std::make_unique<QSignalSpy>(downloads.get(), SIGNAL(downloadEnded()));
    answerer = std::make_unique<ModalAnswerer>();
}

void tst_WebBrowserDownloads::cleanup()
{
    WebBrowserDownloads::setSaveFileChooser(nullptr);
    answerer.reset();
    ends.reset();
    // downloads goes before window, since it was given the window's label and bar; the manager
    // outlives both the downloads and the tabs that use it, and the server goes last.
    downloads.reset();
    window.reset();
    manager.reset();
    server.reset();
    // Nothing of a download outlives it.
    QTRY_COMPARE(temporaryFiles(), QStringList());
}

QStringList tst_WebBrowserDownloads::temporaryFiles() const
{
    // Hidden is included so dot-named files count too; folders are not listed.
    return QDir(temporaryFolder->path()).entryList(QDir::Files | QDir::Hidden);
}

// The page of the first tab follows a link to `path`, as a user clicking it.
void tst_WebBrowserDownloads::catchFrom(const QString &path)
{
    // Loading is asynchronous: an answer the view does not show reaches downloads later through
    // the connection made in init, so callers follow this with waitForEnd.
    tabs->currentWebView()->load(server->url(path));
}

// Ends with what it waits for: a quarter GiB takes minutes in the sanitizer builds of a loaded
// machine, and a transfer that never ends meets the test's own time-out.
bool tst_WebBrowserDownloads::waitForEnd(int count)
{
    // qWaitFor keeps processing events and returns true as soon as the spy's cumulative count
    // reaches count.
    return QTest::qWaitFor([this, count] { return ends->count() >= count; }, std::numeric_limits<int>::max());
}

void tst_WebBrowserDownloads::fileNames_data()
{
    // Columns: the Content-Type value, the Content-Disposition value and the name
    // CaughtFileName::fromHeaders should return, where an empty QString means no usable name.
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("disposition");
    QTest::addColumn<QString>("name");

    QTest::newRow("quoted") << QByteArray("application/x-nzb") << QByteArray("attachment; filename=\"Holiday.nzb\"")
                            << QStringLiteral("Holiday.nzb");
    QTest::newRow("token") << QByteArray() << QByteArray("attachment; filename=Holiday.nzb") << QStringLiteral("Holiday.nzb");
    QTest::newRow("blanks around") << QByteArray() << QByteArray("attachment ;  filename = \"a b.nzb\" ")
                                   << QStringLiteral("a b.nzb");
    QTest::newRow("text after ';' dropped") << QByteArray() << QByteArray("attachment; filename=a.nzb; size=10")
                                            << QStringLiteral("a.nzb");
    // The backslash-escaped quote belongs to the quoted value, read as x"y.nzb; the quote is then
    // removed as a character a file name may not hold, giving xy.nzb.
    QTest::newRow("escaped quote removed") << QByteArray() << QByteArray("attachment; filename=\"x\\\"y.nzb\"")
                                           << QStringLiteral("xy.nzb");
    QTest::newRow("parameter in capitals") << QByteArray() << QByteArray("ATTACHMENT; FILENAME=\"Caps.nzb\"")
                                           << QStringLiteral("Caps.nzb");
    // The extended form names a charset and percent-encodes the bytes: C3 A9 is é in UTF-8 and %20
    // a space, so the name is "Café Show.nzb".
    QTest::newRow("extended UTF-8") << QByteArray() << QByteArray("attachment; filename*=UTF-8''Caf%C3%A9%20Show.nzb")
                                    << QStringLiteral("Caf\u00e9 Show.nzb");
    QTest::newRow("extended Latin-1, any case") << QByteArray() << QByteArray("attachment; FileName*=iso-8859-1'fr'Caf%E9.nzb")
                                                << QStringLiteral("Caf\u00e9.nzb");
    QTest::newRow("extended wins over plain") << QByteArray()
                                              << QByteArray("attachment; filename=\"plain.nzb\"; filename*=UTF-8''extended.nzb")
                                              << QStringLiteral("extended.nzb");
    // The row expects the koi8-r parameter to be passed over for the plain filename, even though
    // the plain one comes after it.
    QTest::newRow("unknown charset falls back") << QByteArray()
                                                << QByteArray("attachment; filename*=koi8-r''x.nzb; filename=plain.nzb")
                                                << QStringLiteral("plain.nzb");
    // This row and the next expect raw bytes to be read as UTF-8 when they form valid UTF-8 and as
    // Latin-1 otherwise: E9 alone is not valid UTF-8 and is é in Latin-1.
    QTest::newRow("raw UTF-8 bytes") << QByteArray() << QByteArray("attachment; filename=\"\xc3\xa9t\xc3\xa9.nzb\"")
                                     << QStringLiteral("\u00e9t\u00e9.nzb");
    QTest::newRow("raw Latin-1 bytes") << QByteArray() << QByteArray("attachment; filename=\"\xe9t\xe9.nzb\"")
                                       << QStringLiteral("\u00e9t\u00e9.nzb");
    // A filename parameter in the content type is preferred over the disposition; in the next row
    // a name parameter does not count, so the disposition's filename is used.
    QTest::newRow("content type first") << QByteArray("application/x-nzb; filename=typed.nzb")
                                        << QByteArray("attachment; filename=other.nzb") << QStringLiteral("typed.nzb");
    QTest::newRow("content type without a name") << QByteArray("application/x-nzb; name=x")
                                                 << QByteArray("attachment; filename=other.nzb") << QStringLiteral("other.nzb");
    // An unnamed octet stream gets the name tmp.exe, whatever the case of its type.
    QTest::newRow("octet stream without a name") << QByteArray("Application/Octet-Stream") << QByteArray()
                                                 << QStringLiteral("tmp.exe");
    QTest::newRow("octet stream with a name") << QByteArray("application/octet-stream")
                                              << QByteArray("attachment; filename=real.bin") << QStringLiteral("real.bin");
    QTest::newRow("no name") << QByteArray("application/zip") << QByteArray("attachment") << QString();
    // The token ends at the ';', so filename= has an empty value and no name results; the x.nzb
    // after it is not a filename parameter.
    QTest::newRow("empty token") << QByteArray() << QByteArray("attachment; filename=;x.nzb") << QString();
    // The slashes are removed and the dots kept, so ../../etc/passwd.nzb comes out as
    // ....etcpasswd.nzb, one name with no folder in it.
    QTest::newRow("a path loses its separators") << QByteArray()
                                                 << QByteArray("attachment; filename=\"../../etc/passwd.nzb\"")
                                                 << QStringLiteral("....etcpasswd.nzb");
    // Every character here is one that is removed, and nothing left means no name.
    QTest::newRow("only removed characters") << QByteArray() << QByteArray("attachment; filename=\"<>|:*?\"")
                                             << QString();
    // A name of only dots gives no name.
    QTest::newRow("dots only") << QByteArray() << QByteArray("attachment; filename=\"..\"") << QString();
    // The tab and the 0x01 byte are dropped: a, tab, b, 0x01, .nzb gives ab.nzb.
    QTest::newRow("control characters") << QByteArray() << QByteArray("attachment; filename=\"a\tb\x01.nzb\"")
                                        << QStringLiteral("ab.nzb");
    // sizeof - 1 drops only the terminator the literal adds, so the QByteArray really holds the
    // NUL and the bytes after it; one built from the plain pointer would stop at the NUL itself
    // and test nothing.
    static const char cutAtNul[] = "attachment; filename=cut.nzb\0tail.exe";
    QTest::newRow("NUL ends the value") << QByteArray() << QByteArray(cutAtNul, sizeof(cutAtNul) - 1)
                                        << QStringLiteral("cut.nzb");
}

void tst_WebBrowserDownloads::fileNames()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, disposition);
    QFETCH(QString, name);
    // A pure function of the two header values, with no network involved.
    QCOMPARE(CaughtFileName::fromHeaders(contentType, disposition), name);
}

void tst_WebBrowserDownloads::unnamedNzbNames_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    // With no query, the name is the last path segment with .nzb added.
    QTest::newRow("a path") << QByteArray("application/x-nzb") << "https://example.org/get" << "get.nzb";
    // The query tells apart two links of one path: its values go into the name.
    QTest::newRow("a query") << QByteArray("application/x-nzb") << "https://example.org/get?id=7" << "get_id=7.nzb";
    QTest::newRow("another value") << QByteArray("application/x-nzb") << "https://example.org/get?id=8" << "get_id=8.nzb";
    // Parameters follow the path's name, each as key=value, joined by '_': /api?t=get&id=4f2a-9c
    // gives api_t=get_id=4f2a-9c.nzb.
    QTest::newRow("a query of several values")
        << QByteArray("application/x-nzb") << "https://example.org/api?t=get&id=4f2a-9c" << "api_t=get_id=4f2a-9c.nzb";
    QTest::newRow("a value without a key") << QByteArray("application/x-nzb") << "https://example.org/get?5" << "get_5.nzb";
    // With no path, the host name takes its place before the query.
    QTest::newRow("a query and no path") << QByteArray("application/x-nzb") << "https://example.org/?id=3"
                                         << "example.org_id=3.nzb";
    // A path already ending in .nzb keeps its stem and gets the query before the suffix:
    // Show.nzb?id=9 gives Show_id=9.nzb.
    QTest::newRow("a path ending in .nzb, a query") << QByteArray("application/x-nzb")
                                                    << "https://example.org/f/Show.nzb?id=9" << "Show_id=9.nzb";
    // The user's key or name of an indexer's link stays out of a folder's name.
    QTest::newRow("keys left out") << QByteArray("application/x-nzb")
                                   << "https://example.org/getnzb?id=12&apikey=s3cr3t&i=77&r=k3y&user=me&token=t"
                                   << "getnzb_id=12.nzb";
    // When every parameter is left out, the name is the path's alone, with no trailing '_'.
    QTest::newRow("only a key") << QByteArray("application/x-nzb") << "https://example.org/get?apikey=s3cr3t"
                                << "get.nzb";
    // A parameter whose name says it holds a key, a login or an address, in any spelling, short
    // and plain as its value may be.
    for (const char *key : {"passkey", "access_token", "auth", "api-key", "API_KEY", "ApiKey", "api.key", "token",
                            "hash", "rsstoken", "email", "e-mail", "user", "userId", "uid", "sig", "signature",
                            "session", "PHPSESSID", "jsessionid", "password", "secret", "login", "X-Amz-Credential"}) {
        // One row per parameter name, all with the same short value, so only the name can get the
        // parameter left out; the spellings vary case and '-', '_' and '.' separators.
        QTest::newRow(qPrintable(QStringLiteral("key named %1").arg(QLatin1String(key))))
            << QByteArray("application/x-nzb") << QStringLiteral("https://example.org/getnzb?id=12&%1=v4lue").arg(QLatin1String(key))
            << "getnzb_id=12.nzb";
    }
    // A value that may be a key whatever its parameter's name: long and random-looking, or an
    // address.
    QTest::newRow("hex value") << QByteArray("application/x-nzb")
                               << "https://example.org/get?id=12&x=5f4dcc3b5aa765d61d8327deb882cf99" << "get_id=12.nzb";
    QTest::newRow("base64 value") << QByteArray("application/x-nzb")
                                  << "https://example.org/get?id=12&v=dGhpcyBpcyBh%2BIHNlY3JldA%3D%3D" << "get_id=12.nzb";
    // Although '-' and '_' split this value into shorter pieces, the row still expects it left out
    // as a whole.
    QTest::newRow("base64url value cut by its dashes")
        << QByteArray("application/x-nzb") << "https://example.org/get?id=12&v=Qm9vay1vZi-1hZ2lj_LXNwZWxscw7Ka3"
        << "get_id=12.nzb";
    QTest::newRow("letters of both cases") << QByteArray("application/x-nzb")
                                           << "https://example.org/get?id=12&v=QwErTyUiOpAsDfGhJkLz" << "get_id=12.nzb";
    QTest::newRow("uuid value") << QByteArray("application/x-nzb")
                                << "https://example.org/get?id=12&ref=123e4567-e89b-12d3-a456-426614174000"
                                << "get_id=12.nzb";
    // %40 decodes to '@', so the value is an address and is left out.
    QTest::newRow("an address") << QByteArray("application/x-nzb") << "https://example.org/get?id=12&to=me%40example.org"
                                << "get_id=12.nzb";
    // A lone value that looks like a key is left out, and with nothing left the name is get.nzb.
    QTest::newRow("a key as a lone value") << QByteArray("application/x-nzb")
                                           << "https://example.org/get?5f4dcc3b5aa765d61d8327deb882cf99" << "get.nzb";
    QTest::newRow("a key as a parameter's name")
        << QByteArray("application/x-nzb") << "https://example.org/get?id=12&5f4dcc3b5aa765d61d8327deb882cf99=1"
        << "get_id=12.nzb";
    // ';' separates parameters as '&' does, so the apikey after it is still found and left out.
    QTest::newRow("a key after a ';'") << QByteArray("application/x-nzb") << "https://example.org/get?id=12;apikey=s3cr3t"
                                       << "get_id=12.nzb";
    // What names the content stays, random-looking as an id may be.
    QTest::newRow("an id that looks random, beside a key")
        << QByteArray("application/x-nzb")
        << "https://example.org/api?t=get&id=5f4dcc3b5aa765d61d8327deb882cf99&apikey=0c9669ec677a29edba9daea8a68227df"
        << "api_t=get_id=5f4dcc3b5aa765d61d8327deb882cf99.nzb";
    // In the row above, id stays though it looks random while the apikey beside it is left out;
    // here only r goes, and title keeps its dots and dashes.
    QTest::newRow("a title and a category")
        << QByteArray("application/x-nzb") << "https://example.org/get?title=Some.Show.S01E02.1080p.WEB-DL&cat=5030&r=k3y"
        << "get_title=Some.Show.S01E02.1080p.WEB-DL_cat=5030.nzb";
    // Ordinary words, numbers and dates all stay, in their order.
    QTest::newRow("ordinary values") << QByteArray("application/x-nzb")
                                     << "https://example.org/get?t=get&cat=5030&show=TheBigBangTheory&date=2024-01-15"
                                     << "get_t=get_cat=5030_show=TheBigBangTheory_date=2024-01-15.nzb";
    // Keys in the link's path: after its file name ("&r=" without a '?'), as a path parameter, or
    // as the last name of the path.
    QTest::newRow("parameters after the path's file name")
        << QByteArray("application/x-nzb")
        << "https://example.org/getnzb/5f4dcc3b5aa765d61d8327deb882cf99.nzb&i=1234&r=0c9669ec677a29edba9daea8a68227df"
        << "5f4dcc3b5aa765d61d8327deb882cf99.nzb";
    // In the row above, the '&' parts inside the path after its file name are all dropped and the
    // file name stands alone; here the path parameter after ';' goes, leaving get and the query
    // id=5.
    QTest::newRow("a path parameter") << QByteArray("application/x-nzb")
                                      << "https://example.org/get;jsessionid=A1B2C3D4E5?id=5" << "get_id=5.nzb";
    // The key-like last segment is dropped, so the name falls back to the segment before it,
    // 12345.
    QTest::newRow("a key as the path's last name")
        << QByteArray("application/x-nzb") << "https://example.org/download/12345/5f4dcc3b5aa765d61d8327deb882cf99"
        << "12345.nzb";
    // The address segment is dropped too, and the name comes from the segment before it plus the
    // query.
    QTest::newRow("an address as the path's last name")
        << QByteArray("application/x-nzb") << "https://example.org/nzb/me@example.org?id=3" << "nzb_id=3.nzb";
    // %26 in the path decodes to '&', which stays in the file name and is not read as a parameter
    // separator.
    QTest::newRow("a file name with an ampersand") << QByteArray("application/x-nzb")
                                                   << "https://example.org/f/Tom%26Jerry.nzb" << "Tom&Jerry.nzb";
    // Decoded, the value holds '/', '<', '>', '|', '"' and a line feed; all are removed, leaving
    // abcde.
    QTest::newRow("characters no file takes, decoded")
        << QByteArray("application/x-nzb") << "https://example.org/get?q=a%2Fb%3Cc%3E%7C%22d%0Ae" << "get_q=abcde.nzb";
    // The name before ".nzb" is bounded at 68 UTF-16 units: "get_id=" takes 7 and 61 x's fill the
    // rest, so 200 x's are cut to 61.
    QTest::newRow("a long query is cut")
        << QByteArray("application/x-nzb") << "https://example.org/get?id=" + QString(200, QLatin1Char('x'))
        << "get_id=" + QString(61, QLatin1Char('x')) + ".nzb";
    // The cut falls between whole characters: never between the halves of a character outside
    // the basic plane, nor between a letter and its accent.
    QTest::newRow("a cut before a surrogate pair")
        << QByteArray("application/x-nzb") << "https://example.org/get?title=" + QString(57, QLatin1Char('x')) + "%F0%9F%98%80yz"
        << "get_title=" + QString(57, QLatin1Char('x')) + ".nzb";
    // With "get_title=" (10) and 57 x's the name is at 67: the emoji of the row above takes two
    // units and would end at 69, so it goes whole; here e alone would fit at 68, but the cut may
    // not part it from its combining accent, so both go.
    QTest::newRow("a cut before a letter and its accent")
        << QByteArray("application/x-nzb") << "https://example.org/get?title=" + QString(57, QLatin1Char('x')) + "e%CC%81z"
        << "get_title=" + QString(57, QLatin1Char('x')) + ".nzb";
    // With 56 x's the name is at 66 and the two-unit emoji ends exactly at 68, so it stays and yz
    // is cut.
    QTest::newRow("whole characters up to the bound")
        << QByteArray("application/x-nzb") << "https://example.org/get?title=" + QString(56, QLatin1Char('x')) + "%F0%9F%98%80yz"
        << "get_title=" + QString(56, QLatin1Char('x')) + QStringLiteral("\U0001F600") + ".nzb";
    // The type matches in any case, and Show.NZB keeps its own suffix instead of getting a second
    // one.
    QTest::newRow("a path ending in .nzb") << QByteArray("Application/X-NZB") << "http://example.org/f/Show.NZB" << "Show.NZB";
    // application/nzb counts as an NZB type too; with no path the host alone gives the name.
    QTest::newRow("no path") << QByteArray("application/nzb") << "http://example.org/" << "example.org.nzb";
    QTest::newRow("a name no file takes") << QByteArray("application/x-nzb") << "http://example.org/a%7Cb%3F" << "ab.nzb";
    // A type that is not an NZB gives no name at all.
    QTest::newRow("another type") << QByteArray("text/html") << "http://example.org/get" << "";
}

// An answer typed as an NZB file that names none is named from the link's address.
void tst_WebBrowserDownloads::unnamedNzbNames()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QString, address);
    QFETCH(QString, name);
    QCOMPARE(CaughtFileName::forUnnamedNzb(contentType, QUrl(address)), name);
}

void tst_WebBrowserDownloads::nzbFromAPageGoesToTheQueue_data()
{
    QTest::addColumn<Response>("response");
    // name is what the queue receives: the file name without its .nzb suffix, removed in any case
    // and only once, so My.Show.S01.NZB gives My.Show.S01.
    QTest::addColumn<QString>("name");

    const QByteArray nzb = fixtureNzb();
    QTest::newRow("quoted disposition")
        << Response::ok(nzb, "application/x-nzb").withHeader("Content-Disposition", "attachment; filename=\"Holiday Movie.nzb\"")
        << QStringLiteral("Holiday Movie");
    QTest::newRow("upper-case suffix, several dots")
        << Response::ok(nzb, "application/x-nzb").withHeader("Content-Disposition", "attachment; filename=My.Show.S01.NZB")
        << QStringLiteral("My.Show.S01");
    QTest::newRow("extended form")
        << Response::ok(nzb, "application/x-nzb").withHeader("Content-Disposition", "attachment; filename*=UTF-8''Caf%C3%A9.nzb")
        << QStringLiteral("Caf\u00e9");
    // A disposition naming a .nzb file is enough, even with the type text/xml.
    QTest::newRow("XML shown as an attachment")
        << Response::ok(nzb, "text/xml").withHeader("Content-Disposition", "attachment; filename=\"as xml.nzb\"")
        << QStringLiteral("as xml");
    QTest::newRow("name in the content type") << Response::ok(nzb, "application/x-nzb; filename=typed.nzb")
                                              << QStringLiteral("typed");
    // No file named: the name comes from the link's address ("/get").
    QTest::newRow("NZB type, no name") << Response::ok(nzb, "application/x-nzb") << QStringLiteral("get");
    QTest::newRow("NZB type with a character set, a disposition without a name")
        << Response::ok(nzb, "application/nzb; charset=utf-8").withHeader("Content-Disposition", "attachment")
        << QStringLiteral("get");
    // Chunked in 4000-byte chunks with no Content-Length, so only the last chunk tells the end.
    Response chunked = Response::ok(largeNzb(), "application/x-nzb").withHeader("Content-Disposition", "attachment; filename=big.nzb");
    chunked.chunked = true;
    chunked.chunkSize = 4000;
    QTest::newRow("chunked without length") << chunked << QStringLiteral("big");
    // Neither a length nor chunks: the body ends when the server closes the connection.
    Response toTheClose = Response::ok(largeNzb(), "application/x-nzb").withHeader("Content-Disposition", "attachment; filename=close.nzb");
    toTheClose.noContentLength = true;
    QTest::newRow("ends at the close") << toTheClose << QStringLiteral("close");
}

void tst_WebBrowserDownloads::nzbFromAPageGoesToTheQueue()
{
    QFETCH(Response, response);
    QFETCH(QString, name);
    // The route is /get, the path from which the unnamed rows expect the name "get".
    server->addRoute("GET", "/get", response);

    catchFrom(QStringLiteral("/get"));
    QVERIFY(waitForEnd());
    QCOMPARE(queued.size(), 1);
    QCOMPARE(queued.first().name, name);
    // A caught NZB reaches the queueing callback with an empty destination.
    QCOMPARE(queued.first().destination, QString());
    QCOMPARE(queued.first().content, response.body);
    // The browser's temporary copy is gone once queueing has returned; cleanup checks the same of
    // the whole temporary folder.
    QVERIFY(!QFile::exists(queued.first().path));
    QVERIFY(saveRequests.isEmpty());
    // No message box was shown, and after the end the label and bar are hidden again.
    QCOMPARE(answerer->answeredCount(), 0);
    QVERIFY(label->isHidden());
    QVERIFY(bar->isHidden());
}

void tst_WebBrowserDownloads::otherFilesAreOfferedForSaving_data()
{
    QTest::addColumn<Response>("response");
    // suggested is the file name the chooser should propose, or empty when the file is dropped
    // without a question.
    QTest::addColumn<QString>("suggested");

    QTest::newRow("octet stream without a name") << Response::ok(QByteArray(5000, 'x'), "application/octet-stream")
                                                 << QStringLiteral("tmp.exe");
    QTest::newRow("named archive") << Response::ok(QByteArray(3000, 'z'), "application/zip")
                                          .withHeader("Content-Disposition", "attachment; filename=\"notes.zip\"")
                                   << QStringLiteral("notes.zip");
    // With no name the file is dropped and the chooser is never asked.
    QTest::newRow("no name: dropped") << Response::ok(QByteArray(100, 'z'), "application/zip") << QString();
    QTest::newRow("a name of removed characters: dropped")
        << Response::ok(QByteArray(100, 'z'), "application/zip").withHeader("Content-Disposition", "attachment; filename=\"||\"")
        << QString();
}

void tst_WebBrowserDownloads::otherFilesAreOfferedForSaving()
{
    QFETCH(Response, response);
    QFETCH(QString, suggested);
    server->addRoute("GET", "/file", response);
    const QString target = home->path() + QStringLiteral("/saved/") + suggested;
    // The answer is prepared before the download starts, since the chooser is asked from within
    // it.
    saveAnswers << target;

    catchFrom(QStringLiteral("/file"));
    QVERIFY(waitForEnd());
    QVERIFY(queued.isEmpty());
    QCOMPARE(answerer->answeredCount(), 0);
    // Dropped rows end here, with the chooser never called.
    if (suggested.isEmpty()) {
        QVERIFY(saveRequests.isEmpty());
        return;
    }
    QCOMPARE(saveRequests.size(), 1);
    QCOMPARE(saveRequests.first().caption, QStringLiteral("Save file..."));
    // The proposal is the file name in the home folder, under a fixed caption.
    QCOMPARE(saveRequests.first().suggestion, QDir::homePath() + QStringLiteral("/") + suggested);
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), response.body);
}

void tst_WebBrowserDownloads::failedDownloadsAreReported_data()
{
    QTest::addColumn<Response>("response");

    const QByteArray nzb = fixtureNzb();
    // The 404 carries an NZB body, type and name, so only its status marks it as failed.
    QTest::newRow("404 with an NZB name") << Response::withStatus(404, nzb)
                                               .withHeader("Content-Type", "application/x-nzb")
                                               .withHeader("Content-Disposition", "attachment; filename=gone.nzb");
    Response closed = Response::ok(nzb, "application/x-nzb").withHeader("Content-Disposition", "attachment; filename=cut.nzb");
    // The server closes the connection after half of the fixture's bytes.
    closed.closeAfterBodyBytes = nzb.size() / 2;
    QTest::newRow("connection closed in the body") << closed;
    // The same cut answer, sent in 500-byte chunks.
    Response chunkedClosed = closed;
    chunkedClosed.chunked = true;
    chunkedClosed.chunkSize = 500;
    QTest::newRow("chunked, closed in the body") << chunkedClosed;
    // A file that would be offered for saving, cut after 1000 of its 4000 bytes.
    Response octets = Response::ok(QByteArray(4000, 'o'), "application/octet-stream");
    octets.closeAfterBodyBytes = 1000;
    QTest::newRow("a file to save, closed in the body") << octets;
}

void tst_WebBrowserDownloads::failedDownloadsAreReported()
{
    QFETCH(Response, response);
    server->addRoute("GET", "/broken", response);
    // The answer is set before the box opens, as a modal box would otherwise block the test.
    answerer->pressNext(QMessageBox::Ok);
    // A prepared path gives an offered save somewhere to go; its absence afterwards shows nothing
    // was written there.
    saveAnswers << home->path() + QStringLiteral("/never-saved");

    catchFrom(QStringLiteral("/broken"));
    QVERIFY(waitForEnd());
    QVERIFY(answerer->waitForAnswered(1));
    QCOMPARE(answerer->seen().first().text, QStringLiteral("Download failed"));
    QCOMPARE(answerer->seen().first().title, QStringLiteral("Tessaquill+"));
    // The reason under the main text must not be empty.
    QVERIFY(!answerer->seen().first().informativeText.isEmpty());
    QVERIFY(queued.isEmpty());
    QVERIFY(saveRequests.isEmpty());
    QVERIFY(!QFile::exists(home->path() + QStringLiteral("/never-saved")));
    QVERIFY(label->isHidden());
}

void tst_WebBrowserDownloads::answersEndedAsWholeAreChecked_data()
{
    QTest::addColumn<RawHeaders>("headers");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure"); // empty: the file goes on (queued or offered)

    const QByteArray nzb = fixtureNzb();
    // The first half of the fixture, cut in the middle of the document.
    const QByteArray half = nzb.left(nzb.size() / 2);
    const RawHeaders nzbHeaders{{"Content-Type", "application/x-nzb"},
                                {"Content-Disposition", "attachment; filename=show.nzb"}};
    const QString nzbCut = QStringLiteral("The connection was closed before the end of the NZB file.");
    // Content-Length announces 4000 while the body holds 1000; the expected text quotes both
    // numbers.
    QTest::newRow("announced length not reached")
        << RawHeaders{{"Content-Type", "application/zip"},
                      {"Content-Disposition", "attachment; filename=a.zip"},
                      {"Content-Length", "4000"}}
        << QByteArray(1000, 'z') << QStringLiteral("The connection was closed after 1000 of 4000 bytes.");
    // The header claims chunked transfer, but this reply hands its body over as it is, so only the
    // cut content can show the failure.
    QTest::newRow("NZB cut, chunked") << (RawHeaders(nzbHeaders) << qMakePair(QByteArray("Transfer-Encoding"), QByteArray("chunked")))
                                      << half << nzbCut;
    QTest::newRow("NZB cut, read to the close") << nzbHeaders << half << nzbCut;
    // lastIndexOf finds "</nzb>" and + 5 keeps "</nzb" without its '>', so the closing tag is left
    // unfinished.
    QTest::newRow("NZB cut just before its end") << nzbHeaders << nzb.left(nzb.lastIndexOf("</nzb>") + 5) << nzbCut;
    // A body declaring iso-8859-1, with a Latin-1 byte, cut inside its first file element.
    QTest::newRow("NZB of another encoding, cut")
        << nzbHeaders << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<nzb><file subject=\"caf\xe9\">")
        << nzbCut;
    // Blanks or a comment after the closing tag leave a whole NZB whole.
    QTest::newRow("NZB whole, blanks after its end") << nzbHeaders << nzb + "\r\n\r\n  " << QString();
    QTest::newRow("NZB whole, a comment after its end") << nzbHeaders << nzb + "<!-- listed by an indexer -->\n" << QString();
    // An announced length equal to the body's size is met, so the NZB goes on.
    QTest::newRow("NZB whole, of its announced length")
        << (RawHeaders(nzbHeaders) << qMakePair(QByteArray("Content-Length"), QByteArray::number(nzb.size()))) << nzb
        << QString();
}

// Qt may end an answer whose connection closed in its body as a whole one: a file that does not
// hold what was announced, or an NZB that stops before its end, is a failed download.
void tst_WebBrowserDownloads::answersEndedAsWholeAreChecked()
{
    QFETCH(RawHeaders, headers);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    // Only failing rows open a message box, so only they get an answer ready.
    if (!failure.isEmpty())
        answerer->pressNext(QMessageBox::Ok);
    const QString target = home->path() + QStringLiteral("/saved/a.zip");
    // The chooser gets a path anyway; in failing rows no file may appear there.
    saveAnswers << target;

    // The reply goes to the slot directly, as the tabs' unsupportedContent signal would deliver
    // it, with no network involved.
    downloads->webBrowserUnsupportedContent(new EndedAsWholeReply(headers, body));
    QVERIFY(waitForEnd());
    // The rows that go on all carry NZB headers, so success means one queued entry with the body
    // unchanged.
    if (failure.isEmpty()) {
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().content, body);
        QCOMPARE(answerer->answeredCount(), 0);
        return;
    }
    QVERIFY(answerer->waitForAnswered(1));
    QCOMPARE(answerer->seen().first().text, QStringLiteral("Download failed"));
    QCOMPARE(answerer->seen().first().informativeText, failure);
    QVERIFY(queued.isEmpty());
    QVERIFY(saveRequests.isEmpty());
    QVERIFY(!QFile::exists(target));
}

void tst_WebBrowserDownloads::compressedAnswersComeWhole_data()
{
    QTest::addColumn<Response>("response");
    QTest::addColumn<QByteArray>("content");

    // Qt unpacks the body and drops the length, which was the packed one's.
    const QByteArray nzb = largeNzb();
    // qCompress puts a 4-byte length in front of a zlib stream; mid(4) leaves the stream alone,
    // which is what the deflate encoding carries.
    QTest::newRow("NZB") << Response::ok(qCompress(nzb).mid(4), "application/x-nzb")
                                .withHeader("Content-Encoding", "deflate")
                                .withHeader("Content-Disposition", "attachment; filename=packed.nzb")
                         << nzb;
    // 200,100 bytes of two runs pack to far fewer, so the packed length the server sends is far
    // from the size that arrives.
    const QByteArray archive = QByteArray(200000, 'a') + QByteArray(100, 'b');
    QTest::newRow("file to save") << Response::ok(qCompress(archive).mid(4), "application/zip")
                                         .withHeader("Content-Encoding", "deflate")
                                         .withHeader("Content-Disposition", "attachment; filename=a.zip")
                                  << archive;
}

void tst_WebBrowserDownloads::compressedAnswersComeWhole()
{
    QFETCH(Response, response);
    QFETCH(QByteArray, content);
    server->addRoute("GET", "/packed", response);
    const QString target = home->path() + QStringLiteral("/saved/a.zip");
    saveAnswers << target;

    catchFrom(QStringLiteral("/packed"));
    QVERIFY(waitForEnd());
    QCOMPARE(answerer->answeredCount(), 0);
    // The NZB row is queued and the archive row saved; an empty queue means the saved file is the
    // one to read.
    if (queued.isEmpty()) {
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), content);
        return;
    }
    QCOMPARE(queued.first().content, content);
}

// A packed answer that the cache keeps comes whole the second time too, from the cache.
void tst_WebBrowserDownloads::compressedAnswerComesWholeFromTheCache()
{
    // 300,010 bytes, packed in the same qCompress form.
    const QByteArray archive = QByteArray(300000, 'c') + QByteArray(10, 'd');
    server->addRoute("GET", "/kept.zip", Response::ok(qCompress(archive).mid(4), "application/zip")
                                             .withHeader("Content-Encoding", "deflate")
                                             .withHeader("Cache-Control", "max-age=3600"));
    const QString target = home->path() + QStringLiteral("/saved/kept.zip");
    // Two answers, one per round, both the same path.
    saveAnswers << target << target;
    QTemporaryDir cacheFolder(home->path() + QStringLiteral("/cache-XXXXXX"));
    // Parented to the manager, which also takes it over through setCache; its folder lives only as
    // long as this test.
    auto *cache = new QNetworkDiskCache(manager.get());
    cache->setCacheDirectory(cacheFolder.path());
    manager->setCache(cache);

    for (int time = 1; time <= 2; ++time) {
        // Removed before each round, so the check reads only that round's save.
        QFile::remove(target);
        downloads->webBrowserDownloadRequested(QNetworkRequest(server->url(QStringLiteral("/kept.zip"))));
        // time is also the cumulative number of ends to wait for.
        QVERIFY(waitForEnd(time));
        QCOMPARE(answerer->answeredCount(), 0);
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), archive);
    }
    // Only the first round reached the server; the second came from the cache and was still
    // unpacked whole.
    QCOMPARE(server->requests().size(), 1);
}

void tst_WebBrowserDownloads::progressIsShownWhileDownloading()
{
    const QByteArray nzb = largeNzb();
    Response stalled = Response::ok(nzb, "application/x-nzb").withHeader("Content-Disposition", "attachment; filename=s.nzb");
    // The server sends half the large NZB and then waits, so the download stays running while the
    // label and bar are looked at.
    stalled.stallAfterBodyBytes = nzb.size() / 2;
    server->addRoute("GET", "/stalled", stalled);
    catchFrom(QStringLiteral("/stalled"));
    QTRY_VERIFY_WITH_TIMEOUT(downloads->isDownloading(), 15000);
    QVERIFY(label->isVisible());
    QVERIFY(bar->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Downloading... "));
    // The user leaves it: the window goes, the download with it, and nothing is left behind.
    downloads.reset();
    // Destroying downloads in the middle of a transfer queues nothing; cleanup then checks that
    // its temporary file is gone.
    QVERIFY(queued.isEmpty());
}

void tst_WebBrowserDownloads::progressValues_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("value");

    // The bar is set to 7 before each row, so a report that leaves it alone reads as 7.
    QTest::newRow("no size announced") << qint64(500) << qint64(-1) << 7;
    QTest::newRow("nothing announced") << qint64(0) << qint64(0) << 7;
    // received * 100 / total with integer division: 100 / 3 = 33.
    QTest::newRow("a third, truncated") << qint64(1) << qint64(3) << 33;
    QTest::newRow("all") << qint64(4096) << qint64(4096) << 100;
    // 2^40 of 2^41 is 50%; received * 100 is about 1.1 * 10^14, which fits only in 64 bits, so the
    // product must be formed in qint64 before it becomes an int.
    QTest::newRow("beyond 32 bits") << (qint64(1) << 40) << (qint64(1) << 41) << 50;
}

void tst_WebBrowserDownloads::progressValues()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(int, value);
    bar->setValue(7);
    // The slot is called directly, with no download running.
    downloads->webBrowserDownloadProgress(received, total);
    QCOMPARE(bar->value(), value);
}

void tst_WebBrowserDownloads::unsizedDownloadLeavesTheBarAlone()
{
    const QByteArray nzb = largeNzb();
    Response unsized = Response::ok(nzb, "application/x-nzb").withHeader("Content-Disposition", "attachment; filename=u.nzb");
    unsized.chunked = true;
    // 2000-byte chunks with a 2 ms pause between them give many progress reports, none with a
    // total.
    unsized.chunkSize = 2000;
    unsized.chunkPauseMs = 2;
    server->addRoute("GET", "/unsized", unsized);
    // Chunks of no announced size leave the bar alone; only the last report, whose total is
    // what arrived, fills it, just before it goes.
    QList<int> values;
    // Every value the bar takes is recorded, including its return to 0, which the end checks.
    connect(bar, &QProgressBar::valueChanged, this, [&values](int v) { values.append(v); });
    catchFrom(QStringLiteral("/unsized"));
    QVERIFY(waitForEnd());
    for (int v : qAsConst(values))
        QVERIFY2(v == 0 || v == 100, qPrintable(QString::number(v)));
    QCOMPARE(queued.size(), 1);
    QCOMPARE(queued.first().content, nzb);
    QVERIFY(bar->isHidden());
    QCOMPARE(bar->value(), 0);
}

void tst_WebBrowserDownloads::caughtNzbStopsAtTheBound_data()
{
    QTest::addColumn<Response>("response");
    QTest::addColumn<bool>("named");

    // Each generated body starts with this XML heading and <nzb>, then repeats the 18-byte comment
    // pattern.
    const QByteArray start = "<?xml version=\"1.0\"?>\n<nzb>";
    const QByteArray pattern = "<!-- and more -->\n";
    // A generated size of -1 makes the rows marked "without end": the server keeps sending until
    // the client stops.
    Response endless = Response::generated(start, -1, pattern, "application/x-nzb")
                           .withHeader("Content-Disposition", "attachment; filename=endless.nzb");
    // Chunked, with no length; the next row sends the same body with neither, ending only at a
    // close.
    endless.noContentLength = false;
    endless.chunked = true;
    QTest::newRow("without end, chunked") << endless << true;
    Response untilClose = endless;
    untilClose.chunked = false;
    untilClose.noContentLength = true;
    QTest::newRow("without end, until the close") << untilClose << true;
    // start plus the generated part makes NzbBound + 1 bytes in all, one byte past the bound,
    // announced in advance.
    Response announced = Response::generated(start, NzbBound + 1 - start.size(), pattern, "application/x-nzb")
                             .withHeader("Content-Disposition", "attachment; filename=huge.nzb");
    QTest::newRow("length announced") << announced << true;
    // Typed as an NZB without a name: named from the link's address, it is an NZB file.
    Response typed = Response::generated(start, -1, pattern, "application/x-nzb");
    typed.noContentLength = false;
    typed.chunked = true;
    QTest::newRow("without end, typed as an NZB without a name") << typed << true;
    // A type that is not an NZB and no name: nothing names the file, so it would be dropped at the
    // end.
    Response nameless = Response::generated(start, -1, pattern, "application/x-unnamed-data");
    nameless.noContentLength = false;
    nameless.chunked = true;
    QTest::newRow("without end and without a name") << nameless << false;
}

// A caught NZB goes to its temporary file a read buffer at a time, and past the largest size
// an NZB may have it is stopped and said so; a file without a name, which would be dropped
// at the end anyway, is dropped there without a word.
void tst_WebBrowserDownloads::caughtNzbStopsAtTheBound()
{
    QFETCH(Response, response);
    QFETCH(bool, named);
    server->addRoute("GET", "/huge", response);
    // Only named rows expect the message box; an unnamed one is dropped without a word.
    if (named)
        answerer->pressNext(QMessageBox::Ok);

    // The peak is reset so only this download's memory counts; growth must stay under 64 MiB
    // though the body passes 256 MiB.
    QVERIFY(ProcessMemory::resetPeak());
    const qint64 before = ProcessMemory::residentBytes();
    catchFrom(QStringLiteral("/huge"));
    QVERIFY(waitForEnd());
    // Exactly one end, although the server was still sending.
    QCOMPARE(ends->count(), 1);
    const qint64 growth = ProcessMemory::peakBytes() - before;
    QVERIFY2(growth < 64 * MiB, qPrintable(QStringLiteral("peak grew by %1 MiB").arg(growth / MiB)));
    QVERIFY(queued.isEmpty());
    QVERIFY(saveRequests.isEmpty());
    // After the report the download is stopped, not left running.
    QVERIFY(!downloads->isDownloading());
    QVERIFY(label->isHidden());
    if (!named) {
        QCOMPARE(answerer->answeredCount(), 0);
        return;
    }
    QVERIFY(answerer->waitForAnswered(1));
    QCOMPARE(answerer->seen().first().text, QStringLiteral("Download failed"));
    QCOMPARE(answerer->seen().first().informativeText,
             QStringLiteral("The file is larger than 256 MiB, more than an NZB file may hold."));
}

void tst_WebBrowserDownloads::largeFilesToSaveComeWhole_data()
{
    QTest::addColumn<bool>("caught");
    QTest::addColumn<qint64>("size");

    // 259 MiB is 3 MiB past the NZB bound, yet a file to save is not held to it.
    QTest::newRow("caught, larger than an NZB may be") << true << NzbBound + 3 * MiB;
    // This row asks for the file through webBrowserDownloadRequested instead of catching it from a
    // page.
    QTest::newRow("asked for by the page") << false << 64 * MiB;
}

// A file to save has no bound but the disk's, and still takes no more memory than a read
// buffer while it comes.
void tst_WebBrowserDownloads::largeFilesToSaveComeWhole()
{
    QFETCH(bool, caught);
    QFETCH(qint64, size);
    const QByteArray start = "BIG";
    const QByteArray pattern = "0123456789abcdef";
    // size - start.size() makes the whole file exactly size bytes, counting the 3-byte start.
    server->addRoute("GET", "/big.iso", Response::generated(start, size - start.size(), pattern, "application/octet-stream")
                                            .withHeader("Content-Disposition", "attachment; filename=big.iso"));
    const QString target = home->path() + QStringLiteral("/big-saved.iso");
    // A file left from an earlier run would otherwise be read as this run's result.
    QFile::remove(target);
    saveAnswers << target;

    QVERIFY(ProcessMemory::resetPeak());
    const qint64 before = ProcessMemory::residentBytes();
    if (caught)
        catchFrom(QStringLiteral("/big.iso"));
    else
        downloads->webBrowserDownloadRequested(QNetworkRequest(server->url(QStringLiteral("/big.iso"))));
    QVERIFY(waitForEnd());
    QCOMPARE(ends->count(), 1);
    const qint64 growth = ProcessMemory::peakBytes() - before;
    QVERIFY2(growth < 64 * MiB, qPrintable(QStringLiteral("peak grew by %1 MiB").arg(growth / MiB)));
    QCOMPARE(answerer->answeredCount(), 0);
    QCOMPARE(saveRequests.size(), 1);
    // The content is checked a MiB at a time, without loading the file into memory, and the large
    // file is then removed.
    QVERIFY(holdsMadeBody(target, start, pattern, size));
    QFile::remove(target);
}

void tst_WebBrowserDownloads::newerDownloadDropsTheRunningOne()
{
    const QByteArray nzb = fixtureNzb();
    Response stalled = Response::ok(nzb, "application/x-nzb").withHeader("Content-Disposition", "attachment; filename=old.nzb");
    // /old sends 100 bytes and waits, so it is still running when /new arrives.
    stalled.stallAfterBodyBytes = 100;
    server->addRoute("GET", "/old", stalled);
    server->addRoute("GET", "/new", Response::ok(nzb, "application/x-nzb")
                                        .withHeader("Content-Disposition", "attachment; filename=new.nzb"));

    catchFrom(QStringLiteral("/old"));
    QTRY_VERIFY_WITH_TIMEOUT(downloads->isDownloading(), 15000);
    // The second link is followed after a new tab is made, and catchFrom loads it in the view that
    // is then current.
    tabs->createTab();
    catchFrom(QStringLiteral("/new"));
    // Two ends: the dropped download ends too, but only the new one is queued.
    QVERIFY(waitForEnd(2));
    QCOMPARE(queued.size(), 1);
    QCOMPARE(queued.first().name, QStringLiteral("new"));
    QCOMPARE(queued.first().content, nzb);
    QCOMPARE(answerer->answeredCount(), 0); // the dropped one says nothing
}

void tst_WebBrowserDownloads::downloadDuringTheFirstOnesDialog()
{
    const QByteArray first = fixtureNzb();
    const QByteArray second = largeNzb();
    server->addRoute("GET", "/first", Response::ok(first, "application/x-nzb")
                                          .withHeader("Content-Disposition", "attachment; filename=first.nzb"));
    server->addRoute("GET", "/second", Response::ok(second, "application/x-nzb")
                                           .withHeader("Content-Disposition", "attachment; filename=second.nzb"));

    // While the first NZB's question is open, the user catches a second one from the page.
    whileQueueing = [this](const QString &) {
        // Cleared first, so the second NZB's queueing, which runs inside this call, does not run
        // it again.
        whileQueueing = nullptr;
        catchFrom(QStringLiteral("/second"));
        // The nested loop takes the place of a modal question: it runs events until the second
        // download ends or 20 s pass, while the first callback has not yet returned.
        QEventLoop dialog;
        connect(downloads.get(), &WebBrowserDownloads::downloadEnded, &dialog, &QEventLoop::quit);
        QTimer::singleShot(20000, &dialog, &QEventLoop::quit);
        dialog.exec();
    };
    catchFrom(QStringLiteral("/first"));
    QVERIFY(waitForEnd(2));
    QCOMPARE(queued.size(), 2);
    // The second NZB is queued first, since its callback completes inside the first one's, before
    // the first appends its entry.
    QCOMPARE(queued.at(0).name, QStringLiteral("second"));
    QCOMPARE(queued.at(0).content, second);
    QCOMPARE(queued.at(1).name, QStringLiteral("first"));
    QCOMPARE(queued.at(1).content, first);
    // The two temporary files have different paths, so the second did not overwrite the first
    // while its callback was open.
    QVERIFY(queued.at(0).path != queued.at(1).path);
    QVERIFY(!downloads->isDownloading());
    QVERIFY(bar->isHidden());
}

// A path that cannot take the file (a file where its folder should be, a named pipe) is said so
// with why, and the save dialog comes back. The test holds the pipe's reading end itself: a
// save that opened the pipe would then not wait (freezing the test), and its bytes would show.
void tst_WebBrowserDownloads::failedSaveIsReportedAndOfferedAgain_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<QString>("why");
    // why is the part of the message that names the reason.
    QTest::newRow("a file where its folder should be") << false << "a part of the path is not a folder";
    QTest::newRow("a named pipe") << true << "not a regular file";
}

void tst_WebBrowserDownloads::failedSaveIsReportedAndOfferedAgain()
{
    QFETCH(bool, pipe);
    QFETCH(QString, why);
    const QByteArray content(2048, 'k');
    server->addRoute("GET", "/keep", Response::ok(content, "application/octet-stream"));
    QString impossible;
    int reader = -1;
    if (pipe) {
        impossible = home->path() + QStringLiteral("/pipe.exe");
        QVERIFY(::mkfifo(QFile::encodeName(impossible).constData(), 0600) == 0);
        // The FIFO is opened for reading without blocking, so a writer opening it would not wait;
        // O_CLOEXEC keeps it out of child processes.
        reader = ::open(QFile::encodeName(impossible).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
    } else {
        QFile blocker(home->path() + QStringLiteral("/a-file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The chosen path runs through a regular file as if it were a folder.
        impossible = blocker.fileName() + QStringLiteral("/tmp.exe");
    }
    const QString possible = home->path() + QStringLiteral("/kept/tmp.exe");
    // The first answer cannot take the file; the second, given after the error, can.
    saveAnswers << impossible << possible;
    answerer->pressNext(QMessageBox::Ok);

    catchFrom(QStringLiteral("/keep"));
    QVERIFY(waitForEnd());
    char buffer[16];
    // More than zero bytes read means the save wrote into the pipe; with nothing written, the
    // non-blocking read returns 0 or -1.
    const ssize_t throughPipe = reader >= 0 ? ::read(reader, buffer, sizeof buffer) : 0;
    if (reader >= 0)
        ::close(reader);
    QVERIFY2(throughPipe <= 0, "the file was written into the pipe");
    QCOMPARE(answerer->answeredCount(), 1);
    const QString said = answerer->seen().first().text;
    // The message starts with the chosen path and contains the row's reason.
    QVERIFY2(said.startsWith(QStringLiteral("The file could not be saved to %1: ").arg(impossible)) && said.contains(why),
             qPrintable(said));
    QCOMPARE(answerer->seen().first().icon, QMessageBox::Critical);
    QCOMPARE(saveRequests.size(), 2);
    // The second dialog proposes the path that failed.
    QCOMPARE(saveRequests.at(1).suggestion, impossible);
    QFile saved(possible);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), content);
}

void tst_WebBrowserDownloads::requestedDownloadIsSaved_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("suggested");

    QTest::newRow("file name of the address") << QStringLiteral("/files/report.nzb") << QStringLiteral("report.nzb");
    // An address ending in '/' has no file name, so the proposal is the home folder followed by a
    // bare "/".
    QTest::newRow("address ending in a slash") << QStringLiteral("/files/") << QString();
    // A 302 from /moved/report.nzb to /files/report.nzb; what is saved must be the file's content.
    QTest::newRow("redirected to the file") << QStringLiteral("/moved/report.nzb") << QStringLiteral("report.nzb");
}

void tst_WebBrowserDownloads::requestedDownloadIsSaved()
{
    QFETCH(QString, path);
    QFETCH(QString, suggested);
    const QByteArray content = fixtureNzb();
    server->addRoute("GET", "/files/report.nzb", Response::ok(content, "application/x-nzb"));
    // /files/ answers with the same bytes, typed as text/html.
    server->addRoute("GET", "/files/", Response::ok(content, "text/html"));
    server->addRoute("GET", "/moved/report.nzb", Response::redirect(302, "/files/report.nzb"));
    const QString target = home->path() + QStringLiteral("/requested.nzb");
    QFile::remove(target);
    saveAnswers << target;

    // The page's own "save link" action asks for the download.
    emit tabs->currentWebView()->page()->downloadRequested(QNetworkRequest(server->url(path)));
    QVERIFY(waitForEnd());
    QVERIFY(queued.isEmpty()); // never queued on this road, NZB or not
    QCOMPARE(saveRequests.size(), 1);
    // homePath + "/" + suggested: the address's file name in the home folder.
    QCOMPARE(saveRequests.first().suggestion, QDir::homePath() + QStringLiteral("/") + suggested);
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), content);
}

void tst_WebBrowserDownloads::requestedDownloadThatFailsIsReported()
{
    // A 404 for a requested download: one box reports it, and the chooser is not asked.
    server->addRoute("GET", "/missing.nzb", Response::withStatus(404, "<html>not here</html>"));
    answerer->pressNext(QMessageBox::Ok);
    downloads->webBrowserDownloadRequested(QNetworkRequest(server->url(QStringLiteral("/missing.nzb"))));
    QVERIFY(waitForEnd());
    QCOMPARE(answerer->answeredCount(), 1);
    QCOMPARE(answerer->seen().first().text, QStringLiteral("Download failed"));
    QVERIFY(saveRequests.isEmpty());
}

// A file asked for by a page's "save link" action from a site whose certificate fails: nothing is
// asked of the server, and the failure says why.
void tst_WebBrowserDownloads::requestedDownloadPastAFailingCertificateIsRefused()
{
    HttpTestServer site;
    // Started with true as its second argument; the expected message below shows that its
    // certificate is self-signed.
    QVERIFY2(site.start(0, true), qPrintable(site.errorString()));
    site.addRoute("GET", "/files/linked.nzb", Response::ok(fixtureNzb(), "application/x-nzb"));
    answerer->pressNext(QMessageBox::Ok);
    // A path is prepared so that a save would have somewhere to go; the empty saveRequests
    // afterwards shows the chooser was never asked.
    saveAnswers << home->path() + QStringLiteral("/never-saved.nzb");
    downloads->webBrowserDownloadRequested(QNetworkRequest(site.url(QStringLiteral("/files/linked.nzb"))));
    QVERIFY(waitForEnd());
    QVERIFY(answerer->waitForAnswered(1));
    QCOMPARE(answerer->seen().first().text, QStringLiteral("Download failed"));
    QCOMPARE(answerer->seen().first().informativeText,
             QStringLiteral("The certificate of 127.0.0.1 is self-signed."));
    // No request reached the server: the download was refused at the certificate, before any GET.
    QCOMPARE(site.requestCount(), 0);
    QVERIFY(saveRequests.isEmpty());
}

void tst_WebBrowserDownloads::saveLinkActionOfThePage()
{
    const QByteArray content = fixtureNzb();
    // A page with one link, whose id is nzb, pointing at the NZB route.
    server->addRoute("GET", "/links", Response::ok("<html><body><p><a id=\"nzb\" href=\"/files/linked.nzb\">"
                                                    "the NZB</a></p></body></html>"));
    server->addRoute("GET", "/files/linked.nzb", Response::ok(content, "application/x-nzb"));
    QSignalSpy loaded(tabs->currentWebView(), SIGNAL(loadFinished(bool)));
    catchFrom(QStringLiteral("/links"));
    // The page must have loaded before the link's geometry means anything; the wait is bounded at
    // 15 s.
    QVERIFY(loaded.wait(15000));
    const QString target = home->path() + QStringLiteral("/linked.nzb");
    saveAnswers << target;

    // The page's "save link" action on the link under the pointer.
    QWebPage *page = tabs->currentWebView()->page();
    // The position-dependent actions are updated at the link's centre, as a context menu there
    // would do, so DownloadLinkToDisk acts on that link.
    page->updatePositionDependentActions(page->mainFrame()->findFirstElement(QStringLiteral("#nzb")).geometry().center());
    page->triggerAction(QWebPage::DownloadLinkToDisk);
    QVERIFY(waitForEnd());
    // Saved, not queued, even though the link leads to an NZB.
    QVERIFY(queued.isEmpty());
    QCOMPARE(saveRequests.size(), 1);
    QCOMPARE(saveRequests.first().suggestion, QDir::homePath() + QStringLiteral("/linked.nzb"));
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), content);
}

void tst_WebBrowserDownloads::saveDialogOfferedByDefault()
{
    // With no chooser set by the test, the real QFileDialog is shown and the answerer handles it.
    WebBrowserDownloads::setSaveFileChooser(nullptr);
    const QByteArray content(1500, 'd');
    server->addRoute("GET", "/default", Response::ok(content, "application/zip")
                                            .withHeader("Content-Disposition", "attachment; filename=archive.zip"));
    const QString target = home->path() + QStringLiteral("/chosen.zip");
    QString caption;
    QString proposed;
    // The handler records the dialog's caption and proposed name, types the target into the name
    // field and accepts; any other widget is just closed.
    answerer->handleNext([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog) {
            w->close();
            return;
        }
        caption = dialog->windowTitle();
        // The dialog's name line edit, found by its object name, holds only the file name, not the
        // folder.
        proposed = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(target);
        // QFileDialog's accept is protected, so it is called through QDialog, whose public accept
        // dispatches virtually to QFileDialog's override.
        static_cast<QDialog *>(dialog)->accept();
    });

    catchFrom(QStringLiteral("/default"));
    QVERIFY(waitForEnd());
    QCOMPARE(caption, QStringLiteral("Save file..."));
    // The proposed name comes from the Content-Disposition header.
    QCOMPARE(proposed, QStringLiteral("archive.zip"));
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), content);
}

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot as a test
// function.
QTEST_MAIN(tst_WebBrowserDownloads)
#include "tst_WebBrowserDownloads.moc"
