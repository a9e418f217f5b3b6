// bitvec.cpp: RWBitVec in 64-bit words; bits past length() in the last word are kept clear
// so that comparisons and counts can work word by word.
#include "vkocoll/bitvec.h"

#include <bit>

namespace {

constexpr std::size_t kWordBits = 64;

std::size_t wordsFor(std::size_t n) { return (n + kWordBits - 1) / kWordBits; }
// Bit i sits in word i / 64 at position i % 64. For example, i = 70 gives 1 << 6, and callers pick
// word 1 themselves.
std::uint64_t maskOf(std::size_t i) { return std::uint64_t{1} << (i % kWordBits); }

} // namespace

// Hand-written: the bit is set or cleared in the vector the reference is to.
RWBitVec::BitRef& RWBitVec::BitRef::operator=(bool on)
{
    if (on)
        vec_.setBit(i_);
    else
        vec_.clearBit(i_);
    return *this;
}

// Whole words are allocated, so n = 100 takes 2 words. setAll() then fills them and clears the 28
// spare bits.
RWBitVec::RWBitVec(std::size_t n, bool initial) : words_(wordsFor(n)), n_(n)
{
    setAll(initial);
}

void RWBitVec::check(const char* where, std::size_t i) const
{
    if (i >= n_)
        rwThrowBounds(where, i, n_);
}

void RWBitVec::checkLength(const char* where, const RWBitVec& other) const
{
    if (other.n_ != n_)
        rwThrowBounds(where, other.n_, n_);
}

void RWBitVec::trimTail()
{
    // Masks the last word down to its real bits. For n_ = 100, maskOf(100) - 1 keeps bits 0 to 35
    // (vector bits 64 to 99). When n_ is a multiple of 64, the last word is full and maskOf(n_) -
    // 1 would be 0, which is why the guard is there.
    if (n_ % kWordBits != 0 && !words_.empty())
        words_.back() &= maskOf(n_) - 1;
}

void RWBitVec::resize(std::size_t n)
{
    // New words come in as 0. Growing inside the last word exposes tail bits that were already
    // clear, so they read false. Shrinking leaves set bits past the new length, which trimTail()
    // then clears.
    words_.resize(wordsFor(n), 0);
    n_ = n;
    trimTail();
}

RWBitVec::BitRef RWBitVec::operator[](std::size_t i)
{
    check("RWBitVec::operator[]", i);
    return BitRef(*this, i);
}

void RWBitVec::setBit(std::size_t i)
{
    check("RWBitVec::setBit", i);
    words_[i / kWordBits] |= maskOf(i);
}

void RWBitVec::clearBit(std::size_t i)
{
    check("RWBitVec::clearBit", i);
    words_[i / kWordBits] &= ~maskOf(i);
}

bool RWBitVec::testBit(std::size_t i) const
{
    check("RWBitVec::testBit", i);
    return (words_[i / kWordBits] & maskOf(i)) != 0;
}

void RWBitVec::setAll(bool on)
{
    for (auto& word : words_)
        word = on ? ~std::uint64_t{0} : 0;
    trimTail();
}

std::size_t RWBitVec::firstTrue() const
{
    for (std::size_t w = 0; w < words_.size(); ++w) {
        // A nonzero word holds a real set bit because the tail is clear. countr_zero gives the
        // lowest one.
        if (words_[w] != 0)
            return w * kWordBits + static_cast<std::size_t>(std::countr_zero(words_[w]));
    }
    return RW_NPOS;
}

std::size_t RWBitVec::firstFalse() const
{
    for (std::size_t w = 0; w < words_.size(); ++w) {
        // Clear tail bits make ~word nonzero even when every real bit is set, so the position
        // found must be checked against n_. With n_ = 100 and all bits true, word 1 yields i = 100
        // and the answer is RW_NPOS.
        if (~words_[w] != 0) {
            const std::size_t i =
                w * kWordBits + static_cast<std::size_t>(std::countr_zero(~words_[w]));
            return i < n_ ? i : RW_NPOS;
        }
    }
    return RW_NPOS;
}

std::size_t RWBitVec::sum() const
{
    std::size_t n = 0;
    // The popcount counts only real bits, because the tail is kept clear.
    for (const auto word : words_)
        n += static_cast<std::size_t>(std::popcount(word));
    return n;
}

bool RWBitVec::operator==(const RWBitVec& other) const
{
    return n_ == other.n_ && words_ == other.words_;
}

RWBitVec& RWBitVec::operator&=(const RWBitVec& other)
{
    checkLength("RWBitVec::operator&=", other);
    // checkLength() is called first, so both vectors have the same number of words.
    for (std::size_t w = 0; w < words_.size(); ++w)
        words_[w] &= other.words_[w];
    return *this;
}

RWBitVec& RWBitVec::operator|=(const RWBitVec& other)
{
    checkLength("RWBitVec::operator|=", other);
    for (std::size_t w = 0; w < words_.size(); ++w)
        words_[w] |= other.words_[w];
    return *this;
}

RWBitVec RWBitVec::operator~() const
{
    RWBitVec flipped(*this);
    for (auto& word : flipped.words_)
        word = ~word;
    // Inverting turns the clear tail bits on, and they must be cleared again.
    flipped.trimTail();
    return flipped;
}

// a is taken by value, so the result is a modified copy.
RWBitVec operator&(RWBitVec a, const RWBitVec& b) { return a &= b; }
RWBitVec operator|(RWBitVec a, const RWBitVec& b) { return a |= b; }
