#include "config/AdditionFolderMark.h"
#include "config/AppConfiguration.h"
#include "config/FileErrorText.h"
#include "config/NzbConfiguration.h"
#include "QsLog/Destination.h"
#include "QsLog/QsLog.h"

#include "../model/NzbTestHelpers.h"
#include "../support/ReadOnlyFolder.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <memory>
#include <cstring>
#include <sys/stat.h>

namespace {

NzbFiles *makeNzb(qint32 queueId, const QString &name, int files = 3)
{
    auto *nzb = new NzbFiles;
    nzb->iQueueId = queueId;
    nzb->strName = name;
    nzb->strDestination = "/dest/" + name;
    nzb->strDownloadFolder = "/download/" + name;
    for (int i = 0; i < files; ++i)
        nzb->addFile(makeFile(QString("%1 file %2").arg(name).arg(i), 4, 1000));
    nzb->updateSizes();
    return nzb;
}

QString nzbFolder()
{
    return AppConfiguration::getNzbFolder();
}

QStringList folderFiles()
{
    return QDir(nzbFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QStringList namesOf(const QList<NzbFiles *> &queue)
{
    QStringList names;
    for (const NzbFiles *nzb : queue)
        names << nzb->strName;
    return names;
}

bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// Which file the path names, as it stands: inode, size and time of its last change.
QByteArray identityOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QByteArray();
    return QByteArray::number(qulonglong(status.st_ino)) + ' ' + QByteArray::number(qlonglong(status.st_size)) + ' '
           + QByteArray::number(qlonglong(status.st_mtim.tv_sec)) + '.' + QByteArray::number(qlonglong(status.st_mtim.tv_nsec));
}

void flipByte(const QString &path, int position)
{
    QByteArray bytes = readFile(path);
    bytes[position] = char(bytes.at(position) ^ 0x5a);
    QVERIFY(writeFile(path, bytes));
}

// Owns what a test loads or builds.
struct Queue
{
    NzbConfiguration configuration;
    QList<NzbFiles *> owned;
    ~Queue() { qDeleteAll(owned + configuration.listNzbFiles); }
    NzbFiles *add(NzbFiles *nzb)
    {
        configuration.listNzbFiles.append(nzb);
        return nzb;
    }
    void load()
    {
        owned += configuration.listNzbFiles;
        configuration.loadNzbs();
    }
};

} // namespace

class tst_NzbConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void recordFileAndBackup()
    {
        TempHome home;
        QScopedPointer<NzbFiles> nzb(makeNzb(5, "five"));
        NzbConfiguration configuration;
        QVERIFY(configuration.saveNzb(nzb.data()));
        QCOMPARE(folderFiles(), QStringList({"Nzb_5", "Nzb_5.rec"}));
        const QByteArray content = readFile(nzbFolder() + "/Nzb_5");
        QCOMPARE(readFile(nzbFolder() + "/Nzb_5.rec"), content);

        QByteArray record;
        QDataStream stream(&record, QIODevice::WriteOnly);
        stream.setVersion(12);
        stream << *nzb;
        QCOMPARE(content.left(content.size() - 16), record);
        QCOMPARE(content.right(16), QCryptographicHash::hash(record, QCryptographicHash::Md5));
    }

    void savedQueueLoadsBack()
    {
        TempHome home;
        Queue saved;
        NzbFiles *nzb = saved.add(makeNzb(0, "zero"));
        nzb->getFileAt(1)->setDecoded(true);
        nzb->bKeepPar2Files = true;
        nzb->strArchivePassword = "pw";
        QVERIFY(saved.configuration.saveNzb(nzb));

        Queue loaded;
        loaded.load();
        QCOMPARE(loaded.configuration.listNzbFiles.size(), 1);
        const NzbFiles *read = loaded.configuration.listNzbFiles.first();
        QCOMPARE(read->strName, QString("zero"));
        QCOMPARE(read->getFileCount(), qint64(3));
        QVERIFY(read->getFileAt(1)->bDecoded);
        QVERIFY(read->bKeepPar2Files);
        QCOMPARE(read->strArchivePassword, QString("pw"));
        // Sizes are rebuilt after reading.
        QCOMPARE(read->uiTotalSize, quint64(12000));
        QCOMPARE(read->uiSizeToDownload, quint64(12000));
        QCOMPARE(NzbConfiguration::recordFileContent(*read), NzbConfiguration::recordFileContent(*nzb));
    }

    void damagedRecordIsRestoredFromItsBackup_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("first byte") << 0;
        QTest::newRow("inside the record") << 100;
        QTest::newRow("in the digest") << -1;
    }

    void damagedRecordIsRestoredFromItsBackup()
    {
        QFETCH(int, position);
        TempHome home;
        Queue saved;
        QVERIFY(saved.configuration.saveNzb(saved.add(makeNzb(5, "five"))));
        const QByteArray sound = readFile(nzbFolder() + "/Nzb_5");
        flipByte(nzbFolder() + "/Nzb_5", position < 0 ? sound.size() - 1 : position);

        Queue loaded;
        loaded.load();
        QCOMPARE(namesOf(loaded.configuration.listNzbFiles), QStringList{"five"});
        QCOMPARE(readFile(nzbFolder() + "/Nzb_5"), sound);
        QCOMPARE(readFile(nzbFolder() + "/Nzb_5.rec"), sound);
        QCOMPARE(loaded.configuration.listRestoredNzbs, QStringList{"five"});
        QVERIFY(loaded.configuration.listUnrestoredNzbs.isEmpty());
    }

    // A damaged record and its backup are set aside, renamed beside the others with their
    // bytes, and the NZB is named for the user; the other NZBs load. Neither a later load nor a
    // full rewrite removes what was set aside.
    void recordAndBackupBothDamaged_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("named");
        QTest::newRow("empty") << "empty" << "Nzb_5";
        QTest::newRow("zero-filled") << "zeros" << "Nzb_5";
        QTest::newRow("garbled in the middle") << "garbled" << "five";
        QTest::newRow("cut in half") << "cut" << "five";
    }

    void recordAndBackupBothDamaged()
    {
        QFETCH(QString, damage);
        TempHome home;
        Queue saved;
        QVERIFY(saved.configuration.saveNzb(saved.add(makeNzb(5, "five"))));
        QVERIFY(saved.configuration.saveNzb(saved.add(makeNzb(6, "six"))));
        QByteArray content = readFile(nzbFolder() + "/Nzb_5");
        if (damage == "empty")
            content.clear();
        else if (damage == "zeros")
            content.fill('\0');
        else if (damage == "garbled")
            content.replace(content.size() / 2, 8, "garbled!");
        else
            content.truncate(content.size() / 2);
        QVERIFY(writeFile(nzbFolder() + "/Nzb_5", content));
        QVERIFY(writeFile(nzbFolder() + "/Nzb_5.rec", content));

        Queue loaded;
        loaded.load();
        QCOMPARE(namesOf(loaded.configuration.listNzbFiles), QStringList{"six"});
        QFETCH(QString, named);
        QCOMPARE(loaded.configuration.listUnrestoredNzbs, QStringList{named});
        QVERIFY(loaded.configuration.listRestoredNzbs.isEmpty());
        const QStringList expected{"Nzb_5.damaged", "Nzb_5.rec.damaged", "Nzb_6", "Nzb_6.rec"};
        QCOMPARE(folderFiles(), expected);
        QCOMPARE(readFile(nzbFolder() + "/Nzb_5.damaged"), content);
        QCOMPARE(readFile(nzbFolder() + "/Nzb_5.rec.damaged"), content);

        Queue again;
        again.load();
        QCOMPARE(namesOf(again.configuration.listNzbFiles), QStringList{"six"});
        QVERIFY(again.configuration.listUnrestoredNzbs.isEmpty());
        QVERIFY(again.configuration.saveAllNzbs());
        QCOMPARE(folderFiles(), expected);
    }

    // A second damaged record of the same id does not take the place of the first one set aside.
    void setAsideNamesNeverCollide()
    {
        TempHome home;
        QVERIFY(writeFile(nzbFolder() + "/Nzb_3", "first"));
        Queue first;
        first.load();
        QVERIFY(writeFile(nzbFolder() + "/Nzb_3", "second"));
        Queue second;
        second.load();
        QCOMPARE(folderFiles(), QStringList({"Nzb_3.1.damaged", "Nzb_3.damaged"}));
        QCOMPARE(readFile(nzbFolder() + "/Nzb_3.damaged"), QByteArray("first"));
        QCOMPARE(readFile(nzbFolder() + "/Nzb_3.1.damaged"), QByteArray("second"));
    }

    void damagedRecordWithoutBackupIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("15 bytes") << QByteArray(15, 'x');
        QTest::newRow("16 zero bytes") << QByteArray(16, '\0');
        QTest::newRow("wrong digest") << QByteArray(40, 'x');
    }

    void damagedRecordWithoutBackupIsSetAside()
    {
        QFETCH(QByteArray, content);
        TempHome home;
        QVERIFY(writeFile(nzbFolder() + "/Nzb_3", content));
        Queue loaded;
        loaded.load();
        QVERIFY(loaded.configuration.listNzbFiles.isEmpty());
        QCOMPARE(loaded.configuration.listUnrestoredNzbs, QStringList{"Nzb_3"});
        QCOMPARE(folderFiles(), QStringList{"Nzb_3.damaged"});
        QCOMPARE(readFile(nzbFolder() + "/Nzb_3.damaged"), content);
    }

    // The names a record gives the files written into the download folder, and the names the NZB
    // gives them, become paths below that folder and below the destination: a name that is not one
    // plain file name makes the record as damaged as a flipped byte does. Its backup is loaded
    // when sound; with both refused, the NZB is named and both are set aside.
    void recordNamingFilesOutsideTheirFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("posted");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain names") << "a (2).bin" << "a.bin" << false;
        QTest::newRow("names of dots, spaces and backslashes") << "...x\\y" << " .a " << false;
        QTest::newRow("empty name") << "" << "a.bin" << true;
        QTest::newRow("name '.'") << "." << "a.bin" << true;
        QTest::newRow("name '..'") << ".." << "a.bin" << true;
        QTest::newRow("name climbing out") << "../../a.bin" << "a.bin" << true;
        QTest::newRow("absolute name") << "/etc/a.bin" << "a.bin" << true;
        QTest::newRow("name in a sub-folder") << "sub/a.bin" << "a.bin" << true;
        QTest::newRow("name holding a NUL") << QString("a.bin") + QChar(0) + "x" << "a.bin" << true;
        QTest::newRow("empty posted name") << "a (2).bin" << "" << true;
        QTest::newRow("posted name '.'") << "a (2).bin" << "." << true;
        QTest::newRow("posted name '..'") << "a (2).bin" << ".." << true;
        QTest::newRow("posted name climbing out") << "a (2).bin" << "../a.bin" << true;
        QTest::newRow("posted name holding a NUL") << "a (2).bin" << QString("a") + QChar(0) << true;
    }

    void recordNamingFilesOutsideTheirFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, posted);
        QFETCH(bool, refused);
        TempHome home;
        Queue saved;
        NzbFiles *five = saved.add(makeNzb(5, "five"));
        QVERIFY(saved.configuration.saveNzb(saved.add(makeNzb(6, "six"))));
        five->noteFileWritten("plain.bin", "plain.bin");
        QVERIFY(saved.configuration.saveNzb(five));
        const QByteArray sound = readFile(nzbFolder() + "/Nzb_5");
        five->noteFileWritten(name, posted);
        QVERIFY(saved.configuration.saveNzb(five));
        const QByteArray named = readFile(nzbFolder() + "/Nzb_5");
        QVERIFY(NzbConfiguration::isSoundRecordFile(named));

        Queue loaded;
        loaded.load();
        if (!refused) {
            QCOMPARE(namesOf(loaded.configuration.listNzbFiles), QStringList({"five", "six"}));
            QCOMPARE(loaded.configuration.listNzbFiles.first()->mapFilesWritten, five->mapFilesWritten);
            QVERIFY(loaded.configuration.listUnrestoredNzbs.isEmpty());
            return;
        }
        QCOMPARE(namesOf(loaded.configuration.listNzbFiles), QStringList{"six"});
        QCOMPARE(loaded.configuration.listUnrestoredNzbs, QStringList{"five"});
        QCOMPARE(folderFiles(), QStringList({"Nzb_5.damaged", "Nzb_5.rec.damaged", "Nzb_6", "Nzb_6.rec"}));
        QCOMPARE(readFile(nzbFolder() + "/Nzb_5.damaged"), named);

        // The same record beside a sound backup: the backup takes its place.
        QVERIFY(writeFile(nzbFolder() + "/Nzb_5", named));
        QVERIFY(writeFile(nzbFolder() + "/Nzb_5.rec", sound));
        Queue restored;
        restored.load();
        QCOMPARE(namesOf(restored.configuration.listNzbFiles), QStringList({"five", "six"}));
        QCOMPARE(restored.configuration.listRestoredNzbs, QStringList{"five"});
        const QMap<QString, QString> plain{{"plain.bin", "plain.bin"}};
        QCOMPARE(restored.configuration.listNzbFiles.first()->mapFilesWritten, plain);
        QCOMPARE(readFile(nzbFolder() + "/Nzb_5"), sound);
    }

    void loneBackupIsNeverLoaded()
    {
        TempHome home;
        Queue saved;
        QVERIFY(saved.configuration.saveNzb(saved.add(makeNzb(7, "seven"))));
        QVERIFY(QFile::remove(nzbFolder() + "/Nzb_7"));
        QVERIFY(QFile::rename(nzbFolder() + "/Nzb_7.rec", nzbFolder() + "/Nzb_7.REC"));
        Queue loaded;
        loaded.load();
        QVERIFY(loaded.configuration.listNzbFiles.isEmpty());
        QCOMPARE(folderFiles(), QStringList{"Nzb_7.REC"});
    }

    // Foreign files, and what an interrupted atomic write leaves beside a record (a complete
    // copy under a temporary name), are removed and never loaded twice.
    void strangersAreRemovedNotLoaded()
    {
        TempHome home;
        Queue saved;
        QVERIFY(saved.configuration.saveNzb(saved.add(makeNzb(4, "four"))));
        const QByteArray record = readFile(nzbFolder() + "/Nzb_4");
        QVERIFY(writeFile(nzbFolder() + "/Nzb_4.aB3dEf", record));
        QVERIFY(writeFile(nzbFolder() + "/other-program.tmp", "junk"));
        Queue loaded;
        loaded.load();
        QCOMPARE(namesOf(loaded.configuration.listNzbFiles), QStringList{"four"});
        QCOMPARE(folderFiles(), QStringList({"Nzb_4", "Nzb_4.rec"}));
    }

    void queueOrderFollowsTheIdsInsideTheRecords()
    {
        TempHome home;
        // File names deliberately disagree with the ids inside.
        const QList<QPair<QString, NzbFiles *>> files = {{"Nzb_0", makeNzb(2, "two")},
                                                         {"Nzb_1", makeNzb(0, "zero")},
                                                         {"Nzb_2", makeNzb(1, "one")},
                                                         {"Nzb_9", makeNzb(-1, "max")},
                                                         {"Nzb_8", makeNzb(5, "five")}};
        for (const auto &file : files) {
            QVERIFY(writeFile(nzbFolder() + "/" + file.first, NzbConfiguration::recordFileContent(*file.second)));
            delete file.second;
        }
        Queue loaded;
        loaded.load();
        QCOMPARE(namesOf(loaded.configuration.listNzbFiles), QStringList({"zero", "one", "two", "five", "max"}));
    }

    void missingFolderLeavesAnEmptyQueue()
    {
        TempHome home;
        Queue queue;
        queue.add(makeNzb(1, "stale"));
        queue.load();
        QVERIFY(queue.configuration.listNzbFiles.isEmpty());
        QVERIFY(!QFileInfo::exists(nzbFolder()));
    }

    void fullRewriteDropsFinishedAndDeleted()
    {
        TempHome home;
        Queue queue;
        NzbFiles *finished = queue.add(makeNzb(0, "finished"));
        NzbFiles *kept = queue.add(makeNzb(1, "kept"));
        NzbFiles *deleted = queue.add(makeNzb(2, "deleted"));
        NzbFiles *last = queue.add(makeNzb(3, "last"));
        for (NzbFiles *nzb : queue.configuration.listNzbFiles)
            QVERIFY(queue.configuration.saveNzb(nzb));
        finished->setFinished(true);
        deleted->bDeleted = true;
        queue.owned << finished << deleted;

        QVERIFY(queue.configuration.saveAllNzbs());
        QCOMPARE(queue.configuration.listNzbFiles, QList<NzbFiles *>({kept, last}));
        QCOMPARE(folderFiles(), QStringList({"Nzb_1", "Nzb_1.rec", "Nzb_3", "Nzb_3.rec"}));
    }

    // After a removal the queue is renumbered: a deleted NZB may keep the id now given to a
    // live one, whose files must survive the rewrite.
    void fullRewriteAfterRenumbering()
    {
        TempHome home;
        Queue queue;
        NzbFiles *gone = queue.add(makeNzb(0, "gone"));
        NzbFiles *moved = queue.add(makeNzb(1, "moved"));
        for (NzbFiles *nzb : queue.configuration.listNzbFiles)
            QVERIFY(queue.configuration.saveNzb(nzb));
        gone->bDeleted = true;
        moved->iQueueId = 0;
        queue.owned << gone;

        QVERIFY(queue.configuration.saveAllNzbs());
        QCOMPARE(folderFiles(), QStringList({"Nzb_0", "Nzb_0.rec"}));
        Queue loaded;
        loaded.load();
        QCOMPARE(namesOf(loaded.configuration.listNzbFiles), QStringList{"moved"});
    }

    // A record that cannot be written must not cost the NZB its previous record.
    void fullRewriteRemovesNothingWhenAWriteFails()
    {
        TempHome home;
        Queue queue;
        NzbFiles *first = queue.add(makeNzb(0, "first"));
        NzbFiles *second = queue.add(makeNzb(2, "second"));
        QVERIFY(queue.configuration.saveNzb(first));
        QVERIFY(queue.configuration.saveNzb(second));
        second->iQueueId = 1; // renumbered, but its new record cannot be written
        QVERIFY(QDir().mkpath(nzbFolder() + "/Nzb_1/in-the-way"));

        QVERIFY(!queue.configuration.saveAllNzbs());
        QVERIFY(QFileInfo::exists(nzbFolder() + "/Nzb_2"));
        QVERIFY(QFileInfo::exists(nzbFolder() + "/Nzb_2.rec"));
        QVERIFY(QFileInfo::exists(nzbFolder() + "/Nzb_0"));
    }

    void deleteNzbRemovesItsFiles()
    {
        TempHome home;
        Queue queue;
        NzbFiles *one = queue.add(makeNzb(1, "one"));
        NzbFiles *two = queue.add(makeNzb(2, "two"));
        QVERIFY(queue.configuration.saveNzb(one));
        QVERIFY(queue.configuration.saveNzb(two));
        queue.configuration.deleteNzb(one);
        queue.owned << one;
        QCOMPARE(queue.configuration.listNzbFiles, QList<NzbFiles *>{two});
        QCOMPARE(folderFiles(), QStringList({"Nzb_2", "Nzb_2.rec"}));

        // Not in the saved queue: the files named by its id still go.
        QScopedPointer<NzbFiles> stranger(makeNzb(2, "stranger"));
        two->iQueueId = 3;
        queue.configuration.deleteNzb(stranger.data());
        QVERIFY(folderFiles().isEmpty());
    }

    void deleteNzbKeepsTheFilesOfALiveNzbWithItsId()
    {
        TempHome home;
        Queue queue;
        NzbFiles *live = queue.add(makeNzb(0, "live"));
        QVERIFY(queue.configuration.saveNzb(live));
        QScopedPointer<NzbFiles> finished(makeNzb(0, "finished"));
        finished->setFinished(true);
        queue.configuration.deleteNzb(finished.data());
        QCOMPARE(folderFiles(), QStringList({"Nzb_0", "Nzb_0.rec"}));
    }

    void writesThatFailAreReported_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("folderExists"); // else the data folder refuses to make it
        for (const char *operation : {"saveNzb", "saveInBackground", "saveAllNzbs", "saveAllInBackground"}) {
            QTest::addRow("%s, record folder read-only", operation) << QString(operation) << true;
            QTest::addRow("%s, record folder cannot be made", operation) << QString(operation) << false;
        }
    }

    // A record that cannot be written is reported once per operation, with the folder and the
    // system's reason; the records saved before stay as they were.
    void writesThatFailAreReported()
    {
        QFETCH(QString, operation);
        QFETCH(bool, folderExists);
        TempHome home;
        Queue queue;
        NzbFiles *earlier = queue.add(makeNzb(0, "earlier"));
        if (folderExists)
            QVERIFY(queue.configuration.saveNzb(earlier));
        else
            QVERIFY(QDir().mkpath(home.dataFolder()));
        const QStringList filesBefore = folderFiles();
        const QByteArray recordBefore = readFile(nzbFolder() + "/Nzb_0");
        NzbFiles *later = queue.add(makeNzb(1, "later"));
        QSignalSpy reports(&queue.configuration, &NzbConfiguration::signalRecordNotWritten);
        ReadOnlyFolder readOnly(folderExists ? nzbFolder() : home.dataFolder());
        QVERIFY(readOnly.isValid());

        bool result = false;
        if (operation == "saveNzb")
            result = queue.configuration.saveNzb(later);
        else if (operation == "saveAllNzbs")
            result = queue.configuration.saveAllNzbs();
        else if (operation == "saveInBackground")
            queue.configuration.saveInBackground(later);
        else
            queue.configuration.saveAllInBackground();
        queue.configuration.flushWrites();

        QVERIFY(!result);
        QTRY_COMPARE_WITH_TIMEOUT(reports.count(), 1, 60000);
        QCOMPARE(reports.first().at(0).toString(), nzbFolder());
        QCOMPARE(reports.first().at(1).toString(), FileErrorText::reason(readOnly.errorCode()));
        readOnly.makeWritable();
        QCOMPARE(folderFiles(), filesBefore);
        QCOMPARE(readFile(nzbFolder() + "/Nzb_0"), recordBefore);
    }

    void saveNzbWithoutAFolder()
    {
        TempHome home;
        QVERIFY(writeFile(home.dataFolder() + "/Nzb", "a file in the way"));
        QScopedPointer<NzbFiles> nzb(makeNzb(1, "one"));
        NzbConfiguration configuration;
        QVERIFY(!configuration.saveNzb(nzb.data()));
    }

    // After a crash the record is older than the articles that arrived since it was written:
    // their segment files, whole and written after it, count as downloaded at the next start.
    // A file cut short, an empty one (made before its article was asked for) and one older
    // than the record (left by another NZB) do not.
    void segmentFilesWrittenAfterTheRecordAreCredited()
    {
        TempHome home;
        const QString cache = home.path() + "/Cache";
        Queue saved;
        NzbFiles *nzb = saved.add(makeNzb(0, "crash", 2));
        for (int i = 0; i < 2; ++i)
            nzb->getFileAt(i)->setSegmentPaths(cache, 0, i);
        const auto segmentFile = [nzb](int file, int segment) {
            return nzb->getFileAt(file)->getSegments().at(segment)->getTempFilePath();
        };
        const auto whole = [](const QByteArray &body) {
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.writeBytes(body.constData(), uint(body.size()));
            return bytes;
        };
        QVERIFY(QDir().mkpath(QFileInfo(segmentFile(0, 0)).path()));
        QVERIFY(QDir().mkpath(QFileInfo(segmentFile(1, 0)).path()));
        QVERIFY(saved.configuration.saveNzb(nzb));
        // Times relative to the record's own, as the file system stamped it.
        const QDateTime recordTime = QFileInfo(nzbFolder() + "/" + NzbConfiguration::recordFileName(nzb->iQueueId)).lastModified();
        QVERIFY(recordTime.isValid());
        QVERIFY(writeFile(segmentFile(1, 3), whole("left by an older NZB")));
        QVERIFY(setModified(segmentFile(1, 3), recordTime.addSecs(-3600)));
        const QDateTime later = recordTime.addSecs(2);
        const QList<QPair<QString, QByteArray>> files{{segmentFile(0, 0), whole("first article")},
                                                      {segmentFile(0, 2), whole("third article")},
                                                      {segmentFile(0, 3), whole("fourth article").left(9)},
                                                      {segmentFile(1, 0), QByteArray()},
                                                      {segmentFile(1, 1), whole(QByteArray())}};
        for (const auto &file : files) {
            QVERIFY(writeFile(file.first, file.second));
            QVERIFY(setModified(file.first, later));
        }

        Queue loaded;
        loaded.load();
        QCOMPARE(loaded.configuration.listNzbFiles.size(), 1);
        const NzbFiles *read = loaded.configuration.listNzbFiles.first();
        QList<QList<bool>> downloaded;
        for (int i = 0; i < 2; ++i) {
            QList<bool> flags;
            for (const NzbSegment *segment : read->getFileAt(i)->getSegments())
                flags << segment->bDownloaded;
            downloaded << flags;
        }
        QCOMPARE(downloaded, (QList<QList<bool>>{{true, false, true, false}, {false, true, false, false}}));
        QCOMPARE(read->getFileAt(0)->iProcessed, 2);
        QCOMPARE(read->getFileAt(1)->iProcessed, 1);
        QVERIFY(!read->getFileAt(0)->isAllSegmentsProcessed());
        QCOMPARE(read->uiDownloaded, quint64(3000));
    }

    // Until the first record of an NZB being added is on disk, a note names it; once the record
    // is written the note goes and the addition is reported. A start that finds a note whose NZB
    // did not load names it (once, also when its record was found damaged) with what the note
    // says of its NZB file and of its copy in the NZB history (nothing, in a note of two lines as
    // earlier versions wrote them), and removes the notes. A note is matched by the identity that
    // the NZB's record keeps: the same NZB added a second time, lost, is named though the first is
    // queued; a note of an earlier version (no identity) by the NZB's name.
    void additionsLeftUnfinishedAreNamed()
    {
        TempHome home;
        Queue saved;
        NzbFiles *recorded = saved.add(makeNzb(0, "recorded"));
        const QString recordedNote = NzbConfiguration::noteAddition(recorded->strName, "/nzbs/recorded.nzb", QString());
        QVERIFY(QFileInfo(recordedNote).isFile());
        recorded->strAdditionId = NzbConfiguration::additionId(recordedNote);
        // Recorded, its note left (a stop right after its record was on disk).
        bool written = false;
        saved.configuration.saveInBackgroundThen(recorded, [&written](bool ok) { written = ok; });
        saved.configuration.flushWrites();
        QVERIFY(written);
        const QString twinNote = NzbConfiguration::noteAddition(recorded->strName, "/nzbs/again/recorded.nzb", QString());
        const QString lostNote =
            NzbConfiguration::noteAddition("lost one", "/nzbs/lost one.nzb", "/history/lost one.nzb.gz");
        QVERIFY(lostNote != twinNote && twinNote != recordedNote);
        QVERIFY(NzbConfiguration::additionId(twinNote) != recorded->strAdditionId);
        QVERIFY(writeFile(nzbFolder() + "/Adding/Nzb_Older1", "older one\n/nzbs/older one.nzb"));
        QVERIFY(writeFile(nzbFolder() + "/Adding/Nzb_Older2", "recorded\n/nzbs/recorded.nzb\n"));
        // A note cut short while it was written is no note.
        QVERIFY(writeFile(twinNote + ".new", "half"));
        NzbFiles *added = saved.add(makeNzb(1, "added"));
        std::atomic<int> reportedAdded{0};
        const QString addedNote = NzbConfiguration::noteAddition(added->strName, "/nzbs/added.nzb", QString());
        added->strAdditionId = NzbConfiguration::additionId(addedNote);
        saved.configuration.saveAddedInBackground(added, addedNote, [&reportedAdded](bool written) { reportedAdded += written ? 1 : 100; });
        saved.configuration.flushWrites();
        QCOMPARE(reportedAdded.load(), 1);
        QCOMPARE(QDir(nzbFolder() + "/Adding").entryList(QDir::Files).size(), 6);

        Queue loaded;
        loaded.load();
        QCOMPARE(loaded.configuration.listNzbFiles.size(), 2);
        QStringList lost;
        for (const NzbConfiguration::AdditionNote &addition : qAsConst(loaded.configuration.listLostAdditions))
            lost << addition.name + '|' + addition.nzbFile + '|' + addition.historyFile;
        lost.sort();
        QCOMPARE(lost, (QStringList{"lost one|/nzbs/lost one.nzb|/history/lost one.nzb.gz",
                                    "older one|/nzbs/older one.nzb|", "recorded|/nzbs/again/recorded.nzb|"}));
        // The notes of the NZBs that loaded go, and what was being written; those of the lost
        // ones stay until each is named and what it downloaded removed (the window does that).
        QStringList left{QFileInfo(lostNote).fileName(), QFileInfo(twinNote).fileName(), "Nzb_Older1"};
        left.sort();
        QCOMPARE(QDir(nzbFolder() + "/Adding").entryList(QDir::Files, QDir::Name), left);
        Queue again;
        again.load();
        QCOMPARE(again.configuration.listLostAdditions.size(), 3);
        for (const NzbConfiguration::AdditionNote &addition : qAsConst(again.configuration.listLostAdditions))
            NzbConfiguration::removeAdditionNote(addition.notePath);
        Queue last;
        last.load();
        QVERIFY(last.configuration.listLostAdditions.isEmpty());
    }

    // The note of a lost addition stays once a start has read it: what it names is still to be
    // removed from the download folder, and the NZB still to be named, by that start or, when it
    // is stopped first, by the next.
    void noteOfALostAdditionOutlivesTheStartThatReadIt()
    {
        TempHome home;
        const QString folder = QDir::homePath() + "/Download/lost";
        const QStringList names{"lost.bin"};
        const QString note = NzbConfiguration::noteAddition("lost", "/nzbs/lost.nzb", QString(), folder, &names);
        QVERIFY(QFileInfo(note).isFile());
        for (int start = 0; start < 2; ++start) {
            Queue loaded;
            loaded.load();
            QCOMPARE(loaded.configuration.listLostAdditions.size(), 1);
            QCOMPARE(loaded.configuration.listLostAdditions.first().downloadFolder, folder);
            QCOMPARE(loaded.configuration.listLostAdditions.first().fileNames, names);
            QVERIFY2(QFileInfo(note).isFile(), qPrintable(note + " is gone after start " + QString::number(start + 1)));
        }
    }

    // The start that names a lost NZB notes the line that names it, with its place in the log,
    // before it writes it: a later start that finds the line there knows the NZB was named, one
    // that does not (stopped before the line was written, the log file gone) names it. The rest
    // of the note stays as it was; a state the note cannot read counts as not named.
    void noteTellsWhetherItsNzbWasNamed()
    {
        TempHome home;
        QsLogging::Logger *logger = QsLogging::Logger::getInstance();
        const QString logFile = QDir::homePath() + "/run.log";
        std::unique_ptr<QsLogging::Destination> destination(QsLogging::newFileDestination(logFile));
        logger->attachDestination(destination.get());
        logger->setLevel(QsLogging::InfoLevel);
        const QString folder = QDir::homePath() + "/Download/lost";
        const QStringList names{"lost.bin", "lost.nfo"};
        const QString note = NzbConfiguration::noteAddition("lost", "/nzbs/lost.nzb", "/history/lost.tvz", folder, &names);
        const auto loadedAgain = [] {
            Queue loaded;
            loaded.load();
            return loaded.configuration.listLostAdditions.value(0);
        };
        NzbConfiguration::AdditionNote lost = loadedAgain();
        QCOMPARE(lost.notePath, note);
        QVERIFY(!lost.bNamed);

        const QsLogging::TrackedLogLines::Line line{QsLogging::ErrorLevel, "NZB lost was being added"};
        lost.naming = QsLogging::TrackedLogLines::aimedAt(logFile, {line});
        QVERIFY(!lost.naming.isEmpty());
        QVERIFY(NzbConfiguration::rewriteAdditionNote(lost));
        const NzbConfiguration::AdditionNote before = loadedAgain();
        QVERIFY(!before.bNamed);
        QCOMPARE(before.naming.lines(), QList<QsLogging::TrackedLogLines::Line>{line});
        QCOMPARE(before.naming.logFile(), logFile);
        QCOMPARE(before.name + '|' + before.nzbFile + '|' + before.historyFile + '|' + before.id + '|'
                     + before.downloadFolder,
                 lost.name + '|' + lost.nzbFile + '|' + lost.historyFile + '|' + lost.id + '|' + lost.downloadFolder);
        QCOMPARE(before.fileNames, names);
        QCOMPARE(before.fileNamesNoted, lost.fileNamesNoted);

        QsLogging::TrackedLogLines::log({line});
        QVERIFY(loadedAgain().bNamed);
        logger->detachDestination(destination.get());
        destination.reset();

        QVERIFY(QFile::remove(logFile));
        QVERIFY(!loadedAgain().bNamed);
        QVERIFY(writeFile(note, readFile(note).replace(" named=", " named=%%garbage ")));
        NzbConfiguration::AdditionNote garbled = loadedAgain();
        QVERIFY(garbled.naming.isEmpty());
        QCOMPARE(garbled.fileNames, names);
        QCOMPARE(QDir(QFileInfo(note).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(note).fileName()});

        // A note that outlives the start which found its line (it waits for its download folder)
        // says so: the log deleted since does not have the NZB named again.
        garbled.bNamingLogged = true;
        QVERIFY(NzbConfiguration::rewriteAdditionNote(garbled));
        const NzbConfiguration::AdditionNote logged = loadedAgain();
        QVERIFY(logged.bNamingLogged && logged.bNamed);
        QCOMPARE(logged.fileNames, names);
        QCOMPARE(logged.downloadFolder, folder);
    }

    // Where the file system of the download folder the program made keeps no moment of birth, the
    // folder gets the program's mark before the note tells it (only there). The mark goes with the
    // note once the NZB's first record is on disk, and at a start that finds the note of an NZB
    // that loaded (a stop in between).
    void markOfAFolderWithoutMomentOfBirth()
    {
        TempHome home;
        const auto withoutBirth = [](const FolderIdentity &identity) {
            return FolderIdentity::fromText(identity.toText().section(QLatin1Char(':'), 0, 2) + QLatin1Char(':'));
        };
        const QStringList names{"made.bin"};
        const auto noteMaking = [&](const QString &name, bool birthKept, QString *id) {
            const QString folder = QDir::homePath() + "/Download/" + name;
            const QString note = NzbConfiguration::noteAddition(name, "/nzbs/" + name + ".nzb", QString(), folder, &names);
            *id = NzbConfiguration::additionId(note);
            const FolderIdentity made = FolderIdentity::make(folder);
            NzbConfiguration::noteFolderMade(*id, folder, birthKept ? made : withoutBirth(made));
            return note;
        };
        const QString told = QDir::homePath() + "/Download/told";
        const QString untold = QDir::homePath() + "/Download/untold";
        const auto entries = [](const QString &folder) {
            return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };

        QString toldId;
        const QString toldNote = noteMaking("told", true, &toldId);
        if (FolderIdentity::of(told).tellsMomentOfBirth())
            QCOMPARE(entries(told), QStringList());
        NzbConfiguration::removeAdditionNote(toldNote);

        QString untoldId;
        const QString untoldNote = noteMaking("untold", false, &untoldId);
        QVERIFY(AdditionFolderMark::isIn(untold, untoldId));
        QVERIFY(!AdditionFolderMark::isIn(untold, toldId));
        QCOMPARE(entries(untold).size(), 1);
        const NzbConfiguration::AdditionNote noted = NzbConfiguration::notedAdditions().value(0);
        QCOMPARE(noted.madeFolder.toText(), withoutBirth(FolderIdentity::of(untold)).toText());
        NzbConfiguration::removeAdditionNote(untoldNote);
        QVERIFY(!QFileInfo::exists(untoldNote));
        QCOMPARE(entries(untold), QStringList());

        Queue saved;
        NzbFiles *recorded = saved.add(makeNzb(0, "recorded"));
        QString recordedId;
        const QString recordedNote = noteMaking("recorded", false, &recordedId);
        recorded->strAdditionId = recordedId;
        const QString recordedFolder = QDir::homePath() + "/Download/recorded";
        QVERIFY(AdditionFolderMark::isIn(recordedFolder, recordedId));
        bool written = false;
        saved.configuration.saveInBackgroundThen(recorded, [&written](bool ok) { written = ok; });
        saved.configuration.flushWrites();
        QVERIFY(written);
        Queue loaded;
        loaded.load();
        QCOMPARE(loaded.configuration.listNzbFiles.size(), 1);
        QVERIFY(loaded.configuration.listLostAdditions.isEmpty());
        QVERIFY(!QFileInfo::exists(recordedNote));
        QCOMPARE(entries(recordedFolder), QStringList());
    }

    // The download folder the program made for an NZB being added is noted in the note of its
    // addition, with what tells it from another folder at that path: only while the note is there
    // (never written again once its record is on disk and the note gone) and names that folder.
    void noteKeepsTheFolderTheProgramMade()
    {
        TempHome home;
        const QString folder = QDir::homePath() + "/Download/made";
        const QString other = QDir::homePath() + "/Download/other";
        const QStringList names{"made.bin"};
        const QString note = NzbConfiguration::noteAddition("made", "/nzbs/made.nzb", QString(), folder, &names);
        const QString id = NzbConfiguration::additionId(note);
        const FolderIdentity otherMade = FolderIdentity::make(other);
        const FolderIdentity made = FolderIdentity::make(folder);
        QVERIFY(!made.isEmpty() && !otherMade.isEmpty());
        const auto noted = [] { return NzbConfiguration::notedAdditions().value(0); };

        NzbConfiguration::noteFolderMade(id, other, otherMade);
        QVERIFY(noted().madeFolder.isEmpty());
        NzbConfiguration::noteFolderMade("../" + id, folder, made);
        NzbConfiguration::noteFolderMade(QString(), folder, made);
        QVERIFY(noted().madeFolder.isEmpty());
        NzbConfiguration::noteFolderMade(id, folder + "/", made);
        const NzbConfiguration::AdditionNote addition = noted();
        QVERIFY(addition.madeFolder.isSameFolder(FolderIdentity::of(folder)));
        QCOMPARE(addition.fileNames, names);
        QCOMPARE(addition.downloadFolder, folder);
        QCOMPARE(QDir(QFileInfo(note).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(note).fileName()});

        NzbConfiguration::removeAdditionNote(note);
        NzbConfiguration::noteFolderMade(id, folder, made);
        QVERIFY(!QFileInfo::exists(note));
        QVERIFY(NzbConfiguration::notedAdditions().isEmpty());
    }

    // A note written again with what the addition learnt since (the NZB's name, its copy in the
    // NZB history) keeps its identity, and replaces the note whole.
    void noteWrittenAgainKeepsItsIdentity()
    {
        TempHome home;
        const QString note = NzbConfiguration::noteAddition("file name", "/nzbs/file name.nzb", QString());
        QVERIFY(QFileInfo(note).isFile());
        const QString id = NzbConfiguration::additionId(note);
        QVERIFY(!id.isEmpty());
        QVERIFY(NzbConfiguration::renoteAddition(note, "subject", "/nzbs/file name.nzb", "/history/subject.tvz"));
        const QList<NzbConfiguration::AdditionNote> notes = NzbConfiguration::notedAdditions();
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first().name, QStringLiteral("subject"));
        QCOMPARE(notes.first().nzbFile, QStringLiteral("/nzbs/file name.nzb"));
        QCOMPARE(notes.first().historyFile, QStringLiteral("/history/subject.tvz"));
        QCOMPARE(notes.first().id, id);
        QCOMPARE(QDir(QFileInfo(note).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(note).fileName()});
        QVERIFY(NzbConfiguration::additionId(QString()).isEmpty());
        QVERIFY(!NzbConfiguration::renoteAddition(QString(), "subject", "/nzbs/file name.nzb", QString()));
    }

    // The note names the download folder the addition took, then, before its downloads begin, the
    // names of the files they may make there and when it named them (a name that holds a line
    // break is left out). A note written before that, or by an earlier version (which noted
    // whether the folder was free), tells no names.
    void noteNamesTheFilesTheDownloadsMayMake()
    {
        TempHome home;
        const QString folder = QDir::homePath() + "/Download/taken";
        const QString note = NzbConfiguration::noteAddition("taken", "/nzbs/taken.nzb", QString(), folder);
        QVERIFY(writeFile(QFileInfo(note).path() + "/Nzb_Earlier", "earlier\n/nzbs/earlier.nzb\n\nEarlier\n/dl/earlier\n1"));
        const auto noted = [](const QString &name) {
            for (const NzbConfiguration::AdditionNote &addition : NzbConfiguration::notedAdditions()) {
                if (addition.name == name)
                    return addition;
            }
            return NzbConfiguration::AdditionNote();
        };
        QCOMPARE(noted("taken").downloadFolder, folder);
        QVERIFY(!noted("taken").fileNamesNoted.isValid());
        QVERIFY(noted("taken").fileNames.isEmpty());

        const QStringList names{"taken.part1.rar", "two\nlines.bin", "Ünïcode ä (2).mkv"};
        const QDateTime before = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch());
        QVERIFY(NzbConfiguration::renoteAddition(note, "taken", "/nzbs/taken.nzb", "/history/taken.tvz", folder, &names));
        const QDateTime after = QDateTime::currentDateTime();
        const NzbConfiguration::AdditionNote taken = noted("taken");
        QCOMPARE(taken.downloadFolder, folder);
        QCOMPARE(taken.historyFile, QStringLiteral("/history/taken.tvz"));
        QCOMPARE(taken.fileNames, (QStringList{"taken.part1.rar", "Ünïcode ä (2).mkv"}));
        QVERIFY2(taken.fileNamesNoted >= before && taken.fileNamesNoted <= after,
                 qPrintable(taken.fileNamesNoted.toString(Qt::ISODateWithMs)));

        const QStringList none;
        QVERIFY(NzbConfiguration::renoteAddition(note, "taken", "/nzbs/taken.nzb", QString(), folder, &none));
        QVERIFY(noted("taken").fileNamesNoted.isValid());
        QVERIFY(noted("taken").fileNames.isEmpty());

        QCOMPARE(noted("earlier").id, QStringLiteral("Earlier"));
        QCOMPARE(noted("earlier").downloadFolder, QStringLiteral("/dl/earlier"));
        QVERIFY(!noted("earlier").fileNamesNoted.isValid());
    }

    // The first record of an NZB being added cannot be written: the failure is reported as any
    // other, the addition is not, and its note stays for the next start.
    void additionWhoseRecordFailsIsNotReportedAdded()
    {
        TempHome home;
        Queue queue;
        NzbFiles *added = queue.add(makeNzb(0, "added"));
        const QString note = NzbConfiguration::noteAddition(added->strName, "/nzbs/added.nzb", QString());
        QVERIFY(QFileInfo(note).isFile());
        QSignalSpy reports(&queue.configuration, &NzbConfiguration::signalRecordNotWritten);
        ReadOnlyFolder readOnly(nzbFolder());
        QVERIFY(readOnly.isValid());
        std::atomic<int> reportedAdded{0};
        std::atomic<int> reportedFailed{0};
        queue.configuration.saveAddedInBackground(added, note, [&](bool written) { ++(written ? reportedAdded : reportedFailed); });
        queue.configuration.flushWrites();
        QTRY_COMPARE_WITH_TIMEOUT(reports.count(), 1, 60000);
        QCOMPARE(reportedAdded.load(), 0);
        QCOMPARE(reportedFailed.load(), 1);
        QVERIFY(QFileInfo(note).isFile());
    }

    // The record holds articles of a file as arrived (all of them, or half: the record was written
    // while the file downloaded), but their segment files are gone: the file was decoded (which
    // removes them) after the record was written, and the program stopped before the next. Its
    // articles are fetched again, not decoded from nothing into a file with holes; a file whose
    // segment files are there and a decoded file stay as recorded.
    void recordedArticlesWhoseFilesAreGoneAreFetchedAgain()
    {
        TempHome home;
        Queue saved;
        NzbFiles *nzb = saved.add(makeNzb(4, "decoded", 4));
        for (int i = 0; i < 4; ++i) {
            NzbFile *file = nzb->getFileAt(i);
            file->setSegmentPaths(home.path() + "/Cache", 4, i);
            for (NzbSegment *segment : file->getSegments().mid(0, i == 3 ? 2 : 4))
                segment->setDownloaded();
        }
        nzb->getFileAt(2)->setDecoded(true);
        for (const NzbSegment *segment : nzb->getFileAt(1)->getSegments()) {
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.writeBytes("body", 4);
            QVERIFY(QDir().mkpath(QFileInfo(segment->getTempFilePath()).path()));
            QVERIFY(writeFile(segment->getTempFilePath(), bytes));
        }
        QVERIFY(saved.configuration.saveNzb(nzb));

        Queue loaded;
        loaded.load();
        QCOMPARE(loaded.configuration.listNzbFiles.size(), 1);
        const NzbFiles *read = loaded.configuration.listNzbFiles.first();
        QList<int> processed;
        for (int i = 0; i < 4; ++i)
            processed << read->getFileAt(i)->iProcessed;
        QCOMPARE(processed, (QList<int>{0, 4, 4, 0}));
        for (const int gone : {0, 3}) {
            QVERIFY(!read->getFileAt(gone)->isAllSegmentsProcessed());
            for (const NzbSegment *segment : read->getFileAt(gone)->getSegments())
                QVERIFY(!segment->bDownloaded);
        }
        QVERIFY(read->getFileAt(1)->isAllSegmentsProcessed());
        QVERIFY(read->getFileAt(2)->isDecoded());
        QCOMPARE(read->uiDownloaded, quint64(8000));
    }

    // The record holds every article of a file as arrived, but their segment files do not hold
    // them: a start that fetched the file again (its files had gone with a decoding the record did
    // not know of) was stopped while the articles were on their way, before any record. Such a
    // file is no arrived article: the file is fetched again, not decoded from nothing.
    void recordedArticlesWhoseFilesAreNotWholeAreFetchedAgain_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("made, still empty") << QByteArray();
        QTest::newRow("length field cut") << QByteArray("\0\0", 2);
        QTest::newRow("body cut short") << QByteArray("\0\0\0\x08body", 8);
        QTest::newRow("longer than its length says") << QByteArray("\0\0\0\x02body", 8);
    }

    void recordedArticlesWhoseFilesAreNotWholeAreFetchedAgain()
    {
        QFETCH(QByteArray, content);
        TempHome home;
        Queue saved;
        NzbFiles *nzb = saved.add(makeNzb(5, "fetched again", 2));
        QByteArray whole;
        QDataStream stream(&whole, QIODevice::WriteOnly);
        stream.writeBytes("body", 4);
        for (int i = 0; i < 2; ++i) {
            NzbFile *file = nzb->getFileAt(i);
            file->setSegmentPaths(home.path() + "/Cache", 5, i);
            const QList<NzbSegment *> segments = file->getSegments();
            for (int s = 0; s < segments.size(); ++s) {
                segments.at(s)->setDownloaded();
                // The second file has one article that is not whole among whole ones.
                const QByteArray bytes = (i == 0 || s == 1) ? content : whole;
                QVERIFY(QDir().mkpath(QFileInfo(segments.at(s)->getTempFilePath()).path()));
                QVERIFY(writeFile(segments.at(s)->getTempFilePath(), bytes));
                // Written before the record, as they were.
                QVERIFY(setModified(segments.at(s)->getTempFilePath(), QDateTime::currentDateTime().addSecs(-10)));
            }
        }
        QVERIFY(saved.configuration.saveNzb(nzb));

        Queue loaded;
        loaded.load();
        QCOMPARE(loaded.configuration.listNzbFiles.size(), 1);
        const NzbFiles *read = loaded.configuration.listNzbFiles.first();
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(read->getFileAt(i)->iProcessed, 0);
            for (const NzbSegment *segment : read->getFileAt(i)->getSegments())
                QVERIFY(!segment->bDownloaded);
        }
        QCOMPARE(read->uiDownloaded, quint64(0));
    }

    // Every article of a file arrived after the record: the file is ready for decoding.
    void fileWhoseArticlesAllArrivedIsComplete()
    {
        TempHome home;
        Queue saved;
        NzbFiles *nzb = saved.add(makeNzb(3, "whole", 1));
        nzb->getFileAt(0)->setSegmentPaths(home.path() + "/Cache", 3, 0);
        QVERIFY(saved.configuration.saveNzb(nzb));
        const QDateTime later = QDateTime::currentDateTime().addSecs(2);
        for (const NzbSegment *segment : nzb->getFileAt(0)->getSegments()) {
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.writeBytes("body", 4);
            QVERIFY(QDir().mkpath(QFileInfo(segment->getTempFilePath()).path()));
            QVERIFY(writeFile(segment->getTempFilePath(), bytes));
            QVERIFY(setModified(segment->getTempFilePath(), later));
        }
        Queue loaded;
        loaded.load();
        QCOMPARE(loaded.configuration.listNzbFiles.size(), 1);
        QVERIFY(loaded.configuration.listNzbFiles.first()->getFileAt(0)->isAllSegmentsProcessed());
    }

    // A record whose counters disagree with its segments' statuses: written by an earlier
    // version while the window credited an article (its status set, its file's count not yet
    // raised) or reset a file (statuses cleared, count not yet). Its segments' statuses are
    // what the next start goes by: the file completes when its last pending article arrives,
    // neither never (one short for good) nor before it.
    void countersDisagreeingWithTheSegmentsAreRecounted_data()
    {
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<int>("counted");
        QTest::newRow("marked, not counted") << QList<int>{0} << 0;
        QTest::newRow("two marked, one counted") << QList<int>{1, 3} << 1;
        QTest::newRow("counted, marks cleared") << QList<int>{} << 2;
        QTest::newRow("all marked, none counted") << QList<int>{0, 1, 2, 3} << 0;
    }

    void countersDisagreeingWithTheSegmentsAreRecounted()
    {
        QFETCH(QList<int>, marked);
        QFETCH(int, counted);
        TempHome home;
        Queue saved;
        NzbFiles *nzb = saved.add(makeNzb(4, "short", 1));
        NzbFile *file = nzb->getFileAt(0);
        const QList<NzbSegment *> segments = file->getSegments();
        for (int index : marked)
            segments.at(index)->bDownloaded = true;
        file->iProcessed = counted;
        file->uiDownloaded = quint64(counted) * 1000;
        QVERIFY(saved.configuration.saveNzb(nzb));

        Queue loaded;
        loaded.load();
        QCOMPARE(loaded.configuration.listNzbFiles.size(), 1);
        NzbFiles *read = loaded.configuration.listNzbFiles.first();
        NzbFile *readFile = read->getFileAt(0);
        QCOMPARE(readFile->iProcessed, marked.size());
        QCOMPARE(read->uiDownloaded, quint64(marked.size()) * 1000);
        QList<NzbSegment *> pending;
        for (NzbSegment *segment : readFile->getSegments()) {
            if (!segment->bDownloaded)
                pending << segment;
        }
        QCOMPARE(readFile->isAllSegmentsProcessed(), pending.isEmpty());
        for (int i = 0; i < pending.size(); ++i) {
            QVERIFY2(!readFile->isAllSegmentsProcessed(), "complete before its last article");
            pending.at(i)->setDownloaded();
        }
        QVERIFY2(readFile->isAllSegmentsProcessed(), "one short for good");
        QCOMPARE(readFile->iProcessed, 4);
        QCOMPARE(readFile->uiDownloaded, quint64(4000));
        // An article marked downloaded before the record is not credited twice.
        readFile->getSegments().first()->setDownloaded();
        QCOMPARE(readFile->iProcessed, 4);
        QCOMPARE(read->uiDownloaded, quint64(4000));
    }

    // The window's road: records written by the writer thread from snapshots taken when asked.
    // Once the writes have ended the files are those the same NZBs give when saved at once.
    void backgroundWritesEndAsTheDirectOnes()
    {
        TempHome home;
        Queue queue;
        NzbFiles *one = queue.add(makeNzb(1, "one"));
        NzbFiles *two = queue.add(makeNzb(2, "two"));
        queue.configuration.saveInBackground(one);
        queue.configuration.saveInBackground(two);
        // Progress right after: coalesced, and on disk at the latest when the writes are flushed.
        for (int i = 0; i < 3; ++i) {
            one->getFileAt(quint64(i))->setDecoded(true);
            queue.configuration.scheduleSave(one);
        }
        two->strArchivePassword = "pw";
        queue.configuration.scheduleSave(two);
        queue.configuration.flushWrites();
        QCOMPARE(folderFiles(), QStringList({"Nzb_1", "Nzb_1.rec", "Nzb_2", "Nzb_2.rec"}));
        for (const NzbFiles *nzb : {one, two}) {
            const QString path = nzbFolder() + "/Nzb_" + QString::number(nzb->iQueueId);
            QCOMPARE(readFile(path), NzbConfiguration::recordFileContent(*nzb));
            QCOMPARE(readFile(path + ".rec"), NzbConfiguration::recordFileContent(*nzb));
        }

        // Without a flush, the timer writes the progress on its own.
        one->getFileAt(0)->setDecoded(false);
        queue.configuration.scheduleSave(one);
        QTRY_COMPARE_WITH_TIMEOUT(readFile(nzbFolder() + "/Nzb_1"), NzbConfiguration::recordFileContent(*one), 60000);
    }

    // Removals and rewrites asked for in the background come after the writes asked for before
    // them: a deleted NZB's record is not written again, a renumbered one moves.
    void backgroundOperationsKeepTheirOrder()
    {
        TempHome home;
        Queue queue;
        NzbFiles *gone = queue.add(makeNzb(0, "gone"));
        NzbFiles *moved = queue.add(makeNzb(1, "moved"));
        NzbFiles *finished = queue.add(makeNzb(2, "finished"));
        for (NzbFiles *nzb : queue.configuration.listNzbFiles)
            queue.configuration.saveInBackground(nzb);
        queue.configuration.scheduleSave(gone);
        queue.configuration.deleteInBackground(gone);
        queue.owned << gone;
        queue.configuration.scheduleSave(gone); // no longer in the saved queue: left alone
        moved->iQueueId = 0;
        finished->setFinished(true);
        queue.owned << finished;
        queue.configuration.scheduleSave(moved);
        queue.configuration.saveAllInBackground();
        queue.configuration.flushWrites();
        QCOMPARE(queue.configuration.listNzbFiles, QList<NzbFiles *>{moved});
        QCOMPARE(folderFiles(), QStringList({"Nzb_0", "Nzb_0.rec"}));
        QCOMPARE(readFile(nzbFolder() + "/Nzb_0"), NzbConfiguration::recordFileContent(*moved));
        QTest::qWait(50);
        QCOMPARE(folderFiles(), QStringList({"Nzb_0", "Nzb_0.rec"}));
    }

    // An NZB destroyed while its record waits in the writer's queue lives until it is written.
    void nzbDestroyedWhileItsRecordWaits()
    {
        TempHome home;
        NzbConfiguration configuration;
        QList<NzbFiles *> nzbs;
        for (int id = 0; id < 20; ++id) {
            nzbs << makeNzb(id, QString("nzb %1").arg(id), 40);
            configuration.listNzbFiles.append(nzbs.last());
            configuration.saveInBackground(nzbs.last());
        }
        const QByteArray last = NzbConfiguration::recordFileContent(*nzbs.last());
        configuration.listNzbFiles.clear();
        qDeleteAll(nzbs);
        configuration.flushWrites();
        QCOMPARE(readFile(nzbFolder() + "/Nzb_19"), last);
    }

    // A record whose files already hold it as it was written is not written again (the exit of a
    // big queue writes only what changed); one that changed, or whose files someone else
    // changed or removed, is.
    void unchangedRecordIsNotWrittenAgain()
    {
        TempHome home;
        Queue queue;
        NzbFiles *nzb = queue.add(makeNzb(0, "same"));
        QVERIFY(queue.configuration.saveAllNzbs());
        const QString record = nzbFolder() + "/Nzb_0";
        const QString backup = record + ".rec";
        const QByteArray written = identityOf(record) + identityOf(backup);
        QVERIFY(queue.configuration.saveAllNzbs());
        QVERIFY(queue.configuration.saveNzb(nzb));
        queue.configuration.saveInBackground(nzb);
        queue.configuration.flushWrites();
        QCOMPARE(identityOf(record) + identityOf(backup), written);

        nzb->strName = "changed";
        QVERIFY(queue.configuration.saveAllNzbs());
        QVERIFY(identityOf(record) != written.left(identityOf(record).size()));
        QCOMPARE(readFile(record), NzbConfiguration::recordFileContent(*nzb));

        flipByte(record, 3);
        QFile::remove(backup);
        QVERIFY(queue.configuration.saveAllNzbs());
        QCOMPARE(readFile(record), NzbConfiguration::recordFileContent(*nzb));
        QCOMPARE(readFile(backup), NzbConfiguration::recordFileContent(*nzb));
    }

    // The saved queue is a list that anyone may change: background writes follow it whether it
    // grew, lost an NZB or got it back.
    void backgroundWritesFollowTheSavedQueue()
    {
        TempHome home;
        Queue queue;
        NzbFiles *first = queue.add(makeNzb(0, "first"));
        queue.configuration.saveInBackground(first);
        NzbFiles *second = queue.add(makeNzb(1, "second"));
        queue.configuration.saveInBackground(second);
        queue.configuration.flushWrites();
        QCOMPARE(folderFiles(), QStringList({"Nzb_0", "Nzb_0.rec", "Nzb_1", "Nzb_1.rec"}));

        queue.configuration.listNzbFiles = QList<NzbFiles *>{second};
        queue.owned << first;
        const QByteArray before = readFile(nzbFolder() + "/Nzb_0");
        first->strName = "first again";
        queue.configuration.saveInBackground(first);
        queue.configuration.scheduleSave(first);
        queue.configuration.flushWrites();
        QCOMPARE(readFile(nzbFolder() + "/Nzb_0"), before);

        queue.owned.removeAll(first);
        queue.configuration.listNzbFiles.append(first);
        queue.configuration.saveInBackground(first);
        queue.configuration.flushWrites();
        QCOMPARE(readFile(nzbFolder() + "/Nzb_0"), NzbConfiguration::recordFileContent(*first));
    }

    void idIsWrittenUnsigned()
    {
        QCOMPARE(NzbConfiguration::recordFileName(-1), QString("Nzb_4294967295"));
        QCOMPARE(NzbConfiguration::recordFileName(5), QString("Nzb_5"));
    }
};

QTEST_GUILESS_MAIN(tst_NzbConfiguration)
#include "tst_NzbConfiguration.moc"
