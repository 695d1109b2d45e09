#include "engine/NntpSegmentDecoder.h"

#include "FileSizeLimit.h"
#include "SegmentBodyWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <thread>
#include <vector>

#include <sys/stat.h>

using Writer = SegmentBodyWriter;

namespace {

// Marker for the firstName column: decode() swaps it for the path of the input file, which the
// rows with no encoded header expect back as the first name.
const QString kInputPathMark = QStringLiteral("<input>");

// The rows rely on equal size and seed giving equal bytes, so a row can build its expected file
// from a second call, as the LF-in-length row does with seed 3.
QByteArray randomBytes(int size, quint32 seed)
{
    return Writer::randomBytes(size, seed);
}

// Returns 256 * rounds bytes, the values 0 to 255 in turn, so with rounds 8 (2048 bytes) every
// byte value, including those yEnc has to escape, goes through encoder and decoder.
QByteArray everyByteValue(int rounds)
{
    QByteArray bytes;
    for (int r = 0; r < rounds; ++r) {
        for (int v = 0; v < 256; ++v)
            bytes.append(char(v));
    }
    return bytes;
}

QByteArray textLines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "Line " + QByteArray::number(i) + " of a plain text article.\r\n";
    return text;
}

// Builds the name-to-content map of the existingFiles and expectedFiles columns; a name given
// twice keeps only its last content.
QVariantMap files(std::initializer_list<std::pair<QString, QByteArray>> list)
{
    QVariantMap map;
    for (const auto &entry : list)
        map.insert(entry.first, entry.second);
    return map;
}

// True only when the file opened and every byte was written; callers wrap it in QVERIFY so a
// failed setup stops the row.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Gives an empty array both for an empty file and for one that cannot be opened, which is why
// existence is checked apart, through entriesOf.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A body whose segment file's length field holds one LF byte (length 0x0Axx): a line of blanks
// after the article makes up the length.
QByteArray withLineFeedInLength(const QByteArray &leadingText, const QByteArray &article)
{
    // Worked example: with 100 bytes of text, length is 0x0A00 = 2560 and 2458 blanks follow, so
    // text, blanks and the final CRLF add up to exactly 2560 bytes.
    const QByteArray text = leadingText + article;
    // At least 0x0A00 so the high byte is 0x0A, and at least two more than the text so the closing
    // CRLF still fits.
    const int length = std::max(0x0A00, int(text.size()) + 2);
    // Keeps the length between 0x0A00 and 0x0AFF with a low byte other than 0x0A, so exactly one
    // byte of the field is an LF; a longer article trips the assert.
    Q_ASSERT(length < 0x0B00 && (length & 0xFF) != 0x0A);
    return text + QByteArray(length - text.size() - 2, ' ') + "\r\n";
}

} // namespace

// The decode table covers the format rules; every other slot builds its own input in its own
// QTemporaryDir, so no two cases share files.
class tst_NntpSegmentDecoder : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();

    void missingInputGivesThreeAndCreatesNothing();
    void inputThatCannotBeReadGivesFive();
    void outputFolderIsCreatedWithItsParents();
    void unusableOutputPlace_data();
    void unusableOutputPlace();
    void outParametersAreClearedOnEntry();
    void lineLongerThanOneReadBlock();
    void largeFileInPartsDecodedInRandomOrder();
    void concurrentCallsDoNotInterfere();
    void boundedOutput_data();
    void boundedOutput();
    void partThatCannotBePlacedFails();
    void outputThatCannotBeWrittenFails_data();
    void outputThatCannotBeWrittenFails();
    void callerChoosesTheOutputName_data();
    void callerChoosesTheOutputName();

    void sanitizeFileName_data();
    void sanitizeFileName();

private:
    // Gathers the out parameters and the DecodedPart list of one decodeSegmentFile call.
    struct Run
    {
        // Starts at -1, a value none of the cases expects.
        int result = -1;
        QString firstName;
        QString outName;
        QString error;
        // Filled through SegmentDecodeOptions::decodedParts; decode() checks each entry against
        // the file it names.
        QVector<DecodedPart> parts;
    };
    static Run decodeFile(const QString &input, const QString &folder, const QString &subject);
    static QStringList entriesOf(const QString &folder);
};

// Passes the address of run.parts in the options so the decoder appends to the Run that is
// returned; all other options keep their defaults.
tst_NntpSegmentDecoder::Run tst_NntpSegmentDecoder::decodeFile(const QString &input, const QString &folder,
                                                               const QString &subject)
{
    Run run;
    SegmentDecodeOptions options;
    options.decodedParts = &run.parts;
    run.result = NntpSegmentDecoder::decodeSegmentFile(input, folder, subject, run.firstName, run.outName, run.error,
                                                       options);
    return run;
}

QStringList tst_NntpSegmentDecoder::entriesOf(const QString &folder)
{
    // Hidden and system entries are listed too, so a stray file the decoder leaves shows up;
    // sorting makes the list comparable with the sorted expected names.
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Each row gives the segment file bytes, the subject, files placed in the download folder
// beforehand, and the expected code, first name, output name, error text and download folder
// contents.
void tst_NntpSegmentDecoder::decode_data()
{
    QTest::addColumn<QByteArray>("segmentFile");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QVariantMap>("existingFiles");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("outName");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QVariantMap>("expectedFiles");

    // 3000 random bytes with seed 1; most yEnc rows encode these and compare against slices of
    // them.
    const QByteArray data = randomBytes(3000, 1);
    const QByteArray three("\x01\xFF\x3D", 3);
    const QVariantMap none;

    // yEnc, single part.
    QTest::newRow("yenc three bytes") << Writer::segmentFile(Writer::yencSinglePart("abc.bin", three)) << QString()
                                      << none << 0 << "abc.bin" << "abc.bin" << QString() << files({{"abc.bin", three}});
    QTest::newRow("yenc single part") << Writer::segmentFile(Writer::yencSinglePart("abc.bin", data)) << QString()
                                      << none << 0 << "abc.bin" << "abc.bin" << QString() << files({{"abc.bin", data}});
    // Every byte value eight times in lines of 61, so line breaks fall at shifting points among
    // escaped and plain bytes.
    QTest::newRow("yenc every byte value, lines of 61")
        << Writer::segmentFile(Writer::yencSinglePart("all.bin", everyByteValue(8), 61)) << QString() << none << 0
        << "all.bin" << "all.bin" << QString() << files({{"all.bin", everyByteValue(8)}});
    // A crc32 that does not match still leaves the whole file written; only the code changes, to
    // 1.
    QTest::newRow("yenc wrong crc32 still writes")
        << Writer::segmentFile(Writer::yencSinglePartWithEnd("abc.bin", data, "size=3000 crc32=12345678")) << QString()
        << none << 1 << "abc.bin" << "abc.bin" << QString() << files({{"abc.bin", data}});
    // A crc32 written in upper case hex must still compare equal and give 0.
    QTest::newRow("yenc crc32 in capitals")
        << Writer::segmentFile(Writer::yencSinglePartWithEnd(
               "abc.bin", data, "size=3000 crc32=" + Writer::crcText(Writer::crcOf(data)).toUpper()))
        << QString() << none << 0 << "abc.bin" << "abc.bin" << QString() << files({{"abc.bin", data}});
    // A crc32 that is not hex counts as a mismatch (1), not as an absent CRC.
    QTest::newRow("yenc crc32 no number")
        << Writer::segmentFile(Writer::yencSinglePartWithEnd("abc.bin", data, "size=3000 crc32=xyz")) << QString()
        << none << 1 << "abc.bin" << "abc.bin" << QString() << files({{"abc.bin", data}});
    // With no crc32 on the end line nothing is compared and the code is 0.
    QTest::newRow("yenc without crc")
        << Writer::segmentFile(Writer::yencSinglePartWithEnd("abc.bin", data, "size=3000")) << QString() << none << 0
        << "abc.bin" << "abc.bin" << QString() << files({{"abc.bin", data}});
    {
        QByteArray body = Writer::yencSinglePartWithEnd("abc.bin", data, "size=3000 crc32=00000000");
        // Chopping the final CRLF leaves the end line unterminated; the row expects its crc32 of
        // zeros to be read all the same and found wrong (1).
        body.chop(2);
        QTest::newRow("yenc last line without line end is examined")
            << Writer::segmentFile(body) << QString() << none << 1 << "abc.bin" << "abc.bin" << QString()
            << files({{"abc.bin", data}});
    }

    // yEnc escapes and line bytes.
    const auto escapeHeader = [](int size) {
        // Header for the hand-written bodies below: line=128, the given size and the file e.bin.
        return "=ybegin line=128 size=" + QByteArray::number(size) + " name=e.bin\r\n";
    };
    // After an escape yEnc subtracts 64 and then 42: '}' is 0x7D, and 0x7D - 64 - 42 = 0x13.
    QTest::newRow("yenc escaped byte") << Writer::segmentFile(escapeHeader(1) + "=}\r\n=yend size=1\r\n") << QString()
                                       << none << 0 << "e.bin" << "e.bin" << QString()
                                       << files({{"e.bin", QByteArray("\x13")}});
    // 'k' is 0x6B and 0x6B - 42 = 0x41, an 'A'; the '=' ending the first line has nothing after it
    // on that line and is dropped, so two bytes result.
    QTest::newRow("yenc escape ending a line is dropped")
        << Writer::segmentFile(escapeHeader(2) + "k=\r\nk\r\n=yend size=2\r\n") << QString() << none << 0 << "e.bin"
        << "e.bin" << QString() << files({{"e.bin", QByteArray("AA")}});
    // The second '=' (0x3D) follows an escape: 0x3D - 64 - 42 = -45, which is 0xD3 modulo 256.
    QTest::newRow("yenc escaped equals sign")
        << Writer::segmentFile(escapeHeader(1) + "==\r\n=yend size=1\r\n") << QString() << none << 0 << "e.bin" << "e.bin"
        << QString() << files({{"e.bin", QByteArray("\xD3")}});
    // Only CRLF or LF ends a line: a lone CR gives 0x0D - 42 = 0xE3 and a TAB gives 0x09 - 42 =
    // 0xDF modulo 256, and the CR right before the CRLF is data too.
    QTest::newRow("yenc CR and TAB inside a line are data")
        << Writer::segmentFile(escapeHeader(6) + "k\rk\tk\r\r\n=yend size=6\r\n") << QString() << none << 0 << "e.bin"
        << "e.bin" << QString() << files({{"e.bin", QByteArray("A\xE3" "A\xDF" "A\xE3")}});
    // Every CRLF becomes LF, header and end lines included; the decoded bytes must not change.
    QTest::newRow("yenc LF-only line ends")
        << Writer::segmentFile(Writer::yencSinglePart("lf.bin", data).replace("\r\n", "\n")) << QString() << none << 0
        << "lf.bin" << "lf.bin" << QString() << files({{"lf.bin", data}});

    // yEnc, multi-part.
    Writer::YencPart second;
    second.number = 2;
    second.total = 3;
    second.begin = 1001;
    second.end = 2000;
    // Part 2 covers bytes 1001 to 2000 (1-based) of 3000; the expected new file is 1000 zero bytes
    // and then the part, as writing at offset 1000 of an empty file leaves a zero-filled gap.
    const QByteArray secondAtOffset = QByteArray(1000, '\0') + data.mid(1000, 1000);
    QTest::newRow("yenc part 2 written at its offset")
        << Writer::segmentFile(Writer::yencMultiPart("abc.bin", data, second)) << QString() << none << 0 << "abc.bin"
        << "abc.bin" << QString() << files({{"abc.bin", secondAtOffset}});
    // The two flags give an end line carrying only the whole file's crc32; the row expects that
    // value not to be compared with the part, so the code stays 0.
    QTest::newRow("yenc part with only the file's crc32 is not a CRC error")
        << Writer::segmentFile(Writer::yencMultiPart("abc.bin", data, second, false, true)) << QString() << none << 0
        << "abc.bin" << "abc.bin" << QString() << files({{"abc.bin", secondAtOffset}});
    {
        QByteArray body = Writer::yencMultiPart("abc.bin", data, second, true, true);
        // A '1' put ahead of the pcrc32 digits makes it wrong; the bytes are still written and the
        // code is 1.
        body.replace("pcrc32=", "pcrc32=1");
        QTest::newRow("yenc part with wrong pcrc32")
            << Writer::segmentFile(body) << QString() << none << 1 << "abc.bin" << "abc.bin" << QString()
            << files({{"abc.bin", secondAtOffset}});
    }
    {
        const QByteArray part = data.left(2500);
        // Doubled blanks between keys and after '=' must still parse: part 1 covers bytes 1 to
        // 2500 of a file said to be 5000 bytes, and the name keeps its inner blank. The file ends
        // after the 2500 bytes written; the header size does not lengthen it.
        const QByteArray body = "=ybegin  part=1  line= 128 size= 5000 name=a b.rar\r\n"
                                "=ypart begin=1 end=2500\r\n"
            + Writer::yencLines(part) + "=yend size=2500 part=1 pcrc32=" + Writer::crcText(Writer::crcOf(part)) + "\r\n";
        QTest::newRow("yenc header with extra blanks") << Writer::segmentFile(body) << QString() << none << 0 << "a b.rar"
                                                       << "a b.rar" << QString() << files({{"a b.rar", part}});
        // Part 2 is the single byte at 5000, the last position the header size allows: 4999 zero
        // bytes precede it, so an offset equal to the size is in range.
        const QByteArray last = "=ybegin  part=2  line= 128 size= 5000 name=a b.rar\r\n"
                                "=ypart begin=5000 end=5000\r\n"
            + Writer::yencLines("L") + "=yend size=1 part=2\r\n";
        QTest::newRow("yenc part at the last byte of the header's size")
            << Writer::segmentFile(last) << QString() << none << 0 << "a b.rar" << "a b.rar" << QString()
            << files({{"a b.rar", QByteArray(4999, '\0') + "L"}});
    }
    {
        // first covers bytes 1 to 1500 and rest 1501 to 3000; both sections in one body write into
        // the same file, which must come out whole.
        Writer::YencPart first;
        first.total = 2;
        first.end = 1500;
        Writer::YencPart rest = first;
        rest.number = 2;
        rest.begin = 1501;
        rest.end = 3000;
        QTest::newRow("yenc two parts of one file in one body")
            << Writer::segmentFile(Writer::yencMultiPart("abc.bin", data, first)
                                   + Writer::yencMultiPart("abc.bin", data, rest))
            << QString() << none << 0 << "abc.bin" << "abc.bin" << QString() << files({{"abc.bin", data}});
    }
    // Two single-part sections for different files: the first name is the first section's file,
    // the output name the second's.
    QTest::newRow("yenc two files in one body")
        << Writer::segmentFile(Writer::yencSinglePart("a.bin", data.left(10)) + Writer::yencSinglePart("b.bin", data))
        << QString() << none << 0 << "a.bin" << "b.bin" << QString()
        << files({{"a.bin", data.left(10)}, {"b.bin", data}});

    // yEnc part offsets out of range fail the segment.
    const auto partAt = [&data](const QByteArray &partLine) {
        // Builds part 1 of a 3000-byte file carrying 100 bytes, with the =ypart line the row
        // passes in.
        return Writer::segmentFile("=ybegin part=1 line=128 size=3000 name=abc.bin\r\n" + partLine + "\r\n"
                                   + Writer::yencLines(data.left(100)) + "=yend size=100 part=1\r\n");
    };
    const QString badOffset = QStringLiteral("Invalid yEnc part offset");
    // Begin 0 lies outside the 1-based range: code 5 with the offset error, and abc.bin is
    // expected to exist but stay empty, so the file is opened before the offset is refused.
    QTest::newRow("yenc part begin 0") << partAt("=ypart begin=0 end=100") << QString() << none << 5 << "abc.bin"
                                       << "abc.bin" << badOffset << files({{"abc.bin", QByteArray()}});
    QTest::newRow("yenc part begin past the size") << partAt("=ypart begin=3001 end=3100") << QString() << none << 5
                                                   << "abc.bin" << "abc.bin" << badOffset
                                                   << files({{"abc.bin", QByteArray()}});
    // A begin of nine trillion, far past any real file, is refused the same way and nothing is
    // written.
    QTest::newRow("yenc part begin far away") << partAt("=ypart begin=9000000000000 end=9000000000100") << QString()
                                              << none << 5 << "abc.bin" << "abc.bin" << badOffset
                                              << files({{"abc.bin", QByteArray()}});
    // A begin that is not a number, and on the next row a negative one, give the same code and
    // error.
    QTest::newRow("yenc part begin no number") << partAt("=ypart begin=x end=100") << QString() << none << 5
                                               << "abc.bin" << "abc.bin" << badOffset
                                               << files({{"abc.bin", QByteArray()}});
    QTest::newRow("yenc part begin negative") << partAt("=ypart begin=-5 end=100") << QString() << none << 5
                                              << "abc.bin" << "abc.bin" << badOffset
                                              << files({{"abc.bin", QByteArray()}});

    // yEnc headers that announce other sizes than the article holds: the article is damaged (7),
    // its bytes are written as far as its part reaches, never beyond.
    const QByteArray crc600 = "crc32=" + Writer::crcText(Writer::crcOf(data.left(600)));
    // The same CRC text as crc600, keyed as pcrc32 for part end lines.
    const QByteArray pcrc600 = "p" + crc600;
    // Single-part body whose header size and number of encoded bytes may differ; end holds the end
    // line or nothing.
    const auto single = [&data](int headerSize, int bytes, const QByteArray &end) {
        return Writer::segmentFile("=ybegin line=128 size=" + QByteArray::number(headerSize) + " name=abc.bin\r\n"
                                   + Writer::yencLines(data.left(bytes)) + end);
    };
    // Part 1 of 3 with header size, =ypart line, encoded lines and end line all chosen by the row,
    // so each can disagree with the others.
    const auto part = [&data](qint64 size, const QByteArray &partLine, const QByteArray &lines, const QByteArray &end) {
        return Writer::segmentFile("=ybegin part=1 total=3 line=128 size=" + QByteArray::number(size)
                                   + " name=abc.bin\r\n" + partLine + "\r\n" + lines + end);
    };
    // 600 of 3000 bytes with an end line that admits 600: still damaged (7), and the 600 bytes are
    // written.
    QTest::newRow("yenc single part shorter than its size, end says so")
        << single(3000, 600, "=yend size=600 " + crc600 + "\r\n") << QString() << none << 7 << "abc.bin" << "abc.bin"
        << QString() << files({{"abc.bin", data.left(600)}});
    QTest::newRow("yenc single part shorter than its size and its end")
        << single(3000, 600, "=yend size=3000 " + crc600 + "\r\n") << QString() << none << 7 << "abc.bin"
        << "abc.bin" << QString() << files({{"abc.bin", data.left(600)}});
    // The header says 600 while 3000 bytes arrive with a matching crc32: only the first 600 reach
    // the file, and the code is 7.
    QTest::newRow("yenc single part longer than its size")
        << single(600, 3000, "=yend size=3000 crc32=" + Writer::crcText(Writer::crcOf(data)) + "\r\n") << QString()
        << none << 7 << "abc.bin" << "abc.bin" << QString() << files({{"abc.bin", data.left(600)}});
    // All 3000 bytes with a matching crc32, but an end size of 2999: that mismatch alone gives 7,
    // while the whole file is written.
    QTest::newRow("yenc single part whose end size is one short")
        << single(3000, 3000, "=yend size=2999 crc32=" + Writer::crcText(Writer::crcOf(data)) + "\r\n") << QString()
        << none << 7 << "abc.bin" << "abc.bin" << QString() << files({{"abc.bin", data}});
    // No end line after 1536 bytes: what arrived is kept and the code is 7.
    QTest::newRow("yenc single part cut before its end line")
        << single(3000, 1536, QByteArray()) << QString() << none << 7 << "abc.bin" << "abc.bin" << QString()
        << files({{"abc.bin", data.left(1536)}});
    // Even with every byte present, a missing end line gives 7.
    QTest::newRow("yenc single part whole but without its end line")
        << single(3000, 3000, QByteArray()) << QString() << none << 7 << "abc.bin" << "abc.bin" << QString()
        << files({{"abc.bin", data}});
    // Range 1 to 1000 carrying 600 bytes with a pcrc32 matching those 600: a matching CRC does not
    // hide the short part.
    QTest::newRow("yenc part shorter than its range, matching pcrc32")
        << part(3000, "=ypart begin=1 end=1000", Writer::yencLines(data.left(600)), "=yend size=600 part=1 " + pcrc600 + "\r\n")
        << QString() << none << 7 << "abc.bin" << "abc.bin" << QString() << files({{"abc.bin", data.left(600)}});
    // Range 1 to 1000 carrying 2000 bytes, over an existing file of 3000 'Z': bytes 1 to 1000 are
    // replaced and the 'Z' bytes from 1001 on stay, so the surplus never reaches the next part's
    // range.
    QTest::newRow("yenc part longer than its range keeps off the next part")
        << part(3000, "=ypart begin=1 end=1000", Writer::yencLines(data.left(2000)),
                "=yend size=2000 part=1 pcrc32=" + Writer::crcText(Writer::crcOf(data.left(2000))) + "\r\n")
        << QString() << files({{"abc.bin", QByteArray(3000, 'Z')}}) << 7 << "abc.bin" << "abc.bin" << QString()
        << files({{"abc.bin", data.left(1000) + QByteArray(2000, 'Z')}});
    // Part 2 (1001 to 2000) lost the 128 bytes between offsets 1512 and 1640: the remaining 512 +
    // 360 = 872 bytes are written back to back from offset 1000, and the file's crc32 alone does
    // not turn this into a CRC error.
    QTest::newRow("yenc part that lost lines, with only the file's crc32")
        << part(3000, "=ypart begin=1001 end=2000", Writer::yencLines(data.mid(1000, 512)) + Writer::yencLines(data.mid(1640, 360)),
                "=yend size=1000 part=2 crc32=" + Writer::crcText(Writer::crcOf(data)) + "\r\n")
        << QString() << none << 7 << "abc.bin" << "abc.bin" << QString()
        << files({{"abc.bin", QByteArray(1000, '\0') + data.mid(1000, 512) + data.mid(1640, 360)}});
    // A pcrc32 matching all 1000 bytes, yet an end size of 999: 7, with the file as in the
    // whole-part row.
    QTest::newRow("yenc part whose end size is one short")
        << part(3000, "=ypart begin=1001 end=2000", Writer::yencLines(data.mid(1000, 1000)),
                "=yend size=999 part=2 pcrc32=" + Writer::crcText(Writer::crcOf(data.mid(1000, 1000))) + "\r\n")
        << QString() << none << 7 << "abc.bin" << "abc.bin" << QString() << files({{"abc.bin", secondAtOffset}});
    // Range 1001 to 2000 in a file said to hold 1500 bytes: only 500 bytes are written, so the
    // file ends at 1500.
    QTest::newRow("yenc part ending beyond the file's size")
        << part(1500, "=ypart begin=1001 end=2000", Writer::yencLines(data.mid(1000, 1000)),
                "=yend size=1000 part=2 pcrc32=" + Writer::crcText(Writer::crcOf(data.mid(1000, 1000))) + "\r\n")
        << QString() << none << 7 << "abc.bin" << "abc.bin" << QString()
        << files({{"abc.bin", QByteArray(1000, '\0') + data.mid(1000, 500)}});
    // Five data bytes arrive before the =ypart line of part 2 (bytes 6 to 10); the row expects all
    // ten bytes in order and the code 7.
    QTest::newRow("yenc data before the part line")
        << Writer::segmentFile("=ybegin part=2 total=2 line=128 size=10 name=abc.bin\r\n" + Writer::yencLines(data.left(5))
                               + "=ypart begin=6 end=10\r\n" + Writer::yencLines(data.mid(5, 5)) + "=yend size=5 part=2\r\n")
        << QString() << none << 7 << "abc.bin" << "abc.bin" << QString() << files({{"abc.bin", data.left(10)}});
    // An end of 1000 before a begin of 1001: the file is created, nothing is written, and the code
    // is 7.
    QTest::newRow("yenc part ending before it begins")
        << part(3000, "=ypart begin=1001 end=1000", Writer::yencLines(data.mid(1000, 100)), "=yend size=100 part=2\r\n")
        << QString() << none << 7 << "abc.bin" << "abc.bin" << QString() << files({{"abc.bin", QByteArray()}});

    // yEnc headers that open no output.
    QTest::newRow("yenc header without size, with data")
        << Writer::segmentFile("=ybegin line=128 name=x.bin\r\n" + Writer::yencLines(data) + "=yend\r\n") << QString()
        << none << 5 << QString() << QString() << "yEnc data without an output file" << none;
    // Unlike the row above, whose data without a size fails with 5 and no names, a header with
    // neither line nor data gives 0, empty names and no file.
    QTest::newRow("yenc header without line, no data")
        << Writer::segmentFile("=ybegin size=3 name=x.bin\r\n=yend size=3\r\n") << QString() << none << 0 << QString()
        << QString() << QString() << none;

    // Output names.
    QTest::newRow("yenc name cleaned") << Writer::segmentFile(Writer::yencSinglePart("x:y?.rar", three)) << QString()
                                       << none << 0 << "xy.rar" << "xy.rar" << QString() << files({{"xy.rar", three}});
    // The name cleans to xy.rar, but the subject 'Some post' does not hold it, so the subject
    // becomes the output name.
    QTest::newRow("yenc name the subject lacks") << Writer::segmentFile(Writer::yencSinglePart("x:y?.rar", three))
                                                 << "Some post" << none << 0 << "Some post" << "Some post" << QString()
                                                 << files({{"Some post", three}});
    // The subject holds the name, differing only in case, so the yEnc name is kept.
    QTest::newRow("yenc name the subject holds in other case")
        << Writer::segmentFile(Writer::yencSinglePart("abc.bin", three)) << "[1/3] - \"ABC.BIN\" yEnc (1/1)" << none << 0
        << "abc.bin" << "abc.bin" << QString() << files({{"abc.bin", three}});
    // The subject lacks abc.bin, so it becomes the name, with '/', ':', '"' and '?' removed: 'ab
    // post'.
    QTest::newRow("yenc subject with forbidden characters")
        << Writer::segmentFile(Writer::yencSinglePart("abc.bin", three)) << "a/b: \"post\"?" << none << 0 << "ab post"
        << "ab post" << QString() << files({{"ab post", three}});
    // A UTF-8 name with non-ASCII letters and a blank passes through unchanged.
    QTest::newRow("yenc name with blanks and UTF-8")
        << Writer::segmentFile(Writer::yencSinglePart(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e 2.mkv"), three))
        << QString() << none << 0 << QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e 2.mkv")
        << QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e 2.mkv") << QString()
        << files({{QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e 2.mkv"), three}});
    // Header bytes that are not valid UTF-8 are expected back read as Latin-1, the expected name
    // being given in UTF-8 form.
    QTest::newRow("yenc name in Latin-1")
        << Writer::segmentFile("=ybegin line=128 size=3 name=caf\xE9.txt\r\n" + Writer::yencLines(three) + "=yend size=3\r\n")
        << QString() << none << 0 << QString::fromUtf8("caf\xC3\xA9.txt") << QString::fromUtf8("caf\xC3\xA9.txt")
        << QString() << files({{QString::fromUtf8("caf\xC3\xA9.txt"), three}});
    // The slashes are removed but not the dots, so '../../escape.bin' becomes '....escape.bin'
    // inside the download folder.
    QTest::newRow("yenc path in name stays in the folder")
        << Writer::segmentFile(Writer::yencSinglePart("../../escape.bin", three)) << QString() << none << 0
        << "....escape.bin" << "....escape.bin" << QString() << files({{"....escape.bin", three}});

    // Names that cannot name a plain file fall back to the subject, or fail.
    const QString badName = QStringLiteral("Invalid output file name");
    // Names still unusable once cleaned: dot names, an empty one, a lone slash (empty after
    // cleaning), a tab or another control character, and blanks only.
    const QList<std::pair<const char *, QString>> hostileNames = {
        {"dot dot", ".."}, {"dot", "."}, {"empty", ""}, {"only a slash", "/"}, {"tab", "a\tb"},
        {"control character", QString::fromLatin1("\x01x")}, {"blanks only", "  "}};
    for (const auto &name : hostileNames) {
        const QByteArray file = Writer::segmentFile(Writer::yencSinglePart(name.second, three));
        // Without a subject each of them gives 5, the name error and no file.
        QTest::addRow("yenc name %s without subject", name.first)
            << file << QString() << none << 5 << QString() << QString() << badName << none;
        // A usable subject becomes the file name; '..' inside a longer name is accepted.
        QTest::addRow("yenc name %s with subject", name.first)
            << file << "post .. 1" << none << 0 << "post .. 1" << "post .. 1" << QString() << files({{"post .. 1", three}});
    }
    // Name and subject both '..' leave nothing to fall back on: 5.
    QTest::newRow("yenc name and subject both unusable")
        << Writer::segmentFile(Writer::yencSinglePart("..", three)) << ".." << none << 5 << QString() << QString()
        << badName << none;

    // Header search and the 11-line rule.
    QTest::newRow("plain text") << Writer::segmentFile(textLines(20)) << QString() << none << 2 << kInputPathMark
                                << QString() << QString() << none;
    // An empty body and an empty file with no segment wrapper at all behave as plain text: 2, with
    // the input path as first name.
    QTest::newRow("empty body") << Writer::segmentFile(QByteArray()) << QString() << none << 2 << kInputPathMark
                                << QString() << QString() << none;
    QTest::newRow("empty file") << QByteArray() << QString() << none << 2 << kInputPathMark << QString() << QString()
                                << none;
    QTest::newRow("header on line 11") << Writer::segmentFile(textLines(10) + Writer::yencSinglePart("abc.bin", three))
                                       << QString() << none << 0 << "abc.bin" << "abc.bin" << QString()
                                       << files({{"abc.bin", three}});
    QTest::newRow("header on line 12") << Writer::segmentFile(textLines(11) + Writer::yencSinglePart("abc.bin", three))
                                       << QString() << none << 2 << kInputPathMark << QString() << QString() << none;
    QTest::newRow("length field with LF, header on line 1")
        << Writer::segmentFile(withLineFeedInLength(QByteArray(), Writer::yencSinglePart("abc.bin", randomBytes(2400, 3))))
        << QString() << none << 0 << "abc.bin" << "abc.bin" << QString()
        << files({{"abc.bin", randomBytes(2400, 3)}});
    QTest::newRow("length field with LF, header on body line 10")
        << Writer::segmentFile(withLineFeedInLength(textLines(9), Writer::yencSinglePart("abc.bin", three))) << QString()
        << none << 0 << "abc.bin" << "abc.bin" << QString() << files({{"abc.bin", three}});
    QTest::newRow("length field with LF, header on body line 11")
        << Writer::segmentFile(withLineFeedInLength(textLines(10), Writer::yencSinglePart("abc.bin", three)))
        << QString() << none << 2 << kInputPathMark << QString() << QString() << none;

    // uuencode.
    const QByteArray picture = randomBytes(100, 4);
    // 100 random bytes with seed 4, wrapped in a begin line, encoded lines and an end.
    QTest::newRow("uuencode") << Writer::segmentFile(Writer::uuencodeFile("pic.jpg", picture)) << QString() << none << 0
                              << "pic.jpg" << "pic.jpg" << QString() << files({{"pic.jpg", picture}});
    // Encoded lines after the end line are not decoded into the file.
    QTest::newRow("uuencode lines after end are ignored")
        << Writer::segmentFile(Writer::uuencodeFile("pic.jpg", picture) + Writer::uuencodeLines("more")) << QString()
        << none << 0 << "pic.jpg" << "pic.jpg" << QString() << files({{"pic.jpg", picture}});
    {
        const QByteArray lines = Writer::uuencodeLines(picture.left(45));
        // 'M' announces 45 bytes (0x4D - 32), but its 60 lowercase 'a' are outside the uuencode
        // alphabet: the line is skipped and the lines around it are kept, giving the first 45
        // bytes twice.
        const QByteArray body = "begin 644 pic.jpg\r\n" + lines + "M" + QByteArray(60, 'a') + "\r\n" + lines + "`\r\nend\r\n";
        QTest::newRow("uuencode line with a character outside the alphabet is skipped")
            << Writer::segmentFile(body) << QString() << none << 0 << "pic.jpg" << "pic.jpg" << QString()
            << files({{"pic.jpg", picture.left(45) + picture.left(45)}});
    }
    {
        // "*" announces 10 bytes; 13 characters give three groups (9 bytes), then the fourth fails.
        const QByteArray shortLine = Writer::uuencodeLines(picture.left(10)).left(13);
        const QByteArray body = "begin 644 pic.jpg\r\n" + Writer::uuencodeLines(picture.left(45)) + shortLine + "\r\n"
            + Writer::uuencodeLines(picture.mid(45)) + "`\r\nend\r\n";
        // The short line stops the decode with 5 and the listed error text; the 45 bytes before it
        // and the 9 decoded from it stay, and later lines are not written.
        QTest::newRow("uuencode line ending too early") << Writer::segmentFile(body) << QString() << none << 5
                                                        << "pic.jpg" << "pic.jpg" << "34"
                                                        << files({{"pic.jpg", picture.left(45) + picture.left(9)}});
    }
    {
        // A body cut short is a damaged article (8), whatever it decoded: without its "end" line,
        // or with a line shorter than its length character says (skipped, its bytes lost).
        const QByteArray lines = Writer::uuencodeLines(picture); // lines of 61, 61 and 17 characters
        const QByteArray head = "begin 644 pic.jpg\r\n";
        // 63 is the first line with its CRLF; 30 more characters cut the second line, which a CRLF
        // then ends.
        const QByteArray secondCut = lines.left(63 + 30) + "\r\n";
        // Every line present but no '`' and end lines: all bytes decoded, still 8.
        QTest::newRow("uuencode cut before its end line")
            << Writer::segmentFile(head + lines) << QString() << none << 8 << "pic.jpg" << "pic.jpg" << QString()
            << files({{"pic.jpg", picture}});
        // The cut after 30 characters of the second line has no line end: only the first line's 45
        // bytes are written.
        QTest::newRow("uuencode cut in the middle of a line")
            << Writer::segmentFile(head + lines.left(63 + 30)) << QString() << none << 8 << "pic.jpg" << "pic.jpg"
            << QString() << files({{"pic.jpg", picture.left(45)}});
        // Blanks and a tab after 'end' still end the body: 0.
        QTest::newRow("uuencode end line with trailing blanks")
            << Writer::segmentFile(head + lines + "`\r\nend \t\r\n") << QString() << none << 0 << "pic.jpg" << "pic.jpg"
            << QString() << files({{"pic.jpg", picture}});
        // The cut second line is skipped, then lines.mid(126) follows (126 = two lines of 63, so
        // from the third line) with a proper end: bytes 45 to 89 are lost and the code is 8.
        QTest::newRow("uuencode line shorter than its length character, then its end")
            << Writer::segmentFile(head + secondCut + lines.mid(126) + "`\r\nend\r\n") << QString() << none << 8
            << "pic.jpg" << "pic.jpg" << QString() << files({{"pic.jpg", picture.left(45) + picture.mid(90)}});
    }

    // MIME base64. Every body ends with its line break, as a server sends every article.
    const QByteArray archive = randomBytes(400, 5);
    // 400 random bytes (seed 5) as an attachment whose filename is quoted; the quotes are not part
    // of the output name.
    QTest::newRow("mime base64") << Writer::segmentFile(Writer::mimeBase64("\"file.zip\"", archive)) << QString() << none
                                 << 0 << "file.zip" << "file.zip" << QString() << files({{"file.zip", archive}});
    // Single quotes around the name are removed as well.
    QTest::newRow("mime name in single quotes") << Writer::segmentFile(Writer::mimeBase64("'file.zip'", archive))
                                                << QString() << none << 0 << "file.zip" << "file.zip" << QString()
                                                << files({{"file.zip", archive}});
    {
        QByteArray body = Writer::mimeBase64("file.zip", archive);
        // Base64 lines hold 76 characters, 57 bytes; this finds where the second line starts.
        const int secondLine = body.indexOf(archive.toBase64().mid(76, 76));
        body.remove(secondLine + 75, 1); // a line of 75 characters is not decoded
        // The 75-character second line is dropped, so bytes 57 to 113 are missing and the code is
        // 8.
        QTest::newRow("mime base64 line of 75 characters ignored, the article damaged")
            << Writer::segmentFile(body) << QString() << none << 8 << "file.zip" << "file.zip" << QString()
            << files({{"file.zip", archive.left(57) + archive.mid(114)}});
    }
    {
        // In a multipart body (its parts between boundary lines) an attachment is whole when the
        // boundary line of the next part, or the closing one, closes it, when it holds the size
        // its headers give, or when its data ends in the padding of its last group. A cut at any
        // byte leaves a last line shorter than the others: that proves nothing. Without any of
        // them, the attachment is taken for cut short (8).
        const QByteArray body = Writer::mimeBase64("file.zip", archive); // 400 bytes: the last group padded
        // The closing boundary mimeBase64 ends with, with the line break before it, so unclosed
        // can strip it off.
        const QByteArray closing = "\r\n--=_boundary--\r\n";
        // Drops the last closing.size() bytes of the body.
        const auto unclosed = [&closing](const QByteArray &whole) { return whole.left(whole.size() - closing.size()); };
        // Cut after 3 * 76 characters: three whole lines, 3 * 57 = 171 bytes, and no boundary,
        // padding or size: 8.
        QTest::newRow("mime base64 cut between two lines")
            << Writer::segmentFile(Writer::base64CutAfter(body, 3 * 76)) << QString() << none << 8 << "file.zip"
            << "file.zip" << QString() << files({{"file.zip", archive.left(171)}});
        // 30 more characters are not a whole number of groups; that partial line is not decoded at
        // all, still 171 bytes.
        QTest::newRow("mime base64 cut in the middle of a line")
            << Writer::segmentFile(Writer::base64CutAfter(body, 3 * 76 + 30)) << QString() << none << 8 << "file.zip"
            << "file.zip" << QString() << files({{"file.zip", archive.left(171)}});
        // 32 more characters are 8 groups, 24 bytes, and they are kept: 171 + 24 = 195 bytes, yet
        // the article still counts as cut (8).
        QTest::newRow("mime base64 cut after whole groups of a line")
            << Writer::segmentFile(Writer::base64CutAfter(body, 3 * 76 + 32)) << QString() << none << 8 << "file.zip"
            << "file.zip" << QString() << files({{"file.zip", archive.left(171 + 24)}});
        // 400 bytes end in a padded group, which proves the end without a closing boundary: 0.
        QTest::newRow("mime base64 up to its padding, without a boundary")
            << Writer::segmentFile(unclosed(body)) << QString() << none << 0 << "file.zip" << "file.zip" << QString()
            << files({{"file.zip", archive}});
        const QByteArray unpadded = archive.left(399); // 532 characters: 7 lines of 76, no padding
        const QByteArray unpaddedBody = Writer::mimeBase64("file.zip", unpadded);
        // 399 bytes fill 133 groups exactly, with no padding and no short line; without a boundary
        // nothing proves the end, so 8 although every byte arrived.
        QTest::newRow("mime base64 without padding, without a boundary")
            << Writer::segmentFile(unclosed(unpaddedBody)) << QString() << none << 8 << "file.zip" << "file.zip"
            << QString() << files({{"file.zip", unpadded}});
        // 300 bytes: 400 characters, lines of 76 and a last one of 20, no padding. Its shorter last
        // line is the encoder's, but a cut inside a line that leaves whole groups looks the same.
        const QByteArray whole = archive.left(300);
        const QByteArray wholeBody = Writer::mimeBase64("file.zip", whole);
        QTest::newRow("mime base64 without padding, without a boundary, ended by a shorter line")
            << Writer::segmentFile(unclosed(wholeBody)) << QString() << none << 8 << "file.zip" << "file.zip"
            << QString() << files({{"file.zip", whole}});
        // 5 * 76 + 12: five lines (285 bytes) and 3 groups of the last line (9 bytes), 294 bytes
        // in all, 8.
        QTest::newRow("mime base64 cut in a shorter line's whole groups")
            << Writer::segmentFile(Writer::base64CutAfter(wholeBody, 5 * 76 + 12)) << QString() << none << 8
            << "file.zip" << "file.zip" << QString() << files({{"file.zip", whole.left(294)}});
        // 76 + 32: one line and 8 groups, 57 + 24 = 81 bytes.
        QTest::newRow("mime base64 without padding cut inside a line, whole groups left, first cut")
            << Writer::segmentFile(Writer::base64CutAfter(wholeBody, 76 + 32)) << QString() << none << 8 << "file.zip"
            << "file.zip" << QString() << files({{"file.zip", whole.left(57 + 24)}});
        // 3 * 76 + 72: three lines and 18 groups, 171 + 54 = 225 bytes.
        QTest::newRow("mime base64 without padding cut inside a line, whole groups left, second cut")
            << Writer::segmentFile(Writer::base64CutAfter(wholeBody, 3 * 76 + 72)) << QString() << none << 8
            << "file.zip" << "file.zip" << QString() << files({{"file.zip", whole.left(3 * 57 + 54)}});
        // The same unpadded 300 bytes with the closing boundary kept: the boundary proves the end,
        // 0.
        QTest::newRow("mime base64 without padding closed by its closing boundary")
            << Writer::segmentFile(wholeBody) << QString() << none << 0 << "file.zip" << "file.zip" << QString()
            << files({{"file.zip", whole}});
        const QByteArray nextPart = "\r\n--=_boundary\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n"
                                    "A last word.\r\n--=_boundary--\r\n";
        // The boundary of a following text part closes the attachment just as the closing one
        // does.
        QTest::newRow("mime base64 without padding closed by the next part's boundary")
            << Writer::segmentFile(unclosed(wholeBody) + nextPart) << QString() << none << 0 << "file.zip"
            << "file.zip" << QString() << files({{"file.zip", whole}});
        // Lines all of full length, closed by the next part's boundary: 0.
        QTest::newRow("mime base64 of full lines closed by the next part's boundary")
            << Writer::segmentFile(unclosed(unpaddedBody) + nextPart) << QString() << none << 0 << "file.zip"
            << "file.zip" << QString() << files({{"file.zip", unpadded}});
        // Strips the closing boundary and swaps the bare Content-Disposition line for the one the
        // row gives.
        const auto withDisposition = [&unclosed](const QByteArray &body, const QByteArray &disposition) {
            QByteArray changed = unclosed(body);
            changed.replace("Content-Disposition: attachment\r\n", disposition);
            return changed;
        };
        // size=399 equals the bytes decoded from the full-line body, which proves it whole: 0.
        QTest::newRow("mime base64 of full lines holding the size of its Content-Disposition")
            << Writer::segmentFile(withDisposition(unpaddedBody, "Content-Disposition: attachment; size=399\r\n"))
            << QString() << none << 0 << "file.zip" << "file.zip" << QString() << files({{"file.zip", unpadded}});
        QTest::newRow("mime base64 ended by a shorter line holding the size of its Content-Disposition")
            << Writer::segmentFile(withDisposition(wholeBody, "Content-Disposition: attachment; size=300\r\n"))
            << QString() << none << 0 << "file.zip" << "file.zip" << QString() << files({{"file.zip", whole}});
        // A quoted size on a continuation line of a folded header must still be read: 0.
        QTest::newRow("mime base64 size given on a folded line")
            << Writer::segmentFile(withDisposition(unpaddedBody, "Content-Disposition: attachment;\r\n"
                                                                 "\tfilename=\"file.zip\";\r\n\tsize=\"399\"\r\n"))
            << QString() << none << 0 << "file.zip" << "file.zip" << QString() << files({{"file.zip", unpadded}});
        // A size of 399 while 300 bytes arrive: 8, with those 300 bytes written.
        QTest::newRow("mime base64 short of the size of its Content-Disposition")
            << Writer::segmentFile(withDisposition(wholeBody, "Content-Disposition: attachment; size=399\r\n"))
            << QString() << none << 8 << "file.zip" << "file.zip" << QString() << files({{"file.zip", whole}});
        // A size of 300 with only 81 bytes left after the cut: 8.
        QTest::newRow("mime base64 cut in whole groups short of the size of its Content-Disposition")
            << Writer::segmentFile(Writer::base64CutAfter(
                   withDisposition(wholeBody, "Content-Disposition: attachment; size=300\r\n"), 76 + 32))
            << QString() << none << 8 << "file.zip" << "file.zip" << QString() << files({{"file.zip", whole.left(81)}});
        // A boundary of 28 characters would decode as base64 if taken for data.
        QByteArray otherBoundary = unpaddedBody;
        // Swaps in a boundary that opens with more dashes than the default.
        otherBoundary.replace("=_boundary", "----=_NextPart_000_00123");
        QTest::newRow("mime base64 closed by a boundary of other dashes")
            << Writer::segmentFile(otherBoundary) << QString() << none << 0 << "file.zip" << "file.zip" << QString()
            << files({{"file.zip", unpadded}});
    }
    {
        // A body of the attachment alone declares no boundary: nothing closes it, and a last line
        // shorter than the others is taken for the encoder's (a cut in whole groups there cannot
        // be told from it). Padding and size are proofs as in a multipart body.
        const QByteArray whole = archive.left(300);
        const QByteArray alone = Writer::mimeBase64Alone("file.zip", whole);
        // Alone in its body, a last line of 20 characters is taken as the real end: 0.
        QTest::newRow("mime base64 alone, ended by a shorter line")
            << Writer::segmentFile(alone) << QString() << none << 0 << "file.zip" << "file.zip" << QString()
            << files({{"file.zip", whole}});
        // The padded 400 bytes prove their end alone too.
        QTest::newRow("mime base64 alone, up to its padding")
            << Writer::segmentFile(Writer::mimeBase64Alone("file.zip", archive)) << QString() << none << 0
            << "file.zip" << "file.zip" << QString() << files({{"file.zip", archive}});
        const QByteArray unpadded = archive.left(399);
        // Lines all of full length, alone, with no padding and no size: 8.
        QTest::newRow("mime base64 alone, lines all of full length")
            << Writer::segmentFile(Writer::mimeBase64Alone("file.zip", unpadded)) << QString() << none << 8
            << "file.zip" << "file.zip" << QString() << files({{"file.zip", unpadded}});
        // Cut after 30 characters of the second line: that partial line is dropped, leaving 57
        // bytes.
        QTest::newRow("mime base64 alone, cut in the middle of a line")
            << Writer::segmentFile(Writer::base64CutAfter(alone, 76 + 30)) << QString() << none << 8 << "file.zip"
            << "file.zip" << QString() << files({{"file.zip", whole.left(57)}});
        // Cut after 8 groups of the second line, then its line break chopped, so the body stops
        // mid-line: the 8 groups still count (57 + 24 = 81 bytes) and the code is 8.
        QByteArray unended = Writer::base64CutAfter(alone, 76 + 32);
        unended.chop(2);
        QTest::newRow("mime base64 alone, stopping in the middle of a line")
            << Writer::segmentFile(unended) << QString() << none << 8 << "file.zip" << "file.zip" << QString()
            << files({{"file.zip", whole.left(81)}});
        // A size parameter added to a full-line body alone proves it whole: 0.
        QByteArray sized = Writer::mimeBase64Alone("file.zip", unpadded);
        sized.replace("Content-Disposition: attachment\r\n", "Content-Disposition: attachment; size=399\r\n");
        QTest::newRow("mime base64 alone, of full lines holding the size of its Content-Disposition")
            << Writer::segmentFile(sized) << QString() << none << 0 << "file.zip" << "file.zip" << QString()
            << files({{"file.zip", unpadded}});
    }
    // Base64 text after the closing boundary is not decoded into the file.
    QTest::newRow("mime boundary ends the attachment")
        << Writer::segmentFile(Writer::mimeBase64("file.zip", archive) + archive.left(30).toBase64() + "\r\n") << QString()
        << none << 0 << "file.zip" << "file.zip" << QString() << files({{"file.zip", archive}});

    // Existing output files.
    QTest::newRow("existing longer output keeps its tail")
        << Writer::segmentFile(Writer::yencSinglePart("abc.bin", data)) << QString()
        << files({{"abc.bin", QByteArray(5000, 'Z')}}) << 0 << "abc.bin" << "abc.bin" << QString()
        << files({{"abc.bin", data + QByteArray(2000, 'Z')}});
}

// Runs one decode_data row: the input goes to cache/1.tmp, the output to download, which exists
// beforehand only when the row places files in it.
void tst_NntpSegmentDecoder::decode()
{
    QFETCH(QByteArray, segmentFile);
    QFETCH(QString, subject);
    QFETCH(QVariantMap, existingFiles);
    QFETCH(int, result);
    QFETCH(QString, firstName);
    QFETCH(QString, outName);
    QFETCH(QString, error);
    QFETCH(QVariantMap, expectedFiles);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    // The input sits in its own subfolder so the entry check below can tell input from output.
    QVERIFY(QDir(work.path()).mkdir("cache"));
    const QString input = work.filePath("cache/1.tmp");
    const QString folder = work.filePath("download");
    QVERIFY(writeFile(input, segmentFile));
    if (!existingFiles.isEmpty())
        QVERIFY(QDir(work.path()).mkdir("download"));
    // The 'existing longer output' row puts 5000 'Z' here and expects the 3000 decoded bytes
    // followed by the last 2000 'Z', so the output must not be truncated.
    for (auto it = existingFiles.cbegin(); it != existingFiles.cend(); ++it)
        QVERIFY(writeFile(folder + "/" + it.key(), it.value().toByteArray()));

    const Run run = decodeFile(input, folder, subject);

    QCOMPARE(run.result, result);
    // Rows that find no header expect the input path itself as the first name.
    QCOMPARE(run.firstName, firstName == kInputPathMark ? input : firstName);
    QCOMPARE(run.outName, outName);
    QCOMPARE(run.error, error);
    // The work folder may hold only cache and, once made, download: nothing may be written beside
    // them.
    QStringList topLevel = {"cache"};
    if (QDir(folder).exists())
        topLevel << "download";
    QCOMPARE(entriesOf(work.path()), topLevel);
    QStringList expectedNames = expectedFiles.keys();
    std::sort(expectedNames.begin(), expectedNames.end());
    // The download folder must hold exactly the expected names, no more and no fewer.
    QCOMPARE(entriesOf(folder), expectedNames);
    for (auto it = expectedFiles.cbegin(); it != expectedFiles.cend(); ++it)
        QCOMPARE(readFile(folder + "/" + it.key()), it.value().toByteArray());
    // What the yEnc sections say they wrote lies within their files, as announced and as written.
    for (const DecodedPart &part : run.parts) {
        // Each reported part must be non-empty, start at 0 or later and end within its announced
        // file size; its file must be an expected output at least as long as the part's end.
        QVERIFY2(part.begin >= 0 && part.length > 0 && part.begin + part.length <= part.fileSize,
                 qPrintable(QStringLiteral("%1 bytes at %2 of %3").arg(part.length).arg(part.begin).arg(part.fileSize)));
        QVERIFY(expectedFiles.contains(part.outputName));
        QVERIFY(part.begin + part.length <= expectedFiles.value(part.outputName).toByteArray().size());
    }
}

// A missing input gives 3, leaves all three strings empty and creates nothing, not even the
// download folder; an empty path gives 3 as well.
void tst_NntpSegmentDecoder::missingInputGivesThreeAndCreatesNothing()
{
    QTemporaryDir work;
    const Run run = decodeFile(work.filePath("nothing.tmp"), work.filePath("download"), "post");
    QCOMPARE(run.result, 3);
    QVERIFY(run.firstName.isEmpty() && run.outName.isEmpty() && run.error.isEmpty());
    QVERIFY(entriesOf(work.path()).isEmpty());
    QCOMPARE(decodeFile(QString(), work.filePath("download"), "post").result, 3);
}

void tst_NntpSegmentDecoder::inputThatCannotBeReadGivesFive()
{
    QTemporaryDir work;
    // A folder in place of the input file exists but cannot be read as one: 5, no names and no
    // output folder.
    QVERIFY(QDir(work.path()).mkdir("folder.tmp"));
    const Run run = decodeFile(work.filePath("folder.tmp"), work.filePath("download"), "post");
    QCOMPARE(run.result, 5);
    QVERIFY(run.firstName.isEmpty() && run.outName.isEmpty());
    QVERIFY(!QDir(work.filePath("download")).exists());
}

// The output path is three levels of folders that do not exist yet; all of them are made.
void tst_NntpSegmentDecoder::outputFolderIsCreatedWithItsParents()
{
    QTemporaryDir work;
    const QString input = work.filePath("1.tmp");
    QVERIFY(writeFile(input, Writer::segmentFile(Writer::yencSinglePart("abc.bin", "xyz"))));
    const Run run = decodeFile(input, work.filePath("a/b/c"), QString());
    QCOMPARE(run.result, 0);
    QCOMPARE(readFile(work.filePath("a/b/c/abc.bin")), QByteArray("xyz"));
}

// Each row makes the output place unusable a different way before decoding.
void tst_NntpSegmentDecoder::unusableOutputPlace_data()
{
    QTest::addColumn<QString>("folder"); // under the work folder; empty: an empty argument
    QTest::addColumn<QString>("regularFile");
    QTest::addColumn<QString>("subFolder");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("error");
    const QString cannotCreate = QStringLiteral("Failed to create output directory");
    // The folder path lies under a regular file, so it cannot be made.
    QTest::newRow("folder under a regular file") << "plain/download" << "plain" << QString() << 5 << cannotCreate;
    // An empty folder argument is refused instead of being resolved against the current directory.
    QTest::newRow("empty folder argument") << QString() << QString() << QString() << 5 << cannotCreate;
    // A folder already holds the output name: 4 with no error text.
    QTest::newRow("output name taken by a folder") << "download" << QString() << "download/abc.bin" << 4 << QString();
}

void tst_NntpSegmentDecoder::unusableOutputPlace()
{
    QFETCH(QString, folder);
    QFETCH(QString, regularFile);
    QFETCH(QString, subFolder);
    QFETCH(int, result);
    QFETCH(QString, error);
    QTemporaryDir work;
    const QString input = work.filePath("1.tmp");
    QVERIFY(writeFile(input, Writer::segmentFile(Writer::yencSinglePart("abc.bin", "xyz"))));
    if (!regularFile.isEmpty())
        QVERIFY(writeFile(work.filePath(regularFile), "not a folder"));
    if (!subFolder.isEmpty())
        QVERIFY(QDir(work.path()).mkpath(subFolder));

    // An empty column passes an empty QString, not the work folder.
    const Run run = decodeFile(input, folder.isEmpty() ? QString() : work.filePath(folder), QString());
    QCOMPARE(run.result, result);
    QCOMPARE(run.error, error);
    // The header is read before the failure, so both names are still reported.
    QCOMPARE(run.firstName, QStringLiteral("abc.bin"));
    QCOMPARE(run.outName, QStringLiteral("abc.bin"));
    // With an empty folder, neither the current directory nor the root may receive the file.
    QVERIFY(!QFile::exists(QDir::currentPath() + "/abc.bin"));
    QVERIFY(!QFile::exists("/abc.bin"));
}

// Strings preset to 'old' must be overwritten on success and emptied when the input is missing;
// the six-argument call shows the options can be left out.
void tst_NntpSegmentDecoder::outParametersAreClearedOnEntry()
{
    QTemporaryDir work;
    const QString input = work.filePath("1.tmp");
    QVERIFY(writeFile(input, Writer::segmentFile(Writer::yencSinglePart("abc.bin", "xyz"))));
    QString first = "old", out = "old", error = "old";
    QCOMPARE(NntpSegmentDecoder::decodeSegmentFile(input, work.filePath("d"), QString(), first, out, error), 0);
    QCOMPARE(first, QStringLiteral("abc.bin"));
    QCOMPARE(out, QStringLiteral("abc.bin"));
    QVERIFY(error.isEmpty());
    // The strings set by the first call must all be emptied by the 3 of the second.
    QCOMPARE(NntpSegmentDecoder::decodeSegmentFile(work.filePath("gone"), work.filePath("d"), QString(), first, out, error), 3);
    QVERIFY(first.isEmpty() && out.isEmpty() && error.isEmpty());
}

void tst_NntpSegmentDecoder::lineLongerThanOneReadBlock()
{
    // One data line of about 3 MB: the reader must grow its buffer and keep the line whole.
    QTemporaryDir work;
    const QByteArray data = randomBytes(3 * 1024 * 1024, 6);
    const QString input = work.filePath("1.tmp");
    // A line length of 1 << 30 keeps all 3 MiB on one encoded line.
    QVERIFY(writeFile(input, Writer::segmentFile(Writer::yencSinglePart("long.bin", data, 1 << 30))));
    QCOMPARE(decodeFile(input, work.filePath("d"), QString()).result, 0);
    QCOMPARE(readFile(work.filePath("d/long.bin")), data);
}

// Splits 6 MiB + 12345 bytes into parts of 700 KiB, writes each part as its own segment file and
// decodes them in shuffled order into one output, whose SHA-256 must equal the source's.
void tst_NntpSegmentDecoder::largeFileInPartsDecodedInRandomOrder()
{
    const int partSize = 700 * 1024;
    const QByteArray source = randomBytes(6 * 1024 * 1024 + 12345, 7);
    // Rounds up: 6303801 bytes over 716800 give 9 parts, the last running from byte 5734401 to the
    // end.
    const int parts = (source.size() + partSize - 1) / partSize;
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir("cache"));

    std::vector<int> order;
    for (int number = 1; number <= parts; ++number) {
        Writer::YencPart part;
        part.number = number;
        part.total = parts;
        // 1-based, so part 1 starts at byte 1.
        part.begin = qint64(number - 1) * partSize + 1;
        // The last part stops at the size of the source instead of a full part.
        part.end = std::min<qint64>(qint64(number) * partSize, source.size());
        QVERIFY(writeFile(work.filePath("cache/%1.tmp").arg(number),
                          Writer::segmentFile(Writer::yencMultiPart("big.mkv", source, part))));
        order.push_back(number);
    }
    // Seeded, so the order is the same on every run; the check below rejects an order that still
    // starts with part 1 and ends with the last.
    std::shuffle(order.begin(), order.end(), QRandomGenerator(8));
    QVERIFY(order.front() != 1 || order.back() != parts);

    // The subject holds 'big.mkv', so the yEnc name is kept for every part.
    const QString subject = QStringLiteral("[3/9] - \"big.mkv\" yEnc (1/%1)").arg(parts);
    for (const int number : order) {
        const Run run = decodeFile(work.filePath("cache/%1.tmp").arg(number), work.filePath("download"), subject);
        QCOMPARE(run.result, 0);
        QCOMPARE(run.outName, QStringLiteral("big.mkv"));
    }
    QCOMPARE(QCryptographicHash::hash(readFile(work.filePath("download/big.mkv")), QCryptographicHash::Sha256),
             QCryptographicHash::hash(source, QCryptographicHash::Sha256));
}

// Three threads decode three different files into one shared output folder at the same time.
void tst_NntpSegmentDecoder::concurrentCallsDoNotInterfere()
{
    QTemporaryDir work;
    std::vector<QByteArray> sources;
    for (int i = 0; i < 3; ++i) {
        sources.push_back(randomBytes(900 * 1024, quint32(20 + i)));
        QVERIFY(writeFile(work.filePath("%1.tmp").arg(i),
                          Writer::segmentFile(Writer::yencSinglePart(QStringLiteral("f%1.bin").arg(i), sources.back()))));
    }
    std::vector<int> results(3, -1);
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) {
        // Each thread writes only its own slot of results, so the threads write no shared data of
        // the test.
        threads.emplace_back([&work, &results, i] {
            // Repeats up to five rounds while the result is 0 or the initial -1; a positive code
            // ends the loop and stays in results for the check below.
            for (int round = 0; round < 5 && results[i] <= 0; ++round)
                results[i] = decodeFile(work.filePath("%1.tmp").arg(i), work.filePath("d"), QString()).result;
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(results[i], 0);
        QCOMPARE(readFile(work.filePath("d/f%1.bin").arg(i)), sources[i]);
    }
}

// The caller bounds the output by what the posted file can hold: a header may claim any size.
void tst_NntpSegmentDecoder::boundedOutput_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("begin");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("error");
    QTest::addColumn<qint64>("outputSize");

    // Error text the rows expect when a part reaches past the limit.
    const QString beyond = QStringLiteral("yEnc part beyond the posted file");
    // Part 2001 to 2100 within 3000: written, and the file is 2100 bytes.
    QTest::newRow("part inside the bound") << qint64(3000) << qint64(2001) << qint64(3000) << 0 << QString() << qint64(2100);
    QTest::newRow("part ending on the bound") << qint64(3000) << qint64(2901) << qint64(3000) << 0 << QString() << qint64(3000);
    // The header claims 10^12 bytes; the part ending at 999999990100 lies past the 3000-byte
    // limit: 5 and no bytes on disk.
    QTest::newRow("terabyte claim, part beyond the bound")
        << qint64(1000000000000) << qint64(999999990001) << qint64(3000) << 5 << beyond << qint64(0);
    // The header's 3100 exceeds the limit and the part ends at 3050: refused as well.
    QTest::newRow("part ending beyond the bound") << qint64(3100) << qint64(2951) << qint64(3000) << 5 << beyond << qint64(0);
    // A limit of -1 sets no bound.
    QTest::newRow("no bound given") << qint64(3000) << qint64(2001) << qint64(-1) << 0 << QString() << qint64(2100);
}

void tst_NntpSegmentDecoder::boundedOutput()
{
    QFETCH(qint64, size);
    QFETCH(qint64, begin);
    QFETCH(qint64, limit);
    QFETCH(int, result);
    QFETCH(QString, error);
    QFETCH(qint64, outputSize);

    QTemporaryDir work;
    const QByteArray data = randomBytes(100, 7);
    // Part 2 of 3 carrying 100 bytes from begin to begin + 99.
    const QByteArray body = "=ybegin part=2 total=3 line=128 size=" + QByteArray::number(size)
                            + " name=abc.bin\r\n=ypart begin=" + QByteArray::number(begin)
                            + " end=" + QByteArray::number(begin + data.size() - 1) + "\r\n" + Writer::yencLines(data)
                            + "=yend size=100 part=2 pcrc32=" + Writer::crcText(Writer::crcOf(data)) + "\r\n";
    QVERIFY(writeFile(work.filePath("1.tmp"), Writer::segmentFile(body)));

    SegmentDecodeOptions options;
    // The bound comes from the caller through the options, never from the header.
    options.outputLimit = limit;
    QString first, out, text;
    QCOMPARE(NntpSegmentDecoder::decodeSegmentFile(work.filePath("1.tmp"), work.filePath("d"), QString(), first, out,
                                                   text, options),
             result);
    QCOMPARE(text, error);
    // QFileInfo reports size 0 for a missing file as well, so refused rows pass with no file or an
    // empty one.
    QCOMPARE(QFileInfo(work.filePath("d/abc.bin")).size(), outputSize);
    // On success the bytes from begin - 1 onward must be exactly the part.
    if (result == 0)
        QCOMPARE(readFile(work.filePath("d/abc.bin")).mid(int(begin - 1)), data);
}

// A part whose offset cannot be reached is never written at the current position, over the
// start of the file: here the output is a pipe, which has no positions at all.
void tst_NntpSegmentDecoder::partThatCannotBePlacedFails()
{
    QTemporaryDir work;
    QVERIFY(QDir().mkpath(work.filePath("d")));
    // A named pipe, made with POSIX mkfifo, holds the output name before decoding.
    QCOMPARE(::mkfifo(QFile::encodeName(work.filePath("d/abc.bin")).constData(), 0600), 0);
    const QByteArray data = randomBytes(100, 8);
    const QByteArray body = "=ybegin part=2 total=3 line=128 size=3000 name=abc.bin\r\n=ypart begin=2001 end=2100\r\n"
                            + Writer::yencLines(data) + "=yend size=100 part=2\r\n";
    QVERIFY(writeFile(work.filePath("1.tmp"), Writer::segmentFile(body)));
    const Run run = decodeFile(work.filePath("1.tmp"), work.filePath("d"), QString());
    QCOMPARE(run.result, 5);
    // Offset 2000 cannot be reached on a pipe: code 5 with this text.
    QCOMPARE(run.error, QStringLiteral("Cannot seek to the yEnc part offset"));
}

// Each body needs abc.bin to grow past 4096 bytes, or in the part row to begin past 4096, so each
// meets the limit.
void tst_NntpSegmentDecoder::outputThatCannotBeWrittenFails_data()
{
    QTest::addColumn<QByteArray>("body");
    const QByteArray small = randomBytes(10000, 21);
    const QByteArray large = randomBytes(200000, 22);
    QTest::newRow("yEnc, bytes held until the end") << Writer::yencSinglePart(QStringLiteral("abc.bin"), small);
    // 200000 bytes against 10000 in the row above.
    QTest::newRow("yEnc, more than the write buffer") << Writer::yencSinglePart(QStringLiteral("abc.bin"), large);
    SegmentBodyWriter::YencPart part;
    part.number = 2;
    part.total = 2;
    part.begin = 5001;
    part.end = 10000;
    // Part 2 covers bytes 5001 to 10000, all beyond the 4096 bytes a file may reach.
    QTest::newRow("yEnc part beyond the room left") << Writer::yencMultiPart(QStringLiteral("abc.bin"), small, part);
    QTest::newRow("uuencode") << Writer::uuencodeFile(QStringLiteral("abc.bin"), small);
    QTest::newRow("base64") << Writer::mimeBase64(QStringLiteral("abc.bin"), small);
    // A small second file after the one that failed must not turn the code back to 0.
    QTest::newRow("a second file after the one that failed")
        << Writer::yencSinglePart(QStringLiteral("abc.bin"), small) + Writer::yencSinglePart(QStringLiteral("def.bin"), "xyz");
}

// A disk that fills while a segment is decoded: the decoder says so (6) rather than reporting a
// short file as decoded. Here no file may grow beyond 4096 bytes, as on a disk that is full.
void tst_NntpSegmentDecoder::outputThatCannotBeWrittenFails()
{
    QFETCH(QByteArray, body);
    QTemporaryDir work;
    QVERIFY(writeFile(work.filePath("1.tmp"), Writer::segmentFile(body)));
    Run run;
    {
        // The FileSizeLimit lives only inside this block, so it is gone before the checks; the row
        // stops if limit.active is false.
        FileSizeLimit limit(4096);
        QVERIFY(limit.active);
        run = decodeFile(work.filePath("1.tmp"), work.filePath("d"), QString());
    }
    QCOMPARE(run.result, 6);
    QVERIFY(!run.error.isEmpty());
    // The header was read before the write failed, so the first name is still reported.
    QCOMPARE(run.firstName, QStringLiteral("abc.bin"));
}

// The callback's answer decides the output name: another name is used, while an empty answer or
// '..' is refused with 5 and no file.
void tst_NntpSegmentDecoder::callerChoosesTheOutputName_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("another name") << QStringLiteral("abc.bin (2)") << 0 << QStringList{"abc.bin (2)"};
    QTest::newRow("refused") << QString() << 5 << QStringList();
    QTest::newRow("a name that leaves the folder") << QStringLiteral("..") << 5 << QStringList();
}

void tst_NntpSegmentDecoder::callerChoosesTheOutputName()
{
    QFETCH(QString, given);
    QFETCH(int, result);
    QFETCH(QStringList, entries);
    QTemporaryDir work;
    const QByteArray data = randomBytes(300, 9);
    QVERIFY(writeFile(work.filePath("1.tmp"), Writer::segmentFile(Writer::yencSinglePart(QStringLiteral("abc.bin"), data))));
    QStringList asked;
    SegmentDecodeOptions options;
    // Records each name the decoder asks about and answers with the row's given name.
    options.outputName = [&asked, given](const QString &wanted) {
        asked << wanted;
        return given;
    };
    QString first, out, error;
    QCOMPARE(NntpSegmentDecoder::decodeSegmentFile(work.filePath("1.tmp"), work.filePath("d"), QString(), first, out,
                                                   error, options),
             result);
    // The callback is called once, with the name from the yEnc header.
    QCOMPARE(asked, QStringList{"abc.bin"});
    // entriesOf gives an empty list for a folder that does not exist, so refused rows pass whether
    // or not d was made.
    QCOMPARE(entriesOf(work.filePath("d")), entries);
    if (result == 0) {
        // On success the first name is the one the callback returned.
        QCOMPARE(first, given);
        QCOMPARE(readFile(work.filePath("d/") + given), data);
    }
}

// sanitizeFileName removes only backslash, slash, colon, star, question mark, double quote, less
// than, greater than and bar; dots, controls and non-ASCII stay, and the decoder judges those
// names itself.
void tst_NntpSegmentDecoder::sanitizeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("clean");
    QTest::newRow("plain") << "a b-c.rar" << "a b-c.rar";
    QTest::newRow("every forbidden character") << "a\\b/c:d*e?f\"g<h>i|j" << "abcdefghij";
    QTest::newRow("only forbidden") << "\\/:*?\"<>|" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("dots and controls stay") << "..\t." << "..\t.";
    QTest::newRow("non-ASCII stays") << QString::fromUtf8("\xC3\xA9t\xC3\xA9?.txt") << QString::fromUtf8("\xC3\xA9t\xC3\xA9.txt");
}

void tst_NntpSegmentDecoder::sanitizeFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, clean);
    QCOMPARE(NntpSegmentDecoder::sanitizeFileName(name), clean);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_NntpSegmentDecoder)
#include "tst_NntpSegmentDecoder.moc"
