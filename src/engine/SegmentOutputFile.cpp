#include "engine/SegmentOutputFile.h"

#include "config/FileErrorText.h"
#include "engine/Crc32.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

SegmentOutputFile::SegmentOutputFile() = default;

SegmentOutputFile::~SegmentOutputFile()
{
    close();
}

bool SegmentOutputFile::open(const QString &path)
{
    close();
    failed = false;
    error.clear();
    errorCode = 0;
    file.setFileName(path);
    // Unbuffered: this class does the buffering, in far larger pieces than QFile would.
    if (file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return true;
    const int openError = errno;
    error = openError != 0 ? FileErrorText::reason(openError) : FileErrorText::of(file);
    errorCode = openError;
    return false;
}

bool SegmentOutputFile::close()
{
    if (!file.isOpen())
        return !failed;
    flush();
    file.close();
    // QFile keeps the error of a failed close (a write the system reports late).
    if (!failed && file.error() != QFileDevice::NoError)
        setFailed(errno);
    return !failed;
}

bool SegmentOutputFile::isOpen() const
{
    return file.isOpen();
}

bool SegmentOutputFile::seek(qint64 position)
{
    return flush() && file.seek(position);
}

qint64 SegmentOutputFile::position() const
{
    return file.pos() + qint64(used);
}

qint64 SegmentOutputFile::size()
{
    flush();
    return file.size();
}

unsigned char *SegmentOutputFile::reserve(std::size_t maxBytes)
{
    if (used + maxBytes + kWriteSlack > capacity) {
        flush();
        if (maxBytes + kWriteSlack > capacity) {
            capacity = std::max(kBufferSize, maxBytes + kWriteSlack);
            buffer.reset(new unsigned char[capacity]);
        }
    }
    return buffer.get() + used;
}

void SegmentOutputFile::commit(std::size_t bytes)
{
    used += bytes;
}

void SegmentOutputFile::write(const unsigned char *data, std::size_t length)
{
    if (length == 0)
        return;
    std::memcpy(reserve(length), data, length);
    commit(length);
}

void SegmentOutputFile::attachCrc(Crc32 *newCrc)
{
    feedCrc();
    crc = newCrc;
}

void SegmentOutputFile::feedCrc()
{
    if (crc && used > crcFrom)
        crc->update(buffer.get() + crcFrom, used - crcFrom);
    crcFrom = used;
}

bool SegmentOutputFile::flush()
{
    feedCrc();
    // After a failed write the rest would land beyond a hole: nothing more is written.
    if (used > 0 && file.isOpen() && !failed
        && file.write(reinterpret_cast<const char *>(buffer.get()), qint64(used)) != qint64(used))
        setFailed(errno);
    used = 0;
    crcFrom = 0;
    return !failed;
}

// Called right after the failed call, while errno is still its. A write that wrote some of its
// bytes before the system refused the rest leaves QFile without an error of its own.
void SegmentOutputFile::setFailed(int errorNumber)
{
    failed = true;
    errorCode = errorNumber;
    error = errorNumber != 0 ? FileErrorText::reason(errorNumber) : FileErrorText::of(file);
}
