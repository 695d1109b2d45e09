/*
 * These tests cover ExtractedNames in three ways: recognising the bundled unrar's output by its
 * opening banner, reading from that output which files an extraction kept under a free name beside
 * another, and finding entries that appeared under a free name beside what a folder held before.
 * init gives each test a fresh temporary directory holding a "destination" folder, and cleanup
 * deletes it. Each case writes its files first, then compares the returned absolute paths, in
 * order, with the expected list.
 */
#include "postprocess/ExtractedNames.h"

#include "platform/writeaside/WriteAside.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace TestFiles;

namespace {

// Each output line joins the name that was kept to the name the file was extracted as with this
// text.
const QString kKept = QStringLiteral(" exists: kept, the file is extracted as ");
// The banner's words appearing elsewhere in the output, as in the row "the banner's words later",
// do not count as bundled output.
const QString kBanner = QStringLiteral("\nUNRAR for Tessaquill+: RAR 4 and RAR 5 extraction with libarchive\n\n");

} // namespace

// The files an extraction put under a free name beside a different file of their name: as the
// bundled unrar's output names them (checked against the folder: a name in an archive may be
// anything), or as they appeared in the folder during another extractor's run.
class tst_ExtractedNames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void bundledOutput_data();
    void bundledOutput();
    void namedInOutput_data();
    void namedInOutput();
    void appearedBeside();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

void tst_ExtractedNames::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->filePath(QStringLiteral("destination"));
    QVERIFY(QDir().mkpath(m_folder));
}

void tst_ExtractedNames::cleanup()
{
    m_dir.reset();
}

void tst_ExtractedNames::bundledOutput_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("bundled");
    QTest::newRow("the bundled unrar's") << kBanner + QStringLiteral("Extracting from /d/a.rar\n") << true;
    QTest::newRow("another extractor's") << QStringLiteral("\nUNRAR 7.00 freeware\n\nExtracting from /d/a.rar\n") << false;
    QTest::newRow("the banner's words later") << QStringLiteral("Extracting  UNRAR for Tessaquill+: x\n") << false;
    QTest::newRow("nothing") << QString() << false;
}

void tst_ExtractedNames::bundledOutput()
{
    QFETCH(QString, output);
    QFETCH(bool, bundled);
    QCOMPARE(ExtractedNames::isBundledOutput(output), bundled);
}

void tst_ExtractedNames::namedInOutput_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a file") << QStringList{"a.bin", "a (1).bin"} << "a.bin" + kKept + "a (1).bin"
                            << QStringList{"a (1).bin"};
    QTest::newRow("in a folder") << QStringList{"sub/a.bin", "sub/a (2).bin"} << "sub/a.bin" + kKept + "sub/a (2).bin"
                                 << QStringList{"sub/a (2).bin"};
    QTest::newRow("named twice") << QStringList{"a.bin", "a (1).bin"}
                                 << "a.bin" + kKept + "a (1).bin\na.bin" + kKept + "a (1).bin" << QStringList{"a (1).bin"};
    // This name holds kKept itself, so the line below holds kKept three times. Only the split at
    // the middle one pairs "x…y.bin" with "x…y (1).bin", which is a free name of it and a file
    // that exists, so that name alone is expected.
    const QString tricky = "x" + kKept + "y.bin";
    QTest::newRow("a name holding the line's words") << QStringList{tricky, "x" + kKept + "y (1).bin"}
                                                     << tricky + kKept + "x" + kKept + "y (1).bin"
                                                     << QStringList{"x" + kKept + "y (1).bin"};
    // b (1).bin is not a free name of a.bin, so even though both files exist, nothing is returned.
    QTest::newRow("no free name of the name") << QStringList{"a.bin", "b (1).bin"} << "a.bin" + kKept + "b (1).bin"
                                              << QStringList();
    QTest::newRow("outside the folder") << QStringList{"../a.bin", "../a (1).bin"} << "../a.bin" + kKept + "../a (1).bin"
                                        << QStringList();
    // The output names a (1).bin, but no such file was written, so nothing is returned.
    QTest::newRow("not there") << QStringList{"a.bin"} << "a.bin" + kKept + "a (1).bin" << QStringList();
    // Here a (1).bin exists, but as a folder rather than a file, so it is left out.
    QTest::newRow("a folder") << QStringList{"a.bin", "a (1).bin/x"} << "a.bin" + kKept + "a (1).bin" << QStringList();
}

void tst_ExtractedNames::namedInOutput()
{
    QFETCH(QStringList, files);
    QFETCH(QString, lines);
    QFETCH(QStringList, expected);
    for (const QString& file : files)
        QVERIFY(writeFile(m_folder + QLatin1Char('/') + file, file.toUtf8()));
    QStringList paths;
    for (const QString& name : expected)
        paths << m_folder + QLatin1Char('/') + name;
    // Each name in expected becomes the destination folder's path plus '/' plus the name, in the
    // same order.
    QCOMPARE(ExtractedNames::namedInOutput(m_folder, kBanner + lines + QLatin1Char('\n')), paths);
}

// What appeared under a free name of an entry the folder held: not what appeared under other
// names, nor a free name whose entry came with it, nor what is in the program's hidden folders.
void tst_ExtractedNames::appearedBeside()
{
    for (const QString& file : {QStringLiteral("a.bin"), QStringLiteral("sub/b.bin"), QStringLiteral("c (1).bin")})
        QVERIFY(writeFile(m_folder + QLatin1Char('/') + file, "the user's"));
    // The aside folder is made before the snapshot is taken. The expected set below lists only the
    // user's four entries, so the aside folder is not counted.
    const QString aside = WriteAside::make(m_folder, m_folder);
    QVERIFY(!aside.isEmpty());
    const QSet<QString> before = ExtractedNames::entriesBelow(m_folder);
    QCOMPARE(before, (QSet<QString>{"a.bin", "sub", "sub/b.bin", "c (1).bin"}));

    // Only two names are expected. a (1).bin and sub/b(2).bin sit beside entries that were already
    // there. c (2).bin is left out because c.bin never existed. new/d (1).bin is left out because
    // its d.bin arrived with it. e.bin is not a free name of anything.
    for (const QString& file : {QStringLiteral("a (1).bin"), QStringLiteral("sub/b(2).bin"), QStringLiteral("c (2).bin"),
                                QStringLiteral("new/d.bin"), QStringLiteral("new/d (1).bin"), QStringLiteral("e.bin")})
        QVERIFY(writeFile(m_folder + QLatin1Char('/') + file, "extracted"));
    // A free name of a.bin written inside the aside folder is still not reported.
    QVERIFY(writeFile(aside + QStringLiteral("/a (2).bin"), "written aside"));
    QCOMPARE(ExtractedNames::appearedBeside(m_folder, before),
             (QStringList{m_folder + "/a (1).bin", m_folder + "/sub/b(2).bin"}));
}

QTEST_GUILESS_MAIN(tst_ExtractedNames)
#include "tst_ExtractedNames.moc"
