#include "NzbTestHelpers.h"

#include "model/NzbRecordSnapshot.h"
#include "QsLog/Logger.h"

#include <QDataStream>
#include <QMutexLocker>
#include <QTemporaryFile>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

QByteArray write(const NzbFiles &nzb)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(12);
    out << nzb;
    return bytes;
}

QByteArray write(const NzbRecordSnapshot &snapshot)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(12);
    snapshot.write(out);
    return bytes;
}

std::unique_ptr<NzbFiles> read(const QByteArray &bytes)
{
    auto nzb = std::make_unique<NzbFiles>();
    QDataStream in(bytes);
    in.setVersion(12);
    in >> *nzb;
    return nzb;
}

} // namespace

class tst_NzbRecords : public QObject
{
    Q_OBJECT

private slots:
    void segmentRecordBytes();
    void roundTripKeepsEveryStreamedField();
    void segmentsOfAnyNumberComeBack();
    void excludedFilesAreNotWritten();
    void recordCutAfterFiles_data();
    void recordCutAfterFiles();
    void filesWrittenComeBack_data();
    void filesWrittenComeBack();
    void recordCutInsideMandatoryFields();
    void inputsConsumedComeBackWithTheCleanUp_data();
    void inputsConsumedComeBackWithTheCleanUp();
    void endComesBackAsFarAsItCame_data();
    void endComesBackAsFarAsItCame();
    void nullAndEmptyStringsKeepTheirKind();
    void snapshotIsTheRecordOfItsMoment();
};

void tst_NzbRecords::segmentRecordBytes()
{
    NzbSegment segment;
    segment.setBytes(QStringLiteral("100"));
    segment.setNumber(QStringLiteral("1"));
    segment.setMessageId(QStringLiteral("m1"));
    segment.setDownloaded();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(12);
    out << segment;
    QCOMPARE(bytes.toHex(' '), QByteArray("00 00 00 06 00 31 00 30 00 30 00 00 00 02 00 31 00 00 00 04 00 6d 00 31 "
                                          "00 00 00 00 00 00 00 00 01 00 00 00"));
}

void tst_NzbRecords::roundTripKeepsEveryStreamedField()
{
    NzbFiles nzb;
    nzb.bFinished = true;
    nzb.strDestination = QStringLiteral("/dest/Sub");
    nzb.strBaseDestination = QStringLiteral("/dest");
    nzb.strDownloadFolder = QStringLiteral("/dl/x");
    nzb.strName = QString::fromUtf8("Имя");
    nzb.bAllFilesDecoded = true;
    nzb.bPostProcessingSucceeded = false;
    nzb.iQueueId = 7;
    nzb.bKeepPar2Files = true;
    nzb.bSkipExtraction = true;
    nzb.strArchivePassword = QStringLiteral("pw \"x\"");
    nzb.bPasswordCheckDone = true;
    nzb.bPasswordProtected = true;
    nzb.endRecord = NzbFiles::EndRecord::OutcomeKept;
    nzb.strPostProcessingProblem = QStringLiteral("1 file(s) damaged");
    nzb.bKeepFilesForRepair = true;
    nzb.strOutcome = QStringLiteral("x: 1 file(s) could not be moved");
    nzb.bOutcomeIsWarning = true;
    nzb.strHistoryFile = QStringLiteral("/home/h/Told.20260101000000000.tvz");
    nzb.strAdditionId = QStringLiteral("3f0c1b9e-51aa-4d8e-9a59-0c2e77a1d5b4");
    nzb.bFilesNotedInLedger = true;
    NzbFile *file = makeFile(QStringLiteral("a.rar"), 3, 100);
    nzb.addFile(file);
    nzb.setSegmentPaths(QStringLiteral("/cache"), 7);
    file->getSegments().at(0)->setDownloaded();
    file->getSegments().at(1)->setMissing();
    file->bPaused = true;
    file->setDecoded(true);
    file->setDamaged(true);

    const QByteArray bytes = write(nzb);
    std::unique_ptr<NzbFiles> back = read(bytes);
    QCOMPARE(write(*back), bytes);
    QCOMPARE(back->strName, nzb.strName);
    QCOMPARE(back->iQueueId, 7);
    QVERIFY(back->bPasswordProtected && back->bPasswordCheckDone && back->bKeepPar2Files && back->bSkipExtraction);
    QVERIFY(!back->bDeleted && !back->bCleaned && back->listPar2Volumes.isEmpty());
    QCOMPARE(back->endRecord, NzbFiles::EndRecord::OutcomeKept);
    QCOMPARE(back->strPostProcessingProblem, nzb.strPostProcessingProblem);
    QCOMPARE(back->strOutcome, nzb.strOutcome);
    QCOMPARE(back->strHistoryFile, nzb.strHistoryFile);
    QCOMPARE(back->strAdditionId, nzb.strAdditionId);
    QVERIFY(back->bKeepFilesForRepair && back->bOutcomeIsWarning);
    QVERIFY(back->bFilesNotedInLedger);
    QCOMPARE(back->uiTotalSize, quint64(0)); // totals wait for updateSizes()
    NzbFile *backFile = back->getFileAt(0);
    QCOMPARE(backFile->getNzbFiles(), back.get());
    QCOMPARE(backFile->uiSize, quint64(300));
    QCOMPARE(backFile->iProcessed, 2);
    QCOMPARE(backFile->uiDownloaded, quint64(200));
    QVERIFY(backFile->bPaused && backFile->bDecoded && backFile->isDamaged());
    QVERIFY(backFile->getSegments().at(1)->isMissing());
    QCOMPARE(backFile->getSegments().at(2)->getTempFilePath(), QStringLiteral("/cache/7-0/3.tmp"));
    back->updateSizes();
    QCOMPARE(back->uiTotalSize, quint64(300));
    QCOMPARE(back->uiDownloaded, quint64(200));
}

// Segments of one number, of numbers beyond 32 bits or below zero, and of no number at all come
// back from the record in the same order, each with its own temporary file.
void tst_NzbRecords::segmentsOfAnyNumberComeBack()
{
    NzbFiles nzb;
    NzbFile *file = makeFile(QStringLiteral("a.bin"), 0);
    file->addSegment(makeSegment(QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("a@x")));
    file->addSegment(makeSegment(QStringLiteral("abc"), QStringLiteral("10"), QStringLiteral("c@x")));
    file->addSegment(makeSegment(QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("b@x")));
    file->addSegment(makeSegment(QStringLiteral("4294967296"), QStringLiteral("10"), QStringLiteral("d@x")));
    file->addSegment(makeSegment(QStringLiteral("-1"), QStringLiteral("10"), QStringLiteral("e@x")));
    nzb.addFile(file);
    nzb.setSegmentPaths(QStringLiteral("/cache"), 3);
    file->getSegments().last()->setMissing();

    const QByteArray bytes = write(nzb);
    std::unique_ptr<NzbFiles> back = read(bytes);
    QCOMPARE(write(*back), bytes);
    QStringList segments;
    for (const NzbSegment *segment : back->getFileAt(0)->getSegments())
        segments << segment->getNumber() + QLatin1Char(' ') + segment->getMessageId() + QLatin1Char(' ')
                        + segment->getTempFilePath() + (segment->isMissing() ? " missing" : "")
                        + (segment->isDownloadable() ? "" : " undownloadable");
    QCOMPARE(segments, (QStringList{"-1 e@x /cache/3-0/-1.tmp", "5 a@x /cache/3-0/5.tmp", "5 b@x /cache/3-0/5_2.tmp",
                                    "4294967296 d@x /cache/3-0/4294967296.tmp",
                                    "abc c@x /cache/3-0/unplaced_1.tmp missing undownloadable"}));
    QCOMPARE(back->getFileAt(0)->uiSize, quint64(50));
}

void tst_NzbRecords::excludedFilesAreNotWritten()
{
    NzbFiles nzb;
    nzb.addFile(makeFile(QStringLiteral("a")));
    nzb.addFile(makeFile(QStringLiteral("b")));
    nzb.addFile(makeFile(QStringLiteral("c")));
    nzb.getFileAt(1)->bExcluded = true;
    // The damage mark goes with its file, whatever was left out before it.
    nzb.getFileAt(2)->setDamaged(true);
    std::unique_ptr<NzbFiles> back = read(write(nzb));
    QCOMPARE(back->getFileCount(), qint64(2));
    QCOMPARE(back->getFileAt(1)->getSubject(), QStringLiteral("c"));
    QVERIFY(!back->getFileAt(0)->isDamaged());
    QVERIFY(back->getFileAt(1)->isDamaged());
}

void tst_NzbRecords::recordCutAfterFiles_data()
{
    QTest::addColumn<int>("trailingGroupsKept");
    QTest::newRow("after the files") << 0;
    QTest::newRow("after the password and base destination") << 1;
    // Records written before the damage mark was kept end after the password flags.
    QTest::newRow("after the password flags") << 2;
    // Records written before the end of an NZB was kept end after the damaged files.
    QTest::newRow("after the damaged files") << 3;
    // Records written before the identity of an addition was kept end after the end of an NZB.
    QTest::newRow("after the end of an NZB") << 4;
    // Records written before the inputs consumed were kept end after that identity.
    QTest::newRow("after the identity of the addition") << 5;
    // Records written before the lines of an end being told were kept end after those inputs.
    QTest::newRow("after the inputs consumed") << 6;
    // Records written before the outputs renamed were kept end after those lines.
    QTest::newRow("after the lines of an end being told") << 7;
    // Records written before the order of an end's lines was kept end after the outputs renamed.
    QTest::newRow("after the outputs renamed") << 8;
    // Records written before the files written were kept end after the order of an end's lines.
    QTest::newRow("after the order of an end's lines") << 9;
    // Records of a version that kept no ledger end after the files written.
    QTest::newRow("after the files written") << 10;
}

void tst_NzbRecords::recordCutAfterFiles()
{
    QFETCH(int, trailingGroupsKept);
    NzbFiles nzb;
    nzb.addFile(makeFile(QStringLiteral("a")));
    nzb.bKeepPar2Files = true;
    nzb.strArchivePassword = QStringLiteral("pw");
    nzb.strBaseDestination = QStringLiteral("/d");
    nzb.bPasswordCheckDone = true;
    nzb.bPasswordProtected = true;
    nzb.getFileAt(0)->setDamaged(true);
    nzb.strHistoryFile = QStringLiteral("/h");
    nzb.bFilesNotedInLedger = true;
    QByteArray bytes = write(nzb);
    bytes.chop(1); // whether the ledger alone tells the files written
    if (trailingGroupsKept < 10)
        bytes.chop(1 + 4 + 4); // the files written: none, two empty lists
    if (trailingGroupsKept < 9)
        bytes.chop(8); // the order of the end's lines: none
    if (trailingGroupsKept < 8)
        bytes.chop(4); // the outputs renamed: an empty list
    if (trailingGroupsKept < 7)
        bytes.chop(4 + 4 + 8); // the end's lines: none, no log file, no place in it
    if (trailingGroupsKept < 6)
        bytes.chop(4); // the inputs consumed: an empty list
    if (trailingGroupsKept < 5)
        bytes.chop(4); // the identity of the addition: a null text
    if (trailingGroupsKept < 4)
        bytes.chop(4 + 4 + 1 + 4 + 1 + (4 + 4)); // the end: its stage, two null texts, two flags, the history file
    if (trailingGroupsKept < 3)
        bytes.chop(4 + 4); // the damaged files: their count and one position
    if (trailingGroupsKept < 2)
        bytes.chop(2); // the two password flags
    if (trailingGroupsKept == 0)
        bytes.chop(1 + 1 + (4 + 4) + (4 + 4)); // keep/skip flags, password, base destination
    std::unique_ptr<NzbFiles> back = read(bytes);
    QCOMPARE(back->getFileCount(), qint64(1));
    QCOMPARE(back->getFileAt(0)->isDamaged(), trailingGroupsKept >= 3);
    QCOMPARE(back->bPasswordCheckDone && back->bPasswordProtected, trailingGroupsKept >= 2);
    QCOMPARE(back->endRecord, NzbFiles::EndRecord::None);
    QCOMPARE(back->strHistoryFile, trailingGroupsKept >= 4 ? QStringLiteral("/h") : QString());
    QVERIFY(back->strAdditionId.isEmpty());
    // What the NZB decoded is not known: its files are taken by their names.
    QCOMPARE(back->bFilesWrittenUnknown, trailingGroupsKept < 10);
    // Such a version may have written files it knew by name alone.
    QVERIFY(!back->bFilesNotedInLedger);
    if (trailingGroupsKept == 0) {
        QVERIFY(!back->bKeepPar2Files);
        QVERIFY(back->strArchivePassword.isNull());
        QVERIFY(back->strBaseDestination.isNull());
    } else {
        QVERIFY(back->bKeepPar2Files);
        QCOMPARE(back->strArchivePassword, QStringLiteral("pw"));
    }
}

void tst_NzbRecords::filesWrittenComeBack_data()
{
    QTest::addColumn<QStringList>("written"); // "name there>name given"
    QTest::addColumn<bool>("unknown");
    QTest::newRow("nothing written yet") << QStringList{} << false;
    QTest::newRow("each under its own name") << QStringList{"a.bin>a.bin", "a.par2>a.par2"} << false;
    QTest::newRow("one beside a file of the user's")
        << QStringList{"a.bin>a.bin", "b.bin (2)>b.bin", "c (1).bin>c.bin"} << false;
    // An earlier version's files are among them: the record goes on saying so.
    QTest::newRow("some of an earlier version's") << QStringList{"b.bin>b.bin"} << true;
}

// Which files the NZB wrote into its download folder, and the names it gives them, survive a
// restart; so does the mark of an NZB whose earlier files are not known.
void tst_NzbRecords::filesWrittenComeBack()
{
    QFETCH(QStringList, written);
    QFETCH(bool, unknown);
    NzbFiles nzb;
    nzb.addFile(makeFile(QStringLiteral("a.bin")));
    nzb.bFilesWrittenUnknown = unknown;
    for (const QString &entry : written)
        nzb.noteFileWritten(entry.section(QLatin1Char('>'), 0, 0), entry.section(QLatin1Char('>'), 1));
    std::unique_ptr<NzbFiles> back = read(write(nzb));
    QCOMPARE(back->mapFilesWritten, nzb.mapFilesWritten);
    QCOMPARE(back->bFilesWrittenUnknown, unknown);
    QCOMPARE(back->isFilesWrittenKnownLocked(), !unknown && !written.isEmpty());
}

void tst_NzbRecords::inputsConsumedComeBackWithTheCleanUp_data()
{
    QTest::addColumn<bool>("finished");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("kept");
    QTest::newRow("clean-up under way") << true << int(NzbFiles::EndRecord::CleaningUnderWay) << true;
    QTest::newRow("outcome kept") << true << int(NzbFiles::EndRecord::OutcomeKept) << false;
    // Post-processing under way: its stages run again from the start, with every input there.
    QTest::newRow("not finished") << false << int(NzbFiles::EndRecord::None) << false;
}

// What the post-processing used up, and what it wrote under a free name, is read back only for
// the clean-up that deletes the one and tells the other.
void tst_NzbRecords::inputsConsumedComeBackWithTheCleanUp()
{
    QFETCH(bool, finished);
    QFETCH(int, end);
    QFETCH(bool, kept);
    NzbFiles nzb;
    nzb.addFile(makeFile(QStringLiteral("a.bin.001")));
    nzb.bFinished = finished;
    nzb.endRecord = NzbFiles::EndRecord(end);
    nzb.listInputsConsumed = QStringList{QStringLiteral("/dl/x/a.bin.001"), QStringLiteral("/dl/x/a.bin.002")};
    nzb.listOutputsRenamed = QStringList{QStringLiteral("/done/x/a (1).bin")};
    std::unique_ptr<NzbFiles> back = read(write(nzb));
    QCOMPARE(back->listInputsConsumed, kept ? nzb.listInputsConsumed : QStringList());
    QCOMPARE(back->listOutputsRenamed, kept ? nzb.listOutputsRenamed : QStringList());
    QCOMPARE(back->getFileCount(), qint64(1));
}

void tst_NzbRecords::endComesBackAsFarAsItCame_data()
{
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("expected");
    for (const auto end : {NzbFiles::EndRecord::None, NzbFiles::EndRecord::CleaningUnderWay,
                           NzbFiles::EndRecord::OutcomeKept, NzbFiles::EndRecord::EndReported})
        QTest::addRow("stage %d", int(end)) << int(end) << int(end);
    // Of a later version: the NZB has ended, nothing to go on with.
    QTest::newRow("unknown stage") << 9 << int(NzbFiles::EndRecord::None);
}

// How far a finished NZB's end had come, with what its row tells, whatever the stage.
void tst_NzbRecords::endComesBackAsFarAsItCame()
{
    QFETCH(int, written);
    QFETCH(int, expected);
    NzbFiles nzb;
    nzb.addFile(makeFile(QStringLiteral("a.bin")));
    nzb.bFinished = true;
    nzb.endRecord = NzbFiles::EndRecord(written);
    nzb.strOutcome = QStringLiteral("a has been successfully downloaded");
    QTemporaryFile log;
    QVERIFY(log.open() && log.write("a line before\n") > 0 && log.flush());
    nzb.endLines = QsLogging::TrackedLogLines::aimedAt(log.fileName(), {{QsLogging::InfoLevel, QStringLiteral("NZB ") + nzb.strOutcome}});
    QCOMPARE(nzb.endLines.loggedFrom(), qint64(14));
    std::unique_ptr<NzbFiles> back = read(write(nzb));
    QCOMPARE(int(back->endRecord), expected);
    QCOMPARE(back->strOutcome, written == expected ? nzb.strOutcome : QString());
    // The lines of an end being told come back only with such an end.
    const bool telling = expected == int(NzbFiles::EndRecord::OutcomeKept) || expected == int(NzbFiles::EndRecord::EndReported);
    QCOMPARE(back->endLines.lines(), telling ? nzb.endLines.lines() : QList<QsLogging::TrackedLogLines::Line>());
    QCOMPARE(back->endLines.logFile(), telling ? log.fileName() : QString());
    QCOMPARE(back->endLines.loggedFrom(), telling ? qint64(14) : qint64(-1));
    QVERIFY(nzb.endLines.notedOrder() > 0);
    QCOMPARE(back->endLines.notedOrder(), telling ? nzb.endLines.notedOrder() : qint64(0));
    // A record of a version that did not keep the order: the lines come back without it.
    back = read(write(nzb).chopped(1 + 4 + 4 + 8));
    QCOMPARE(back->endLines.lines(), telling ? nzb.endLines.lines() : QList<QsLogging::TrackedLogLines::Line>());
    QCOMPARE(back->endLines.notedOrder(), qint64(0));
}

void tst_NzbRecords::recordCutInsideMandatoryFields()
{
    NzbFiles nzb;
    nzb.strName = QStringLiteral("n");
    nzb.addFile(makeFile(QStringLiteral("a"), 4));
    const QByteArray bytes = write(nzb);
    for (int cut = 0; cut < bytes.size(); cut += 7) {
        std::unique_ptr<NzbFiles> back = read(bytes.left(cut));
        QVERIFY(back->getFileCount() <= 1);
    }
    // A damaged count does not make the reader build millions of objects.
    QByteArray damaged = bytes;
    const int countOffset = 1 + 4 + 4 + (4 + 2) + 1 + 1 + 4; // finished, two null folders, name, flags, id
    damaged[countOffset] = char(0x7f);
    std::unique_ptr<NzbFiles> back = read(damaged);
    QVERIFY(back->getFileCount() <= 2);
}

void tst_NzbRecords::nullAndEmptyStringsKeepTheirKind()
{
    NzbFiles nzb;
    NzbFile *file = makeFile(QStringLiteral("a"));
    nzb.addFile(file);
    QVERIFY(nzb.strName.isNull());
    const QByteArray bytes = write(nzb);
    QVERIFY(bytes.mid(1 + 4 + 4, 4) == QByteArray::fromHex("ffffffff")); // name: null
    std::unique_ptr<NzbFiles> back = read(bytes);
    QVERIFY(back->strName.isNull());
    QVERIFY(back->strArchivePassword.isNull());
    const NzbSegment *segment = back->getFileAt(0)->getSegments().first();
    QVERIFY(!segment->getTempFilePath().isNull());
    QVERIFY(segment->getTempFilePath().isEmpty());
}

// The queue record writer writes in a thread of its own from a snapshot taken when the record
// was asked for, while the window credits articles and the decoders mark files decoded: what
// it writes is the NZB of that moment, every flag and counter with the statuses they count.
void tst_NzbRecords::snapshotIsTheRecordOfItsMoment()
{
    NzbFiles nzb;
    for (int i = 0; i < 3; ++i)
        nzb.addFile(makeFile(QStringLiteral("file %1.rar").arg(i), 40, 100));
    nzb.getFileAt(0)->getSegments().at(0)->setDownloaded();
    nzb.updateSizes();
    const QByteArray taken = write(nzb);
    const NzbRecordSnapshot snapshot(nzb);

    std::atomic<bool> changing{true};
    QList<QByteArray> written;
    std::thread writer([&] {
        do
            written << write(snapshot);
        while (changing);
    });
    for (NzbFile *file : nzb.getFiles()) {
        for (NzbSegment *segment : file->getSegments())
            segment->setDownloaded();
        file->setDecoded(true);
    }
    nzb.getFileAt(2)->setPaused(true);
    nzb.getFileAt(1)->setDamaged(true);
    {
        QMutexLocker locker(&nzb.mutex);
        nzb.bPostProcessingSucceeded = false;
        nzb.bPasswordCheckDone = true;
    }
    changing = false;
    writer.join();
    written << write(snapshot);

    for (const QByteArray &record : qAsConst(written))
        QCOMPARE(record, taken);
    QVERIFY(write(nzb) != taken);
}

QTEST_GUILESS_MAIN(tst_NzbRecords)
#include "tst_NzbRecords.moc"
