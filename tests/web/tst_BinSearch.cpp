/*
 * Drives BinSearch against a local HttpTestServer and checks the search request it sends, how it
 * reads result pages, its next-page flag, its failures and its NZB fetch. init gives each test
 * function a fresh server and points TESSAQUILL_BINSEARCH_URL at it, so a client built afterwards
 * talks to that server. Routes are added before the client acts, and the server's recorded
 * requests are read afterwards. runSearch is the common path: it starts one search and waits for
 * signalSearchFinished, whose first argument is the error flag, while lastError, getResults and
 * hasMoreResults hold the outcome. An NZB fetch here always follows a search, and its POST carries
 * that search's query string.
 */
#include "config/AppConfiguration.h"
#include "web/BinSearch.h"
#include "web/SearchResult.h"

#include "GeneratedSearchPage.h"
#include "HttpTestServer.h"
#include "ProcessMemory.h"
#include "SearchPages.h"
#include "TestCertificates.h"
#include "TempHome.h"

#include <QFile>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using Response = HttpTestServer::Response;

// The arguments of BinSearch::search with the defaults most tests use. Age index 11 picks the last
// entry of getMaxAgeValues, 0, which is sent as an empty adv_age; results index 0 picks 25 a page.
// With them the request target is "/?q=holiday&max=25&adv_age=&server=".
struct SearchArgs {
    QString query = QStringLiteral("holiday");
    int ageIndex = 11;
    int resultsIndex = 0;
    bool otherGroups = false;
    bool collectionsOnly = false;
    bool withNfo = false;
    uint minSize = 0;
    uint maxSize = 0;
    uint page = 1;
};

// Runs one search and waits for its end; the signal must come exactly once.
bool runSearch(BinSearch &client, const SearchArgs &args, bool &error)
{
    // The spy is made before search() is called, so a signal emitted while search() is still
    // running is counted too.
    QSignalSpy finished(&client, &BinSearch::signalSearchFinished);
    client.search(args.query, args.ageIndex, args.resultsIndex, args.otherGroups, args.collectionsOnly,
                  args.withNfo, args.minSize, args.maxSize, args.page);
    // More than one signal inside the wait is a failure, not only a missing one.
    if (!finished.wait(20000) || finished.size() != 1)
        return false;
    // Runs the pending events once more, so a second emission queued just after the first still
    // shows up in the count below.
    QTest::qWait(0);
    if (finished.size() != 1)
        return false;
    // The first argument of the signal is the error flag; it is written only when the search ended
    // properly, so callers preset it to the opposite of what they expect.
    error = finished.first().first().toBool();
    return true;
}

// All six scraped fields on one line, joined by " | ", so a whole result can be compared with one
// expected string.
QString describe(const SearchResult *result)
{
    return QStringList{result->id, result->subject, result->info, result->poster, result->groups, result->age}
        .join(QStringLiteral(" | "));
}

// One mebibyte, 1048576 bytes, used both for the size bounds and for the text of the error.
const qint64 MiB = qint64(1) << 20;

// The exact error expected when an answer passes `bound`; for 16 MiB it reads "larger than 16
// MiB".
QString tooLargeError(qint64 bound)
{
    return QStringLiteral("The answer of the server is larger than %1 MiB: it was stopped.").arg(bound / MiB);
}

// One result row around the given parts.
QByteArray row(const QByteArray &id, const QByteArray &subject, const QByteArray &info, const QByteArray &poster,
               const QByteArray &groupsCell, const QByteArray &age)
{
    // The checkbox name becomes the id, the span of class "s" the subject, the text after the span
    // the info, the link text of the third cell the poster, then the groups cell and the age. The
    // tests build rows around this markup so that each field can be made huge or broken on its
    // own.
    return "<tr><td><input type=\"checkbox\" name=\"" + id + "\">\n<td><span class=\"s\">" + subject + "</span>"
           + info + "<td><a href=\"?q=p\">" + poster + "</a><td>" + groupsCell + "<td>" + age;
}

// Wraps rows in a bare page whose table end the reading needs; without it the answer is a tag
// format error.
QByteArray table(const QByteArray &rows)
{
    return "<html><body><table>" + rows + "</table></body></html>";
}

} // namespace

// Each slot is one QtTest function; a name with "_data" supplies the rows of the function of the
// same name without it.
class tst_BinSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void tables();
    void searchRequests_data();
    void searchRequests();
    void buildPostData_data();
    void buildPostData();
    void scrapesResultPages_data();
    void scrapesResultPages();
    void largePageIsScrapedWhole();
    void fieldsAreBounded_data();
    void fieldsAreBounded();
    void oversizedAnswersEndInAnError_data();
    void oversizedAnswersEndInAnError();
    void nextPageFlag_data();
    void nextPageFlag();
    void searchFailures_data();
    void searchFailures();
    void redirectedSearchIsFollowed();
    void certificateFailuresEndSearchAndNzbFetch();
    void searchAndFetchThroughTheProxy();
    void newSearchDropsThePreviousResults();
    void entities_data();
    void entities();
    void nzbFetchRequest();
    void nzbFetchWritesTheFile_data();
    void nzbFetchWritesTheFile();
    void nzbFetchFailures_data();
    void nzbFetchFailures();
    void safeNzbFileNames_data();
    void safeNzbFileNames();

private:
    // One temporary home for the whole test case, made in initTestCase.
    std::unique_ptr<TempHome> home;
    // Replaced in init before each test function, so routes and recorded requests never carry over
    // from one test to the next.
    std::unique_ptr<HttpTestServer> server;
};

void tst_BinSearch::initTestCase()
{
    // Made once for all the tests; the check stops the test case at once if it cannot be set up.
    home = std::make_unique<TempHome>();
    QVERIFY(home->isValid());
}

void tst_BinSearch::init()
{
    // Starting the new server replaces the previous one, whose routes and requests are dropped
    // with it.
    server = std::make_unique<HttpTestServer>();
    QVERIFY2(server->start(), qPrintable(server->errorString()));
    // The client reads its service address from this variable, so every BinSearch built afterwards
    // sends to this server.
    qputenv("TESSAQUILL_BINSEARCH_URL", server->url().toEncoded());
    // Restores the time-out that searchFailures lowers to 1 for its stalled row.
    AppConfiguration::getInstance()->socketTimeout = 30;
}

void tst_BinSearch::tables()
{
    BinSearch client;
    // The value lists behind the results index and the age index used by search; the last age, 0,
    // is the one sent as an empty adv_age.
    QCOMPARE(client.getResultsPerPageValues(), (QList<int>{25, 50, 100, 250}));
    // A new client starts empty: no results, no next page, no error and not busy.
    QCOMPARE(client.getMaxAgeValues(), (QList<int>{1, 7, 14, 21, 50, 70, 99, 120, 365, 600, 1100, 0}));
    QVERIFY(client.getResults().isEmpty());
    QVERIFY(!client.hasMoreResults());
    QVERIFY(client.lastError().isEmpty());
    QVERIFY(!client.isBusy());
}

void tst_BinSearch::searchRequests_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("ageIndex");
    QTest::addColumn<int>("resultsIndex");
    QTest::addColumn<bool>("otherGroups");
    QTest::addColumn<bool>("collectionsOnly");
    QTest::addColumn<bool>("withNfo");
    QTest::addColumn<uint>("minSize");
    QTest::addColumn<uint>("maxSize");
    QTest::addColumn<uint>("page");
    QTest::addColumn<QByteArray>("target");

    // Blanks around the query are trimmed and each inner blank becomes one "+", so two blanks give
    // "++". Page 1 sends no "min".
    QTest::newRow("simple, blanks around and inside") << "  two  words " << 0 << 0 << false << false << false << 0U
                                                      << 0U << 1U << QByteArray("/?q=two++words&max=25&adv_age=1&server=");
    // Page 3 at 25 a page skips (3 - 1) * 25 = 50 results, hence "min=50".
    QTest::newRow("simple, page 3") << "  two  words " << 0 << 0 << false << false << false << 0U << 0U << 3U
                                    << QByteArray("/?q=two++words&max=25&adv_age=1&server=&min=50");
    // Age index 11 gives the empty adv_age, results index 1 gives max=50, and other groups add
    // "server=2".
    QTest::newRow("every age, other groups") << "x" << 11 << 1 << true << false << false << 0U << 0U << 1U
                                             << QByteArray("/?q=x&max=50&adv_age=&server=2");
    // Index 4 of the age list is 50; 250 a page on page 2 gives min = (2 - 1) * 250 = 250.
    QTest::newRow("250 a page, page 2") << "x" << 4 << 3 << false << false << false << 0U << 0U << 2U
                                        << QByteArray("/?q=x&max=250&adv_age=50&server=&min=250");
    // A size bound switches to the longer advanced form, with adv_g, adv_sort=date, minsize,
    // maxsize and font. Here the other-groups flag sets no "server=2", since this form has no
    // server field.
    QTest::newRow("advanced: minimum size only")
        << "x" << 0 << 0 << true << false << false << 700U << 0U << 1U
        << QByteArray("/?q=x&max=25&adv_g=&adv_age=1&adv_sort=date&minsize=700&maxsize=&font=");
    // Collections only and with-NFO add adv_col=on and adv_nfo=on; page 2 still ends with
    // "&min=25".
    QTest::newRow("advanced: both flags, page 2")
        << "a b" << 11 << 0 << false << true << true << 0U << 0U << 2U
        << QByteArray("/?q=a+b&max=25&adv_g=&adv_age=&adv_sort=date&adv_col=on&adv_nfo=on&minsize=&maxsize=&font=&min=25");
    // Index 2 of the age list is 14 and results index 2 is 100; only the maximum size is filled.
    QTest::newRow("advanced: maximum size, nfo") << "x" << 2 << 2 << false << false << true << 0U << 4096U << 1U
                                                 << QByteArray("/?q=x&max=100&adv_g=&adv_age=14&adv_sort=date&adv_nfo=on&minsize=&maxsize=4096&font=");
    // "=", "&", "#" and "%" are percent-encoded so they cannot end or split the parameter, the
    // blank becomes "+", and the é goes out as its two UTF-8 bytes.
    QTest::newRow("delimiters and other characters are encoded")
        << "a=b&c+d \xc3\xa9#%" << 11 << 0 << false << false << false << 0U << 0U << 1U
        << QByteArray("/?q=a%3Db%26c+d+%C3%A9%23%25&max=25&adv_age=&server=");
    // An age index of -1 falls back to the empty adv_age and a results index of 9 to max=25.
    QTest::newRow("indexes outside the tables take the defaults")
        << "x" << -1 << 9 << false << false << false << 0U << 0U << 1U << QByteArray("/?q=x&max=25&adv_age=&server=");
}

void tst_BinSearch::searchRequests()
{
    QFETCH(QString, query);
    QFETCH(int, ageIndex);
    QFETCH(int, resultsIndex);
    QFETCH(bool, otherGroups);
    QFETCH(bool, collectionsOnly);
    QFETCH(bool, withNfo);
    QFETCH(uint, minSize);
    QFETCH(uint, maxSize);
    QFETCH(uint, page);
    QFETCH(QByteArray, target);

    // Any page without rows is enough here; only the request is checked.
    server->addRoute("GET", "/", Response::ok(searchPage(QStringLiteral("no-results.html"))));
    BinSearch client;
    // Aggregate order follows the fields of SearchArgs, so the columns must be fetched in that
    // order too.
    SearchArgs args{query, ageIndex, resultsIndex, otherGroups, collectionsOnly, withNfo, minSize, maxSize, page};
    // Preset to true so that only a finished search writing false can pass the check below.
    bool error = true;
    QVERIFY(runSearch(client, args, error));
    QVERIFY(!error);

    // Exactly one request: the search is a single GET with everything in the target and no body.
    const QList<HttpTestServer::Request> requests = server->requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QByteArray("GET"));
    QCOMPARE(requests.first().target, target);
    QVERIFY(requests.first().body.isEmpty());
}

void tst_BinSearch::buildPostData_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("data");
    // Each id becomes "id=on", in the given order, joined by "&".
    QTest::newRow("two") << QStringList{QStringLiteral("a"), QStringLiteral("b")} << "a=on&b=on";
    QTest::newRow("numbers") << QStringList{QStringLiteral("123"), QStringLiteral("456")} << "123=on&456=on";
    QTest::newRow("one") << QStringList{QStringLiteral("a")} << "a=on";
    // No ids give an empty string, not a lone separator.
    QTest::newRow("none") << QStringList() << "";
}

void tst_BinSearch::buildPostData()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, data);
    // Static, so it is checked without a client or a server.
    QCOMPARE(BinSearch::buildPostData(ids), data);
}

void tst_BinSearch::scrapesResultPages_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QStringList>("rows");

    // page1.html gives four rows: a row without size and parts shows "?" as its info, the entities
    // are decoded, several groups are joined with " - ", and the notice row of the page is not a
    // result.
    QTest::newRow("rows, info present and absent, groups, notice dropped")
        << searchPage(QStringLiteral("page1.html")) << false << QString()
        << QStringList{
               QStringLiteral("1001 | Holiday Film (2009) [01/12] - \"holiday.film.part01.rar\" yEnc | size: 1.37 GB, "
                              "parts available: 12 / 12 | film&fan@example.invalid | alt.binaries.movies - "
                              "alt.binaries.hdtv - a.b.misc | 2d"),
               QStringLiteral("1002 | Caf\u00e9 & more - 100% a+b | ? | J\u00fcrgen <j@example.invalid> | "
                              "alt.binaries.sounds | 3h"),
               QStringLiteral("1003 | Broken Upload [1/5] | size: 900 KB, <font color='red'>parts available: 3 / 5"
                              "</font> | uploader | alt.binaries.test | 5m"),
               QStringLiteral("1005 | Sample.Files.nfo | ? | sampler | alt.binaries.test | 7d")};
    // Without any checkbox in the page there is no row, and that is not an error.
    QTest::newRow("no check box: no result") << searchPage(QStringLiteral("no-results.html")) << false << QString()
                                             << QStringList();
    // The rows are read only inside a table that ends; without its end the search fails with this
    // text.
    QTest::newRow("no table end") << searchPage(QStringLiteral("no-table-end.html")) << true
                                  << "Tag format exception in the answer" << QStringList();
    // The row before the broken one stays in the results even though the search ends with an
    // error.
    QTest::newRow("row without id keeps the rows before it")
        << searchPage(QStringLiteral("broken-row.html")) << true << "Tag format exception in the answer"
        << QStringList{QStringLiteral("5001 | Good Row | ? | poster | a.b.test | 1d")};
    // Missing markers cut the fields by the rule (the rest of the text, or a few characters
    // dropped) and reading still ends.
    QTest::newRow("subject without its end tag")
        << searchPage(QStringLiteral("missing-span-end.html")) << false << QString()
        << QStringList{QStringLiteral("6001 | Unclosed Subject<td><a href=\"?q=p\">poster</a><td><a href=\"?g=a.b.test\">"
                                      "a.b.test</a><td>1d | ? | d |  | ")};
    // A page that starts with NUL is read as empty, although the real page follows it.
    QTest::newRow("leading NUL: an empty page") << QByteArray(1, '\0') + searchPage(QStringLiteral("page1.html")) << true
                                                << "The server returned an empty page." << QStringList();
    // An empty body gets the same error as the leading NUL.
    QTest::newRow("empty body") << QByteArray() << true << "The server returned an empty page." << QStringList();
    // A copy of page1.html with a NUL just before the second row.
    QByteArray cutAtNul = searchPage(QStringLiteral("page1.html"));
    // The text is read only up to the NUL, so the table end behind it is never seen and the error
    // follows; no row is kept, not even the first one before the cut.
    cutAtNul.insert(cutAtNul.indexOf("<tr><td><input type=\"checkbox\" name=\"1002\""), '\0');
    QTest::newRow("NUL inside: the page ends there")
        << cutAtNul << true << "Tag format exception in the answer" << QStringList();
}

void tst_BinSearch::scrapesResultPages()
{
    QFETCH(QByteArray, page);
    QFETCH(bool, error);
    QFETCH(QString, errorText);
    QFETCH(QStringList, rows);

    server->addRoute("GET", "/", Response::ok(page));
    BinSearch client;
    // Starts as the opposite of the expected flag, so the comparison below passes only if the
    // search really reported its flag.
    bool failed = !error;
    // The default arguments are enough; only the answer of the server changes from row to row.
    QVERIFY(runSearch(client, SearchArgs(), failed));
    QCOMPARE(failed, error);
    QCOMPARE(client.lastError(), errorText);
    QStringList got;
    for (const SearchResult *result : client.getResults())
        got.append(describe(result));
    // Compares order as well as content: results keep the order of the page.
    QCOMPARE(got, rows);
}

// Thousands of rows, each cut whole: the page is read in one pass, not row by row from the
// start of what is left.
void tst_BinSearch::largePageIsScrapedWhole()
{
    // The generated page holds 8000 rows whose ids count up from 100000.
    server->addRoute("GET", "/", Response::ok(generatedSearchPage(100000, 8000)));
    BinSearch client;
    bool error = true;
    QVERIFY(runSearch(client, SearchArgs(), error));
    QVERIFY(!error);
    const QList<SearchResult *> &results = client.getResults();
    // Every row is read; the loop below also checks that none is skipped or repeated, by id.
    QCOMPARE(results.size(), 8000);
    QCOMPARE(describe(results.first()),
             QStringLiteral("100000 | Generated row 100000 | size: 1 MB, parts available: 5 / 5 | poster100000 | a.b.test | 1d"));
    QCOMPARE(describe(results.last()),
             QStringLiteral("107999 | Generated row 107999 | size: 764 MB, parts available: 5 / 5 | poster107999 | a.b.test | 50d"));
    for (int i = 0; i < results.size(); ++i)
        QCOMPARE(results.at(i)->id, QString::number(100000 + i));
}

void tst_BinSearch::fieldsAreBounded_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("rows");

    // A field of 100000 characters, far past the 2048 that a field may keep.
    const QByteArray huge(100000, 'a');
    // An info part with a link, the size and the parts, as a real row carries it.
    const QByteArray info = " <a href=\"?b=1\">collection</a>size: 1&nbsp;MB,<br>parts available: 5 / 5<br>";
    const QByteArray groups = "<a href=\"?g=a.b.test\">a.b.test</a>";
    // Each row makes one field huge and leaves the others small, so each field's bound is tried on
    // its own.
    QTest::newRow("id") << table(row(huge, "s", info, "p", groups, "1d")) << 1;
    QTest::newRow("subject") << table(row("1", huge, info, "p", groups, "1d")) << 1;
    // Both numbers inside the info are huge, so the info can only stay short by being cut.
    QTest::newRow("info") << table(row("1", "s", " <a>x</a>size: " + huge + "<br>parts available: " + huge + "<br>", "p",
                                       groups, "1d"))
                          << 1;
    QTest::newRow("poster") << table(row("1", "s", info, huge, groups, "1d")) << 1;
    // The first link plus 20000 more after <br>, so the joined group names would be far longer
    // than 2048.
    QByteArray manyGroups = groups;
    for (int i = 0; i < 20000; ++i)
        manyGroups += "<br>" + groups;
    QTest::newRow("groups") << table(row("1", "s", info, "p", manyGroups, "1d")) << 1;
    // A groups cell without "</a>" repeats the rest of the cell every four characters.
    QTest::newRow("groups cell without link ends")
        << table(row("1", "s", info, "p", QByteArray(20000, 'g') + "<br>", "1d")) << 1;
    // The huge age is in the last row, where it runs to the table end.
    QTest::newRow("age of the last row") << table(row("1", "s", info, "p", groups, "1d") + row("2", "s", info, "p", groups, huge))
                                         << 2;
    // Rows that lack every end marker: each field would run to the end of the table.
    QByteArray bare;
    // A thousand rows that each have only the checkbox and 100 letters, with none of the markers
    // that end the fields.
    for (int i = 0; i < 1000; ++i)
        bare += "<tr><td><input type=\"checkbox\" name=\"" + QByteArray::number(i) + "\">" + QByteArray(100, 'b');
    // (How many rows they give depends on how far the missing markers move the reading.)
    QTest::newRow("rows without end markers") << table(bare) << -1;
}

// No field keeps more than 2048 characters of the page, however long the page makes it.
void tst_BinSearch::fieldsAreBounded()
{
    // A count of -1 in the data means that the number of rows is not checked, only the bounds.
    QFETCH(QByteArray, page);
    QFETCH(int, rows);
    server->addRoute("GET", "/", Response::ok(page));
    BinSearch client;
    bool error = true;
    QVERIFY(runSearch(client, SearchArgs(), error));
    QVERIFY(!error);
    // The rows with a known outcome must give exactly that many results.
    if (rows >= 0)
        QCOMPARE(client.getResults().size(), rows);
    // Each row must give at least one result, so the bounds are never checked against an empty
    // list.
    QVERIFY(!client.getResults().isEmpty());
    for (const SearchResult *result : client.getResults()) {
        // The limit is in characters of the decoded text, checked for all six fields of every
        // result.
        for (const QString &field : {result->id, result->subject, result->info, result->poster, result->groups, result->age})
            QVERIFY2(field.size() <= 2048, qPrintable(QString::number(field.size())));
    }
    const SearchResult *last = client.getResults().last();
    // The group names are joined with " - " and the cut keeps the start of the list.
    if (QByteArray(QTest::currentDataTag()) == "groups")
        QVERIFY(last->groups.startsWith(QStringLiteral("a.b.test - a.b.test - ")));
    // A cut field keeps its first 2048 characters, not the end of the text.
    if (QByteArray(QTest::currentDataTag()) == "subject")
        QCOMPARE(last->subject, QString(2048, QLatin1Char('a')));
}

void tst_BinSearch::oversizedAnswersEndInAnError_data()
{
    QTest::addColumn<bool>("nzb");
    QTest::addColumn<QString>("shape");

    // Each shape of answer is tried once on the search and once on the NZB fetch.
    for (const bool nzb : {false, true}) {
        const char *answer = nzb ? "NZB answer" : "search page";
        // A Content-Length one byte past the bound; chunked and closed answers below give no
        // length and run on without an end.
        QTest::addRow("%s, length announced", answer) << nzb << "announced";
        QTest::addRow("%s, without end, chunked", answer) << nzb << "chunked";
        QTest::addRow("%s, without end, until the close", answer) << nzb << "close";
    }
}

// A search page past 16 MiB, an NZB answer past 256 MiB: the transfer is stopped and the
// exchange fails with the reason, while the memory held stays far below the answer's size.
void tst_BinSearch::oversizedAnswersEndInAnError()
{
    QFETCH(bool, nzb);
    QFETCH(QString, shape);

    // The two bounds differ: 256 MiB for an NZB, 16 MiB for a search page.
    const qint64 bound = nzb ? 256 * MiB : 16 * MiB;
    // A real opening, so the answer is well formed up to the point where it is stopped.
    const QByteArray start = nzb ? "<?xml version=\"1.0\"?>\n<nzb>" : "<html><body><table>";
    // The part that is repeated to fill the answer: a comment line for the NZB, a full result row
    // for the search page.
    const QByteArray pattern = nzb ? QByteArray("<!-- more -->\n")
                                   : row("1", "s", "<td>", "p", "<a href=\"?g=a.b\">a.b</a>", "1d");
    // For the announced shape the length is bound + 1 - start.size(), so start plus filler comes
    // to exactly one byte past the bound; -1 asks for an answer without a set length.
    Response answer = Response::generated(start, shape == QLatin1String("announced") ? bound + 1 - start.size() : -1,
                                          pattern, nzb ? "application/x-nzb" : "text/html");
    // With neither flag set, the answer announces its length in Content-Length.
    answer.chunked = shape == QLatin1String("chunked");
    answer.noContentLength = shape == QLatin1String("close");
    // Made for both cases but only used as the NZB folder.
    QTemporaryDir folder;
    if (nzb) {
        // For the NZB case the search must succeed first: page3.html has the one row, 3001, that
        // the fetch asks for.
        server->addRoute("GET", "/", Response::ok(searchPage(QStringLiteral("page3.html"))));
        server->addRoute("POST", "/fcgi/nzb.fcgi", answer);
    } else {
        server->addRoute("GET", "/", answer);
    }

    BinSearch client;
    // The memory check only measures this exchange from here on, with no peak left over from the
    // earlier tests.
    QVERIFY(ProcessMemory::resetPeak());
    const qint64 before = ProcessMemory::residentBytes();
    // The search is expected to fail only in the search case, so the flag starts as the opposite
    // of that.
    bool error = !nzb;
    QVERIFY(runSearch(client, SearchArgs(), error));
    if (nzb) {
        QVERIFY(!error);
        // Made right before downloadNzb, which reports through this signal.
        QSignalSpy downloaded(&client, &BinSearch::signalNzbDownloaded);
        client.downloadNzb(QStringLiteral("3001=on"), folder.path(), QStringLiteral("big.nzb"));
        // A longer wait than for the search, since up to 256 MiB are sent before the fetch is
        // stopped.
        QVERIFY(downloaded.wait(60000));
        // The error flag of the fetch; the second argument, the written path, must stay empty on
        // failure.
        error = downloaded.first().at(0).toBool();
        QCOMPARE(downloaded.first().at(1).toString(), QString());
        // Nothing is left of the file it was written to.
        QTRY_COMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
    // In both cases the exchange ends as a failure carrying the size error.
    QVERIFY(error);
    QCOMPARE(client.lastError(), tooLargeError(bound));
    // A stopped search keeps no result; after a stopped fetch, the results of the search before it
    // may remain.
    QVERIFY(client.getResults().isEmpty() || nzb);
    // The client is free again once the transfer is stopped.
    QVERIFY(!client.isBusy());
    // The peak of the whole exchange less the memory held before it must stay under 64 MiB, a
    // quarter of the larger bound.
    const qint64 growth = ProcessMemory::peakBytes() - before;
    // Shows the measured growth when it is too large.
    QVERIFY2(growth < 64 * MiB, qPrintable(QStringLiteral("peak grew by %1 MiB").arg(growth / MiB)));
}

void tst_BinSearch::nextPageFlag_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("ageIndex");
    QTest::addColumn<int>("resultsIndex");
    QTest::addColumn<bool>("otherGroups");
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<uint>("page");
    QTest::addColumn<bool>("more");

    // The href tail of a next-page link: 50 a page, age 14, other groups and min=100, closed by
    // ">&gt;", the arrow.
    const QString link14 = QStringLiteral("&amp;max=50&amp;adv_age=14&amp;server=2&amp;min=100\">&gt;");
    // Age index 2 gives 14 and results index 1 gives 50; on page 2 the next page starts at 2 * 50
    // = 100, so this link matches and the flag is set.
    QTest::newRow("matching link") << link14 << 2 << 1 << true << false << 2U << true;
    // On page 1 the next page would start at 50, so "min=100" does not match.
    QTest::newRow("link of another page") << link14 << 2 << 1 << true << false << 1U << false;
    // Age index 3 does not give 14, so the link's adv_age no longer matches.
    QTest::newRow("link of another age") << link14 << 3 << 1 << true << false << 2U << false;
    // The same link without "&gt;" after it does not count as a next page.
    QTest::newRow("link without its arrow")
        << QStringLiteral("&amp;max=50&amp;adv_age=14&amp;server=2&amp;min=100\">") << 2 << 1 << true << false << 2U
        << false;
    // With the empty adv_age and 25 a page, page 1's next link carries min=25.
    QTest::newRow("every age") << QStringLiteral("&amp;max=25&amp;adv_age=&amp;server=&amp;min=25\">&gt;") << 11 << 0
                               << false << false << 1U << true;
    // Collections only would make the request advanced, yet the flag is still found from the link
    // of the simple form.
    QTest::newRow("advanced search tests the same link")
        << QStringLiteral("&amp;max=25&amp;adv_age=&amp;server=&amp;min=25\">&gt;") << 11 << 0 << false << true << 1U
        << true;
}

void tst_BinSearch::nextPageFlag()
{
    QFETCH(QString, link);
    QFETCH(int, ageIndex);
    QFETCH(int, resultsIndex);
    QFETCH(bool, otherGroups);
    QFETCH(bool, advanced);
    QFETCH(uint, page);
    QFETCH(bool, more);

    // The link starts with "?q=x" although the default query is "holiday", so only what follows
    // "?q=" is matched against the search. The link comes after the page's own table.
    const QByteArray html = searchPage(QStringLiteral("page3.html")) + "<a href=\"?q=x" + link.toLatin1() + "</a>";
    server->addRoute("GET", "/", Response::ok(html));
    BinSearch client;
    SearchArgs args;
    args.ageIndex = ageIndex;
    args.resultsIndex = resultsIndex;
    args.otherGroups = otherGroups;
    // Collections only is the flag that makes the search advanced in this test.
    args.collectionsOnly = advanced;
    args.page = page;
    bool error = true;
    QVERIFY(runSearch(client, args, error));
    QVERIFY(!error);
    QCOMPARE(client.getResults().size(), 1);
    // The one row of page3.html is read in every case; only the flag changes.
    QCOMPARE(client.hasMoreResults(), more);
}

void tst_BinSearch::searchFailures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("errorStart");

    // An HTTP error status reads as a network reply error.
    QTest::newRow("service unavailable") << "503" << "Network reply error: ";
    QTest::newRow("not found") << "404" << "Network reply error: ";
    QTest::newRow("connection refused") << "refused" << "Network reply error: ";
    // The connection is closed after part of the body.
    QTest::newRow("closed in the body") << "closed" << "Network reply error: ";
    // A transfer that stops and stays silent ends with this error, not with a network reply error.
    QTest::newRow("stalled past the time-out") << "stalled" << "The server does not respond.";
}

void tst_BinSearch::searchFailures()
{
    QFETCH(QString, fault);
    QFETCH(QString, errorStart);

    // Each error page looks like a page without results: it must not read as one.
    Response response = Response::ok(searchPage(QStringLiteral("no-results.html")));
    // The status is taken from the row name itself, 503 or 404.
    if (fault == QLatin1String("503") || fault == QLatin1String("404"))
        response.status = fault.toInt();
    // Closes the connection after 20 bytes of the body.
    if (fault == QLatin1String("closed"))
        response.closeAfterBodyBytes = 20;
    if (fault == QLatin1String("stalled")) {
        // Sends 20 bytes, then nothing more, while the connection stays open.
        response.stallAfterBodyBytes = 20;
        // Lowered from the 30 that init sets, so the time-out comes quickly.
        AppConfiguration::getInstance()->socketTimeout = 1;
    }
    server->addRoute("GET", "/", response);
    // Nothing listens on the address any longer, so the connection is refused.
    if (fault == QLatin1String("refused")) {
        // Read before stopping, while the server still knows its address.
        const QByteArray address = server->url().toEncoded();
        server->stop();
        qputenv("TESSAQUILL_BINSEARCH_URL", address);
    }

    // Made after the variable is set, so it uses the address where nothing listens.
    BinSearch client;
    // Preset to false so that only a failure reported by the search passes.
    bool error = false;
    QVERIFY(runSearch(client, SearchArgs(), error));
    QVERIFY(error);
    // Only the start of the text is compared, since the rest differs from one failure to another;
    // the full text is shown if it does not match.
    QVERIFY2(client.lastError().startsWith(errorStart), qPrintable(client.lastError()));
    // An error page must not leave results behind, even one that looks like a page without
    // results.
    QVERIFY(client.getResults().isEmpty());
    QVERIFY(!client.isBusy());
}

// Neither the search nor its NZB fetch goes on past a certificate that fails: each ends with the
// reason, and the server never sees the request.
void tst_BinSearch::certificateFailuresEndSearchAndNzbFetch()
{
    // Makes a certificate signed by a test authority; value(0) takes the first one made, and an
    // empty one means that making it failed.
    TestCertificates certificates;
    const TestCertificates::Identity identity =
        certificates.makeWith({TestCertificates::Kind::SignedByAuthority}).value(0);
    QVERIFY2(!identity.isNull(), qPrintable(certificates.errorString()));
    // Kept for the whole test, since the second search relies on the authority's certificate being
    // accepted.
    const TestCertificates::TrustedAuthority trust(certificates.authority());
    // A server of its own for this test, separate from the one made by init.
    HttpTestServer site;
    // The server starts here with the certificate that the first search meets as self-signed.
    QVERIFY2(site.start(0, true), qPrintable(site.errorString()));
    site.addRoute("GET", "/", Response::ok(searchPage(QStringLiteral("page3.html"))));
    // The fetch route answers with result.nzb, so a fetch that got through would write a file.
    site.addRoute("POST", "/fcgi/nzb.fcgi", Response::ok(searchPage(QStringLiteral("result.nzb"))));
    // The address of this site replaces the one set by init.
    qputenv("TESSAQUILL_BINSEARCH_URL", site.url().toEncoded());
    // The exact reason the client gives for the certificate met here.
    const QString selfSigned = QStringLiteral("The certificate of 127.0.0.1 is self-signed.");

    BinSearch client;
    bool error = false;
    QVERIFY(runSearch(client, SearchArgs(), error));
    QVERIFY(error);
    // The search ends with the reason of the certificate.
    QCOMPARE(client.lastError(), selfSigned);
    QVERIFY(client.getResults().isEmpty());
    // No request reached the server: the search stopped at the certificate, before sending.
    QCOMPARE(site.requestCount(), 0);

    // The search reaches the server while it shows the authority's certificate; the fetch then
    // meets a self-signed one on a new connection.
    const quint16 port = site.port();
    // Served now with the certificate signed by the authority, on the same port.
    QVERIFY2(site.startTls(identity, port), qPrintable(site.errorString()));
    QVERIFY(runSearch(client, SearchArgs(), error));
    QVERIFY2(!error, qPrintable(client.lastError()));
    QVERIFY(!client.getResults().isEmpty());
    // Started again on the same port with the self-signed certificate before the fetch.
    QVERIFY2(site.start(port, true), qPrintable(site.errorString()));
    // Only requests from the fetch on are counted below.
    site.clearRequests();
    QTemporaryDir folder;
    QSignalSpy downloaded(&client, &BinSearch::signalNzbDownloaded);
    client.downloadNzb(QStringLiteral("3001=on"), folder.path(), QStringLiteral("q.nzb"));
    QVERIFY(downloaded.wait(20000));
    // The fetch fails, and the reason is again the self-signed certificate.
    QCOMPARE(downloaded.first().at(0).toBool(), true);
    QCOMPARE(client.lastError(), selfSigned);
    // No request got through, and no file was written.
    QCOMPARE(site.requestCount(), 0);
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("q.nzb"))));
}

void tst_BinSearch::redirectedSearchIsFollowed()
{
    // The search page answers with a redirect to another path.
    server->addRoute("GET", "/", Response::redirect(302, "/results/"));
    // The results are only at the target of the redirect.
    server->addRoute("GET", "/results/", Response::ok(searchPage(QStringLiteral("page3.html"))));
    BinSearch client;
    bool error = true;
    QVERIFY(runSearch(client, SearchArgs(), error));
    QVERIFY(!error);
    QCOMPARE(client.getResults().size(), 1);
    // The one row of page3.html came from the redirected page.
    QCOMPARE(client.getResults().first()->id, QStringLiteral("3001"));
}

// The configured system proxy (http_proxy) with its log-in: the service's own host name is
// served by the test server acting as the proxy, without a name look-up.
void tst_BinSearch::searchAndFetchThroughTheProxy()
{
    // The server acts as the proxy and asks for this user and password.
    server->setProxyCredentials("user", "secret");
    // Routes are matched on the absolute target, the form a proxy receives.
    server->addRoute("GET", "http://binsearch.invalid/", Response::ok(searchPage(QStringLiteral("page3.html"))));
    server->addRoute("POST", "http://binsearch.invalid/fcgi/nzb.fcgi", Response::ok(searchPage(QStringLiteral("result.nzb"))));
    // A name in the reserved .invalid domain, which the client never looks up itself: it only
    // sends to the proxy.
    qputenv("TESSAQUILL_BINSEARCH_URL", "http://binsearch.invalid/");
    // The system proxy comes from the standard http_proxy variable, with the port of the test
    // server.
    qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(server->port()));
    AppConfiguration *config = AppConfiguration::getInstance();
    // The configured proxy supplies the log-in that http_proxy carries none of.
    config->proxyEnabled = true;
    config->proxyName = QStringLiteral("127.0.0.1");
    config->proxyLogin = QStringLiteral("user");
    config->proxyPassword = QStringLiteral("secret");

    QTemporaryDir folder;
    bool error = true;
    bool fetched = false;
    {
        BinSearch client;
        // The fetch only runs after a search that succeeded; otherwise fetched stays false.
        if (runSearch(client, SearchArgs(), error) && !error) {
            QSignalSpy downloaded(&client, &BinSearch::signalNzbDownloaded);
            client.downloadNzb(QStringLiteral("3001=on"), folder.path(), QStringLiteral("p.nzb"));
            // Counts as fetched only if the signal came and its error flag is false.
            fetched = downloaded.wait(20000) && !downloaded.first().at(0).toBool();
        }
    }
    // The settings are undone before any check, since a failing check returns at once and would
    // leave the proxy for the tests after it.
    qunsetenv("http_proxy");
    config->proxyEnabled = false;
    // The application proxy is reset as well, in case the client set it from the configuration.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    QVERIFY(!error);
    QVERIFY(fetched);

    const QList<HttpTestServer::Request> requests = server->requests();
    // The first request goes out without credentials, in absolute form as sent to a proxy.
    QCOMPARE(requests.first().line, QByteArray("GET http://binsearch.invalid/?q=holiday&max=25&adv_age=&server= HTTP/1.1"));
    // No log-in is sent until the proxy asks for one.
    QVERIFY(requests.first().header("Proxy-Authorization").isEmpty());
    // The last request is the fetch, sent to the fetch path with the search's query string.
    QCOMPARE(requests.last().line, QByteArray("POST http://binsearch.invalid/fcgi/nzb.fcgi?q=holiday&max=25&adv_age=&server= HTTP/1.1"));
    // After the proxy's challenge the log-in goes as Basic, user and password base64-encoded.
    QCOMPARE(requests.last().header("Proxy-Authorization"), "Basic " + QByteArray("user:secret").toBase64());
    QFile file(folder.filePath(QStringLiteral("p.nzb")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), searchPage(QStringLiteral("result.nzb")));
}

void tst_BinSearch::newSearchDropsThePreviousResults()
{
    // page1.html gives 4 results and a next page, so there is something to drop.
    server->addRoute("GET", "/", Response::ok(searchPage(QStringLiteral("page1.html"))));
    BinSearch client;
    bool error = true;
    QVERIFY(runSearch(client, SearchArgs(), error));
    QCOMPARE(client.getResults().size(), 4);
    QVERIFY(client.hasMoreResults());

    Response slow = Response::ok(searchPage(QStringLiteral("page3.html")));
    // The answer waits 200 ms, so the checks below run while the new search is still under way.
    slow.delayMs = 200;
    // The route for the same method and path now gives the slower page3.html.
    server->addRoute("GET", "/", slow);
    QSignalSpy finished(&client, &BinSearch::signalSearchFinished);
    // A new search on the same client; the old results must go at once, before any answer.
    client.search(QStringLiteral("again"), 11, 0, false, false, false, 0, 0, 1);
    // Results and the next-page flag are dropped as soon as search() is called, not when the new
    // answer comes.
    QVERIFY(client.getResults().isEmpty());
    QVERIFY(!client.hasMoreResults());
    QVERIFY(client.isBusy());
    QVERIFY(finished.wait(20000));
    // Only the one row of page3.html remains.
    QCOMPARE(client.getResults().size(), 1);
}

void tst_BinSearch::entities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");

    // The decoding depends on the order of the entity table: "&amp;" turns into "&" and the "&lt;"
    // it forms is then decoded too, giving "<".
    QTest::newRow("escaped ampersand before a later entity") << "&amp;lt;" << "<";
    // Here the "&quot;" formed by decoding "&amp;" is left as it is.
    QTest::newRow("escaped ampersand before a quote") << "&amp;quot;" << "&quot;";
    // One level only: "&amp;amp;" becomes "&amp;", not "&".
    QTest::newRow("escaped ampersand before amp") << "&amp;amp;" << "&amp;";
    // Names are matched with their exact case and only those in the table are decoded; numeric
    // forms other than &#376; stay as written.
    QTest::newRow("unlisted spellings stay") << "&LT; &#39; &hellip; &AMP;" << "&LT; &#39; &hellip; &AMP;";
    // &#376; is decoded although other numeric forms are not; &Yuml; and &#376; give the same
    // letter.
    QTest::newRow("numeric Y diaeresis") << "&#376;&Yuml;&yuml;" << "\u0178\u0178\u00ff";
    QTest::newRow("letters follow the initial") << "&Agrave;&agrave;&Ccedil;&ccedil;&Ntilde;&otilde;"
                                                << "\u00c0\u00e0\u00c7\u00e7\u00d1\u00f5";
    QTest::newRow("ligatures") << "&Oelig;&oelig;&Aelig;&aelig;" << "\u0152\u0153\u00c6\u00e6";
    // Several signs are decoded from the capitalised spelling as well as the lower case one.
    QTest::newRow("signs in both spellings") << "&Copy;&copy;&Euro;&trade;&Frac12;&iquest;&Macr;"
                                             << "\u00a9\u00a9\u20ac\u2122\u00bd\u00bf\u00af";
    // &quot; and &apos; work in both spellings too.
    QTest::newRow("quotes and apostrophe") << "&Quot;a&quot; &apos;b&Apos;" << "\"a\" 'b'";
    // &nbsp; and &ensp; give a plain space, and the soft hyphen disappears in both spellings.
    QTest::newRow("spaces and soft hyphen") << "a&nbsp;b&Ensp;c&shy;d&Shy;e" << "a b cde";
    // Only &eth; is in the table; &Eth; stays as written.
    QTest::newRow("only eth in lower case") << "&eth;&Eth;" << "\u00f0&Eth;";
    // Every entity from U+00B0 to U+00BF in one row.
    QTest::newRow("run of B0 to BF") << "&deg;&plusmn;&sup2;&sup3;&acute;&micro;&para;&middot;&cedil;&sup1;&ordm;"
                                        "&raquo;&frac14;&frac12;&frac34;&iquest;"
                                     << "\u00b0\u00b1\u00b2\u00b3\u00b4\u00b5\u00b6\u00b7\u00b8\u00b9\u00ba\u00bb"
                                        "\u00bc\u00bd\u00be\u00bf";
    // From U+00A1 to U+00AE; the soft hyphen, U+00AD, is missing from the expected text because it
    // decodes to nothing.
    QTest::newRow("run of A1 to AE") << "&iexcl;&cent;&pound;&curren;&yen;&brvbar;&sect;&uml;&copy;&ordf;&laquo;"
                                        "&not;&reg;"
                                     << "\u00a1\u00a2\u00a3\u00a4\u00a5\u00a6\u00a7\u00a8\u00a9\u00aa\u00ab\u00ac"
                                        "\u00ae";
    QTest::newRow("vowels with marks") << "&Egrave;&eacute;&Ugrave;&uuml;&Ucirc;&ecirc;&Euml;&igrave;&Iacute;"
                                          "&icirc;&Iuml;&Ograve;&oacute;&Ocirc;&Atilde;&auml;&Aring;&acirc;&Aacute;"
                                       << "\u00c8\u00e9\u00d9\u00fc\u00db\u00ea\u00cb\u00ec\u00cd\u00ee\u00cf"
                                          "\u00d2\u00f3\u00d4\u00c3\u00e4\u00c5\u00e2\u00c1";
    // A lone "&" with no name after it stays.
    QTest::newRow("nothing to decode") << "plain text; & alone" << "plain text; & alone";
}

void tst_BinSearch::entities()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(BinSearch::decodeHtmlEntities(text), decoded);
    // The table behind the decoding holds 134 entries.
    QCOMPARE(BinSearch::htmlEntityCount(), 134);
}

void tst_BinSearch::nzbFetchRequest()
{
    // page1.html is the search page; the fetch only needs the search to have been run.
    server->addRoute("GET", "/", Response::ok(searchPage(QStringLiteral("page1.html"))));
    // The fetch answers with result.nzb, typed as an NZB.
    server->addRoute("POST", "/fcgi/nzb.fcgi", Response::ok(searchPage(QStringLiteral("result.nzb")), "application/x-nzb"));
    QTemporaryDir folder;
    BinSearch client;
    SearchArgs args;
    args.query = QStringLiteral("holiday film");
    args.page = 2;
    bool error = true;
    QVERIFY(runSearch(client, args, error));

    QSignalSpy downloaded(&client, &BinSearch::signalNzbDownloaded);
    // buildPostData makes "1001=on&1003=on" for the two ids of page1.html.
    client.downloadNzb(BinSearch::buildPostData({QStringLiteral("1001"), QStringLiteral("1003")}),
                       folder.filePath(QStringLiteral("NZB")), QStringLiteral("holiday film.nzb"));
    // The fetch runs asynchronously: right after the call the client is busy.
    QVERIFY(client.isBusy());
    QVERIFY(downloaded.wait(20000));
    QCOMPARE(downloaded.size(), 1);
    QCOMPARE(downloaded.first().at(0).toBool(), false);
    // The folder "NZB" did not exist: it is created, and the given file name is used as it is,
    // blank included.
    const QString path = folder.filePath(QStringLiteral("NZB/holiday film.nzb"));
    QCOMPARE(downloaded.first().at(1).toString(), path);

    const HttpTestServer::Request post = server->requests().last();
    // The POST carries the search's query string, here for page 2 of "holiday film": min=25.
    QCOMPARE(post.line, QByteArray("POST /fcgi/nzb.fcgi?q=holiday+film&max=25&adv_age=&server=&min=25 HTTP/1.1"));
    // The ids with "&action=nzb" appended.
    QCOMPARE(post.body, QByteArray("1001=on&1003=on&action=nzb"));
    QCOMPARE(post.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // "1001=on&1003=on" is 15 bytes and "&action=nzb" 11 more: 26.
    QCOMPARE(post.header("Content-Length"), QByteArray("26"));
    // The accepted character sets go out with every fetch.
    QCOMPARE(post.header("Accept-Charset"), QByteArray("ISO-8859-1,utf-8;q=0.7,*;q=0.7"));

    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), searchPage(QStringLiteral("result.nzb")));
}

void tst_BinSearch::nzbFetchWritesTheFile_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("writtenName");
    QTest::addColumn<QByteArray>("written");

    // The fixture NZB used in most rows.
    const QByteArray nzb = searchPage(QStringLiteral("result.nzb"));
    QTest::newRow("given name") << "q" << "chosen.nzb" << nzb << "chosen.nzb" << nzb;
    // An empty file name falls back to the trimmed query plus ".nzb".
    QTest::newRow("no name: the trimmed query") << "  holiday film  " << "" << nzb << "holiday film.nzb" << nzb;
    // The query's "/" and ":" are dropped and the dots kept, so "../../etc/x:y" gives
    // "....etcxy.nzb", inside the folder.
    QTest::newRow("no name: a query with path characters") << "../../etc/x:y" << "" << nzb << "....etcxy.nzb" << nzb;
    // The body is saved only up to its first NUL; the tail after it is lost.
    QTest::newRow("saved up to a NUL") << "q" << "cut.nzb" << nzb + '\0' + "tail" << "cut.nzb" << nzb;
    // Byte 0xe9 is written as it came, with no change of encoding.
    QTest::newRow("Latin-1 bytes kept as they came") << "q" << "latin.nzb" << QByteArray("<nzb>caf\xe9</nzb>")
                                                     << "latin.nzb" << QByteArray("<nzb>caf\xe9</nzb>");
    // 300 letters are cut to 244, so that with ".nzb" the name is 248 bytes.
    QTest::newRow("query longer than a file name") << QString(300, QLatin1Char('w')) << "" << nzb
                                                   << QString(244, QLatin1Char('w')) + QStringLiteral(".nzb") << nzb;
    // Each é takes two bytes in UTF-8: 122 of them make 244 bytes, plus ".nzb" makes 248.
    QTest::newRow("long name of two-byte letters") << QString(200, QChar(0xe9)) << "" << nzb
                                                   << QString(122, QChar(0xe9)) + QStringLiteral(".nzb") << nzb;
}

void tst_BinSearch::nzbFetchWritesTheFile()
{
    QFETCH(QString, query);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, body);
    QFETCH(QString, writtenName);
    QFETCH(QByteArray, written);

    server->addRoute("GET", "/", Response::ok(searchPage(QStringLiteral("page3.html"))));
    server->addRoute("POST", "/fcgi/nzb.fcgi", Response::ok(body));
    QTemporaryDir folder;
    // A file of the same name is replaced.
    QFile old(folder.filePath(writtenName));
    // The old file has a longer content than some of the new ones, so a rewrite that does not
    // truncate would leave bytes behind.
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old content that is longer than some of the new ones, so truncation shows");
    old.close();

    BinSearch client;
    SearchArgs args;
    args.query = query;
    bool error = true;
    QVERIFY(runSearch(client, args, error));
    QSignalSpy downloaded(&client, &BinSearch::signalNzbDownloaded);
    // The fetch goes into the folder itself, with the row's file name, which may be empty.
    client.downloadNzb(QStringLiteral("3001=on"), folder.path(), fileName);
    QVERIFY(downloaded.wait(20000));
    QVERIFY2(!downloaded.first().at(0).toBool(), qPrintable(client.lastError()));
    // The signal's second argument is the full path of the written file.
    QCOMPARE(downloaded.first().at(1).toString(), folder.filePath(writtenName));
    QFile file(folder.filePath(writtenName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), written);
    // Only the written file is left: no other file remains in the folder, hidden ones included.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{writtenName});
}

void tst_BinSearch::nzbFetchFailures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<bool>("sent");

    // Checked before anything is sent, so no request is made.
    QTest::newRow("blank folder") << "blank" << "Wrong path    : cannot download NZB file" << false;
    // The folder cannot be made under a regular file; again nothing is sent.
    QTest::newRow("folder under a regular file") << "under file" << "Cannot create folder " << false;
    // The error text carries the QNetworkReply error code, formatted as a number.
    QTest::newRow("service unavailable") << "503"
                                         << QStringLiteral("Network reply error: %1")
                                                .arg(int(QNetworkReply::ServiceUnavailableError))
                                         << true;
    // A body that starts with NUL counts as no NZB at all.
    QTest::newRow("body starting with NUL") << "nul" << "Request suceeded but no NZB returned" << true;
    QTest::newRow("empty body") << "empty" << "Request suceeded but no NZB returned" << true;
    QTest::newRow("closed in the body") << "closed" << "Network reply error: " << true;
    // The request is sent and answered; only the writing fails.
    QTest::newRow("file cannot be written") << "unwritable" << "Cannot write NZB file " << true;
}

void tst_BinSearch::nzbFetchFailures()
{
    QFETCH(QString, fault);
    QFETCH(QString, errorText);
    QFETCH(bool, sent);

    // The folder "NZB" under it does not exist yet, so the fetch has to create it.
    QTemporaryDir temporary;
    // The default folder; some rows replace it below.
    QString folder = temporary.filePath(QStringLiteral("NZB"));
    Response response = Response::ok(searchPage(QStringLiteral("result.nzb")));
    // A folder of blanks only.
    if (fault == QLatin1String("blank"))
        folder = QStringLiteral("   ");
    // A regular file called "plain" makes "plain/NZB" impossible to create.
    if (fault == QLatin1String("under file")) {
        QFile file(temporary.filePath(QStringLiteral("plain")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        folder = temporary.filePath(QStringLiteral("plain/NZB"));
    }
    // The body is still result.nzb, but the status makes it an error.
    if (fault == QLatin1String("503"))
        response.status = 503;
    // The NUL is put before the body, which is otherwise unchanged.
    if (fault == QLatin1String("nul"))
        response.body.prepend('\0');
    if (fault == QLatin1String("empty"))
        response.body.clear();
    // The connection is closed after 10 body bytes.
    if (fault == QLatin1String("closed"))
        response.closeAfterBodyBytes = 10;
    // A folder where the file should be: the name cannot be written.
    if (fault == QLatin1String("unwritable"))
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/q.nzb")));
    // page3.html gives row 3001, the row the fetch asks for.
    server->addRoute("GET", "/", Response::ok(searchPage(QStringLiteral("page3.html"))));
    server->addRoute("POST", "/fcgi/nzb.fcgi", response);

    BinSearch client;
    SearchArgs args;
    args.query = QStringLiteral("q");
    bool error = true;
    QVERIFY(runSearch(client, args, error));
    // Only the fetch's request is counted below, not the search's.
    server->clearRequests();
    QSignalSpy downloaded(&client, &BinSearch::signalNzbDownloaded);
    // With no file name given, the name comes from the query "q": "q.nzb".
    client.downloadNzb(QStringLiteral("3001=on"), folder, QString());
    // A failure found before sending may already have been signalled inside downloadNzb; the wait
    // is only needed when it has not.
    if (downloaded.isEmpty())
        QVERIFY(downloaded.wait(20000));
    // Lets a second signal show up if one is still pending.
    QTest::qWait(0);
    QCOMPARE(downloaded.size(), 1);
    QCOMPARE(downloaded.first().at(0).toBool(), true);
    QCOMPARE(downloaded.first().at(1).toString(), QString());
    QVERIFY2(client.lastError().startsWith(errorText), qPrintable(client.lastError()));
    // Whether the fetch reached the server depends on the fault: not for the folder faults, once
    // for the others.
    QCOMPARE(server->requestCount(), sent ? 1 : 0);
    // The unwritable row made a folder with that name, so the check would fail there.
    if (fault != QLatin1String("unwritable"))
        QVERIFY(!QFile::exists(folder + QStringLiteral("/q.nzb")));
    QVERIFY(!client.isBusy());
}

void tst_BinSearch::safeNzbFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    // A name with nothing to drop stays as it is.
    QTest::newRow("plain") << "abc.nzb" << "abc.nzb";
    QTest::newRow("forbidden characters") << "a\\b/c:d*e?f\"g<h>i|j.nzb" << "abcdefghij.nzb";
    // Only the suffix survives when every other character is dropped.
    QTest::newRow("only forbidden characters") << "\\/:*?\"<>|.nzb" << ".nzb";
    // The bound is 248 bytes: 244 letters plus ".nzb" stay.
    QTest::newRow("248 bytes stay") << QString(244, QLatin1Char('a')) + ".nzb" << QString(244, QLatin1Char('a')) + ".nzb";
    // One byte past the bound: the last letter before the suffix goes, and ".nzb" is kept.
    QTest::newRow("249 bytes lose one") << QString(245, QLatin1Char('a')) + ".nzb" << QString(244, QLatin1Char('a')) + ".nzb";
    // Without ".nzb" the name is simply cut to 248 bytes.
    QTest::newRow("no suffix") << QString(300, QLatin1Char('a')) << QString(248, QLatin1Char('a'));
    // 121 é are 242 bytes, the emoji 4 more and the suffix 4: 250 bytes. Cutting inside the emoji
    // would break it, so it is dropped whole, leaving 246 bytes.
    QTest::newRow("a character outside the basic plane is not split")
        << QString(121, QChar(0xe9)) + QString::fromUtf8("\xf0\x9f\x98\x80") + ".nzb"
        << QString(121, QChar(0xe9)) + ".nzb";
    // 123 é and the suffix make 250 bytes; one two-byte letter goes whole, giving 248.
    QTest::newRow("nor a two-byte letter") << QString(123, QChar(0xe9)) + ".nzb" << QString(122, QChar(0xe9)) + ".nzb";
}

void tst_BinSearch::safeNzbFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    // Static, so it is checked without a client.
    QCOMPARE(BinSearch::safeNzbFileName(name), safe);
}

// The test runs inside a QApplication, so BinSearch has an event loop and the waits above can
// deliver signals.
QTEST_MAIN(tst_BinSearch)
#include "tst_BinSearch.moc"
