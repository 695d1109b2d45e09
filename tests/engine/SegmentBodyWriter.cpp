/*
 * Builds test article bodies in yEnc, uuencode and MIME base64 form, plus the segment temporary
 * file that holds a body. The yEnc builders share yencLines for the data and crcOf/crcText for the
 * checksum fields. Both MIME bodies share attachmentHeaders and base64Lines, so base64CutAfter can
 * find the data start in either of them. There is no shared state: for the same arguments, every
 * function returns the same bytes.
 */
#include "SegmentBodyWriter.h"

#include <QDataStream>
#include <QIODevice>
#include <QRandomGenerator>

#include <zlib.h>

#include <algorithm>

namespace {

// `column` is the position the encoded byte would take on its line. NUL, CR, LF and '=' are always
// escaped. Tab and space are escaped only at the start or in the last column of a line, and '.'
// only at the start.
bool mustEscape(unsigned char encoded, int column, int lineLength)
{
    switch (encoded) {
    case 0x00: case '\n': case '\r': case '=':
        return true;
    case '\t': case ' ':
        return column == 0 || column >= lineLength - 1;
    case '.':
        return column == 0;
    default:
        return false;
    }
}

QByteArray uuChar(unsigned value)
{
    // Maps a 6-bit value to value+32 (1 gives '!'), except that 0 is written as '`' instead of a
    // space.
    return QByteArray(1, char(value == 0 ? '`' : value + 32));
}

} // namespace

QByteArray SegmentBodyWriter::segmentFile(const QByteArray &body)
{
    QByteArray file;
    QDataStream stream(&file, QIODevice::WriteOnly);
    // The stream version is fixed so the written layout does not depend on the Qt build's default.
    stream.setVersion(12);
    stream << body;
    return file;
}

QByteArray SegmentBodyWriter::yencLines(const QByteArray &data, int lineLength)
{
    // Worst case: every byte escaped, plus a line end after every line.
    QByteArray out(2 * data.size() + 2 * (data.size() / std::max(1, lineLength / 2) + 1), Qt::Uninitialized);
    char *at = out.data();
    int column = 0;
    for (const char c : data) {
        // Adds 42 modulo 256 through the cast: 0xD6 becomes 0x00, which is then written as '='
        // followed by 0x40.
        const unsigned char encoded = static_cast<unsigned char>(static_cast<unsigned char>(c) + 42);
        if (mustEscape(encoded, column, lineLength)) {
            *at++ = '=';
            *at++ = char(static_cast<unsigned char>(encoded + 64));
            column += 2;
        } else {
            *at++ = char(encoded);
            ++column;
        }
        // An escape pair can take a line to lineLength+1 characters before the break, because the
        // check runs after both characters are written.
        if (column >= lineLength) {
            *at++ = '\r';
            *at++ = '\n';
            column = 0;
        }
    }
    // Only a partial last line needs a closing CR LF here; empty data yields no lines at all.
    if (column > 0) {
        *at++ = '\r';
        *at++ = '\n';
    }
    // Trims the worst-case buffer to the bytes actually written.
    out.truncate(int(at - out.data()));
    return out;
}

QByteArray SegmentBodyWriter::yencSinglePart(const QString &name, const QByteArray &data, int lineLength)
{
    return "=ybegin line=" + QByteArray::number(lineLength) + " size=" + QByteArray::number(data.size())
        + " name=" + name.toUtf8() + "\r\n" + yencLines(data, lineLength)
        + "=yend size=" + QByteArray::number(data.size()) + " crc32=" + crcText(crcOf(data)) + "\r\n";
}

QByteArray SegmentBodyWriter::yencSinglePartWithEnd(const QString &name, const QByteArray &data, const QByteArray &endFields)
{
    return "=ybegin line=128 size=" + QByteArray::number(data.size()) + " name=" + name.toUtf8() + "\r\n"
        + yencLines(data) + "=yend " + endFields + "\r\n";
}

QByteArray SegmentBodyWriter::yencMultiPart(const QString &name, const QByteArray &wholeFile, const YencPart &part,
                                            bool withPartCrc, bool withFileCrc, int lineLength)
{
    // Part bounds count from 1 and `end` is inclusive: begin 1001 and end 2000 take mid(1000,
    // 1000). The =yend size is the part's size, while the =ybegin size is the whole file's.
    const QByteArray data = wholeFile.mid(int(part.begin - 1), int(part.end - part.begin + 1));
    QByteArray end = "=yend size=" + QByteArray::number(data.size()) + " part=" + QByteArray::number(part.number);
    if (withPartCrc)
        end += " pcrc32=" + crcText(crcOf(data));
    if (withFileCrc)
        end += " crc32=" + crcText(crcOf(wholeFile));
    return "=ybegin part=" + QByteArray::number(part.number) + " total=" + QByteArray::number(part.total)
        + " line=" + QByteArray::number(lineLength) + " size=" + QByteArray::number(wholeFile.size())
        + " name=" + name.toUtf8() + "\r\n"
        + "=ypart begin=" + QByteArray::number(part.begin) + " end=" + QByteArray::number(part.end) + "\r\n"
        + yencLines(data, lineLength) + end + "\r\n";
}

QByteArray SegmentBodyWriter::uuencodeLines(const QByteArray &data)
{
    QByteArray out;
    // Each line carries at most 45 input bytes, led by the character 32+count; a full line starts
    // with 'M'.
    for (int at = 0; at < data.size(); at += 45) {
        const QByteArray chunk = data.mid(at, 45);
        out += char(32 + chunk.size());
        for (int i = 0; i < chunk.size(); i += 3) {
            const unsigned b0 = static_cast<unsigned char>(chunk[i]);
            // A last group shorter than three bytes is padded with zero bits, and its four
            // characters are still written.
            const unsigned b1 = i + 1 < chunk.size() ? static_cast<unsigned char>(chunk[i + 1]) : 0;
            const unsigned b2 = i + 2 < chunk.size() ? static_cast<unsigned char>(chunk[i + 2]) : 0;
            out += uuChar(b0 >> 2) + uuChar(((b0 & 3) << 4) | (b1 >> 4)) + uuChar(((b1 & 15) << 2) | (b2 >> 6))
                + uuChar(b2 & 63);
        }
        out += "\r\n";
    }
    return out;
}

QByteArray SegmentBodyWriter::uuencodeFile(const QString &name, const QByteArray &data)
{
    // The "`" line is a zero-length data line, which precedes "end".
    return "begin 644 " + name.toUtf8() + "\r\n" + uuencodeLines(data) + "`\r\nend\r\n";
}

QByteArray SegmentBodyWriter::base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    for (int at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + "\r\n";
    return lines;
}

namespace {

QByteArray attachmentHeaders(const QString &nameField)
{
    return "Content-Type: application/octet-stream; name=" + nameField.toUtf8()
        + "\r\n"
          "Content-Transfer-Encoding: base64\r\n"
          "Content-Disposition: attachment\r\n"
          "\r\n";
}

} // namespace

QByteArray SegmentBodyWriter::mimeBase64(const QString &nameField, const QByteArray &data)
{
    const QByteArray textPart = "This is a multi-part message in MIME format.\r\n"
                                "--=_boundary\r\n"
                                "Content-Type: text/plain; charset=us-ascii\r\n"
                                "\r\n"
                                "See the attachment.\r\n"
                                "--=_boundary\r\n";
    return textPart + attachmentHeaders(nameField) + base64Lines(data) + "\r\n--=_boundary--\r\n";
}

QByteArray SegmentBodyWriter::mimeBase64Alone(const QString &nameField, const QByteArray &data)
{
    return attachmentHeaders(nameField) + base64Lines(data);
}

QByteArray SegmentBodyWriter::base64CutAfter(const QByteArray &body, int characters)
{
    const int headers = body.indexOf("Content-Type: application/octet-stream;");
    // The data starts after the blank line that ends the attachment headers.
    const int dataStart = body.indexOf("\r\n\r\n", headers) + 4;
    // Lines of 76 characters and their CR LF.
    const int cut = dataStart + characters + characters / 76 * 2;
    QByteArray cutBody = body.left(cut);
    // A cut in the middle of a line still ends with a line break.
    if (!cutBody.endsWith('\n'))
        cutBody += "\r\n";
    return cutBody;
}

QByteArray SegmentBodyWriter::randomBytes(int size, quint32 seed)
{
    // A seeded QRandomGenerator repeats its sequence, which keeps the output the same for each
    // seed.
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

QByteArray SegmentBodyWriter::crcText(quint32 crc)
{
    // Lower-case hex, left-padded with zeros to eight digits.
    return QByteArray::number(crc, 16).rightJustified(8, '0');
}

quint32 SegmentBodyWriter::crcOf(const QByteArray &data)
{
    // Standard zlib CRC-32, started from 0 over the whole array.
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
}
