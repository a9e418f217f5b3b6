// vstream.cpp: the binary virtual streams. Values go through memcpy in native byte order;
// longs are narrowed to 32 bits so that every stored long takes 4 bytes.
#include "vkocoll/vstream.h"

#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <streambuf>

// The length goes first through put(long), then the bytes with no terminator, so "ab" becomes a
// length of 2 followed by 2 bytes, and a reader takes the long before the text.
RWvostream& RWvostream::putString(const char* text, std::size_t len_bytes)
{
    put(static_cast<long>(len_bytes));
    return put(text, len_bytes);
}

RWvostream& RWvostream::operator<<(const char* text)
{
    // A null pointer is written as a zero length with no bytes, so a reader cannot tell it from
    // "".
    if (text == nullptr)
        return putString("", 0);
    return putString(text, std::strlen(text));
}

RWbistream::RWbistream(std::streambuf* buf) : buf_(buf)
{
    // Starting bad makes fail() true, so readBytes returns before it would touch the null buffer.
    if (buf_ == nullptr)
        setstate(badbit);
}

RWbistream::RWbistream(std::istream& in) : RWbistream(in.rdbuf()) {}

bool RWbistream::readBytes(void* dst, std::size_t n)
{
    // Once the stream has failed, later reads copy nothing, and readAs leaves its target as it
    // was.
    if (fail())
        return false;
    if (n == 0)
        return true;
    const auto got = buf_->sgetn(static_cast<char*>(dst), static_cast<std::streamsize>(n));
    // A short read, such as 2 of 4 bytes left, sets eof and fail; the bytes already read stay in
    // dst, but readAs does not assign them.
    if (got != static_cast<std::streamsize>(n)) {
        setstate(eofbit | failbit);
        return false;
    }
    return true;
}

template <typename Raw, typename Value> RWvistream& RWbistream::readAs(Value& v)
{
    // Raw is the stored width and Value the caller's type; for example, get(unsigned long) reads 4
    // bytes into a uint32_t and widens it.
    Raw raw{};
    if (readBytes(&raw, sizeof raw))
        v = static_cast<Value>(raw);
    return *this;
}

RWvistream& RWbistream::get(char& c) { return readAs<char>(c); }
RWvistream& RWbistream::get(unsigned char& c) { return readAs<unsigned char>(c); }
RWvistream& RWbistream::get(short& v) { return readAs<std::int16_t>(v); }
RWvistream& RWbistream::get(unsigned short& v) { return readAs<std::uint16_t>(v); }
RWvistream& RWbistream::get(int& v) { return readAs<std::int32_t>(v); }
RWvistream& RWbistream::get(unsigned int& v) { return readAs<std::uint32_t>(v); }
// Reads 4 bytes, the width that put(long) writes.
RWvistream& RWbistream::get(long& v) { return readAs<std::int32_t>(v); }
RWvistream& RWbistream::get(unsigned long& v) { return readAs<std::uint32_t>(v); }
RWvistream& RWbistream::get(float& v) { return readAs<float>(v); }
RWvistream& RWbistream::get(double& v) { return readAs<double>(v); }

RWvistream& RWbistream::get(char* buf, std::size_t n)
{
    readBytes(buf, n);
    return *this;
}

RWbostream::RWbostream(std::streambuf* buf) : buf_(buf)
{
    if (buf_ == nullptr)
        setstate(badbit);
}

RWbostream::RWbostream(std::ostream& out) : RWbostream(out.rdbuf()) {}

void RWbostream::writeBytes(const void* src, std::size_t n)
{
    // A failed stream writes nothing more, and a length of 0 makes no call on the buffer.
    if (fail() || n == 0)
        return;
    const auto put_n =
        buf_->sputn(static_cast<const char*>(src), static_cast<std::streamsize>(n));
    // Badbit makes every later write and flush skip.
    if (put_n != static_cast<std::streamsize>(n))
        setstate(badbit);
}

template <typename Raw, typename Value> RWvostream& RWbostream::writeAs(Value v)
{
    // Narrowing keeps the low bits: an unsigned long of 4294967297 is stored as 1.
    const auto raw = static_cast<Raw>(v);
    writeBytes(&raw, sizeof raw);
    return *this;
}

RWvostream& RWbostream::put(char c) { return writeAs<char>(c); }
RWvostream& RWbostream::put(unsigned char c) { return writeAs<unsigned char>(c); }
RWvostream& RWbostream::put(short v) { return writeAs<std::int16_t>(v); }
RWvostream& RWbostream::put(unsigned short v) { return writeAs<std::uint16_t>(v); }
RWvostream& RWbostream::put(int v) { return writeAs<std::int32_t>(v); }
RWvostream& RWbostream::put(unsigned int v) { return writeAs<std::uint32_t>(v); }
RWvostream& RWbostream::put(long v) { return writeAs<std::int32_t>(v); }
RWvostream& RWbostream::put(unsigned long v) { return writeAs<std::uint32_t>(v); }
RWvostream& RWbostream::put(float v) { return writeAs<float>(v); }
RWvostream& RWbostream::put(double v) { return writeAs<double>(v); }

RWvostream& RWbostream::put(const char* buf, std::size_t n)
{
    writeBytes(buf, n);
    return *this;
}

RWvostream& RWbostream::flush()
{
    // Skipped once failed, so a null buffer is never synced; any nonzero answer from pubsync
    // counts as failure.
    if (!fail() && buf_->pubsync() != 0)
        setstate(badbit);
    return *this;
}
