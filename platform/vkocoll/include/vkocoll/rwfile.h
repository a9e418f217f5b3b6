// rwfile.h: RWFile, a binary file of native-order values. int and long are stored as
// exactly 4 bytes (a long as a 32-bit value), short as 2, float as 4, double as 8.
// Every call answers false on failure and never throws; the file closes with the object.
#pragma once
#include <cstddef>
#include <cstdio>

class RWFile {
public:
    // Opens name with the given fopen mode; without a mode an existing file is opened for
    // update ("rb+") and a missing one is created ("wb+"). isValid() tells whether it opened.
    explicit RWFile(const char* name, const char* mode = nullptr);
    ~RWFile();
    RWFile(const RWFile&) = delete;
    RWFile& operator=(const RWFile&) = delete;

    bool isValid() const { return fp_ != nullptr; }

    bool Read(char& c);
    bool Read(unsigned short& v);
    bool Read(int& v);
    bool Read(long& v);
    bool Read(float& v);
    bool Read(char* buf, std::size_t n);

    bool Write(char c);
    bool Write(unsigned short v);
    bool Write(int v);
    bool Write(long v);
    bool Write(float v);
    bool Write(const char* buf, std::size_t n);

    long CurOffset();
    bool SeekTo(long offset);
    bool SeekToBegin() { return SeekTo(0); }
    bool Flush();
    bool Eof();
    bool Error();

private:
    bool readBytes(void* dst, std::size_t n);
    bool writeBytes(const void* src, std::size_t n);

    enum class LastOp { None, Read, Write };
    std::FILE* fp_ = nullptr;
    LastOp last_ = LastOp::None;  // direction of the last transfer
};
