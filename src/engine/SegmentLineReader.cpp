/*
 * Splits a device's bytes into lines kept in one buffer that is refilled, and doubled when full.
 * next() gives one line at a time, without its "\n" or a "\r" before it. wholeLines() and
 * consume() let a caller take all the complete lines waiting in the buffer at once and report how
 * much it used. A line given out points into the buffer, so it stays valid only until a later call
 * reads more and moves or replaces the buffer.
 */
#include "engine/SegmentLineReader.h"

#include <QIODevice>

#include <cstring>

SegmentLineReader::SegmentLineReader(QIODevice &device, std::size_t blockSize)
    : device(device)
    , buffer(new unsigned char[blockSize + kSlack])
    , capacity(blockSize)
{
    // Nothing has been read yet, so end is 0 and this clears the slack just past the empty data.
    std::memset(buffer.get(), 0, kSlack);
}

bool SegmentLineReader::next(const unsigned char *&line, std::size_t &length)
{
    for (;;) {
        const void *lf = std::memchr(buffer.get() + scanFrom, '\n', end - scanFrom);
        if (lf) {
            const std::size_t lineEnd = std::size_t(static_cast<const unsigned char *>(lf) - buffer.get());
            handOut(lineEnd, line, length);
            begin = lineEnd + 1;
            scanFrom = begin;
            if (length > 0 && line[length - 1] == '\r')
                --length;
            return true;
        }
        // No newline up to end, so the next search starts here instead of rescanning from begin.
        scanFrom = end;
        if (atEnd) {
            if (begin == end)
                return false;
            // The input's last line had no newline: it is given out whole, and unended records
            // this.
            handOut(end, line, length);
            begin = end;
            scanFrom = end;
            unended = true;
            return true;
        }
        if (!readMore())
            atEnd = true;
    }
}

bool SegmentLineReader::wholeLines(const unsigned char *&lines, std::size_t &length) const
{
    if (begin == end)
        return false;
    // Only bytes up to the last newline make whole lines; a partial line after it is left for
    // next().
    const void *lastLf = memrchr(buffer.get() + begin, '\n', end - begin);
    if (!lastLf)
        return false;
    lines = buffer.get() + begin;
    length = std::size_t(static_cast<const unsigned char *>(lastLf) - lines) + 1;
    return true;
}

void SegmentLineReader::consume(std::size_t length)
{
    begin += length;
    if (scanFrom < begin)
        scanFrom = begin;
}

void SegmentLineReader::handOut(std::size_t lineEnd, const unsigned char *&line, std::size_t &length)
{
    line = buffer.get() + begin;
    length = lineEnd - begin;
}

bool SegmentLineReader::readMore()
{
    // Moving the unread bytes to the front frees the room taken by lines already given out;
    // scanFrom moves with them.
    if (begin > 0) {
        std::memmove(buffer.get(), buffer.get() + begin, end - begin);
        end -= begin;
        scanFrom -= begin;
        begin = 0;
    }
    // The buffer is full and holds one unfinished line, so doubling keeps that line whole; for
    // example, a capacity of 4096 becomes 8192.
    if (end == capacity)
        grow();
    const qint64 got = device.read(reinterpret_cast<char *>(buffer.get() + end), qint64(capacity - end));
    if (got > 0)
        end += std::size_t(got);
    // The bytes past the data are read by vector routines but never used: keep them defined.
    std::memset(buffer.get() + end, 0, kSlack);
    return got > 0;
}

void SegmentLineReader::grow()
{
    std::unique_ptr<unsigned char[]> larger(new unsigned char[2 * capacity + kSlack]);
    std::memcpy(larger.get(), buffer.get(), end);
    buffer = std::move(larger);
    capacity *= 2;
}
