// inflate.cpp: table-driven raw DEFLATE decoder. Huffman codes are decoded through a
// primary table indexed by the next bits of the stream and second-level tables for
// longer codes; a 64-bit bit buffer is refilled a word at a time while at least 8 input
// bytes are left, and byte by byte (with zero bits past the end) near the input's end.
// The trap: zero bits past the end must never turn into text, so every symbol decoded
// near the end is checked to lie wholly within the real input before it is used.
#include "engine/inflate.h"

#include <array>
#include <bit>
#include <cstring>

#include "engine/datafiles.h"
#include "engine/dictionary_state.h"

namespace {

// A table entry, 32 bits:
//   bits 0-7   bits to drop: the length of the code with its extra bits (lengths and
//              distances), or the primary width for a link; a byte of its own, so that the
//              decoder shifts by it without masking it first
//   bits 8-11  extra bits that follow the code (lengths, distances), or for a link the
//              index width of its second-level table
//   bits 12-15 kind: kLiteral, kLength (also for distances), kEndOfBlock, kLink; 0 marks
//              a code that the block's code does not use
//   bits 16-31 the literal byte, the length or distance base, or the link's table offset
constexpr std::uint32_t kLiteral = 0x1000;
constexpr std::uint32_t kLength = 0x2000;
constexpr std::uint32_t kEndOfBlock = 0x4000;
constexpr std::uint32_t kLink = 0x8000;

constexpr unsigned kLitBits = 10;    // primary width of the literal/length table
constexpr unsigned kDistBits = 8;    // primary width of the distance table
constexpr unsigned kCodeLenBits = 7; // code-length codes are at most 7 bits long
constexpr unsigned kMaxCodeBits = 15;

// Largest tables that a complete code can need with these primary widths (primary
// table plus every second-level table), with some room to spare; the builder checks.
constexpr unsigned kLitTableSize = 1400;
constexpr unsigned kDistTableSize = 440;
constexpr unsigned kCodeLenTableSize = 1u << kCodeLenBits;

constexpr unsigned kMaxLitCodes = 286;
constexpr unsigned kMaxDistCodes = 30;

// The fast loop writes a whole match in 16-byte steps and up to three literals a round:
// it runs only while the output has room for the longest match and one step more.
constexpr std::size_t kFastOutRoom = 258 + 16;

constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,
                                           15, 17, 19, 23, 27, 31, 35, 43,  51,  59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,
                                         17,   25,   33,   49,   65,   97,    129,   193,
                                         257,  385,  513,  769,  1025, 1537,  2049,  3073,
                                         4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Order in which a dynamic header lists the lengths of the code-length code.
constexpr std::uint8_t kCodeLenOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                            11, 4,  12, 3, 13, 2, 14, 1, 15};

// The low n bits set, for n up to 15: the fast loop masks a code's extra bits with a load.
constexpr std::uint32_t kLowBits[16] = {0,   1,   3,    7,    15,   31,   63,    127,
                                        255, 511, 1023, 2047, 4095, 8191, 16383, 32767};

constexpr std::uint32_t make_entry(unsigned drop_bits, unsigned extra, std::uint32_t kind,
                                   std::uint32_t value)
{
    return drop_bits | (extra << 8) | kind | (value << 16);
}

constexpr unsigned entry_bits(std::uint32_t e)
{
    return e & 0xFF;
}
constexpr unsigned entry_extra(std::uint32_t e)
{
    return (e >> 8) & 15;
}
constexpr unsigned entry_value(std::uint32_t e)
{
    return e >> 16;
}
// The length of the code alone, without its extra bits.
constexpr unsigned entry_code_bits(std::uint32_t e)
{
    return entry_bits(e) - entry_extra(e);
}

enum class TableKind { kLitLen, kDistance, kCodeLength };

// What a symbol of each alphabet decodes to, without its code length: the builder adds
// that to the bits to drop, which hold the extra bits already. Looked up in tables made at
// compile time, as the builder asks for every symbol of every block's codes.
constexpr auto kLitLenEntries = [] {
    // 286 and 287 take part in the fixed code but never occur: 0.
    std::array<std::uint32_t, 288> entries{};
    for (unsigned symbol = 0; symbol < 256; ++symbol)
        entries[symbol] = make_entry(0, 0, kLiteral, symbol);
    entries[256] = make_entry(0, 0, kEndOfBlock, 0);
    for (unsigned i = 0; i < 29; ++i)
        entries[257 + i] = make_entry(kLengthExtra[i], kLengthExtra[i], kLength, kLengthBase[i]);
    return entries;
}();
constexpr auto kDistanceEntries = [] {
    std::array<std::uint32_t, 32> entries{}; // 30 and 31 never occur: 0
    for (unsigned symbol = 0; symbol < 30; ++symbol)
        entries[symbol] =
            make_entry(kDistExtra[symbol], kDistExtra[symbol], kLength, kDistBase[symbol]);
    return entries;
}();

std::uint32_t symbol_entry(TableKind kind, unsigned symbol)
{
    switch (kind) {
    case TableKind::kLitLen:
        return kLitLenEntries[symbol];
    case TableKind::kDistance:
        return kDistanceEntries[symbol];
    case TableKind::kCodeLength:
        return make_entry(0, 0, kLiteral, symbol);
    }
    return 0;
}

// The low length bits of code in reverse order (length at most 15), through a table of
// reversed bytes: table building reverses every code, block after block.
unsigned reverse_bits(unsigned code, unsigned length)
{
    static constexpr auto kReversedBytes = [] {
        std::array<std::uint8_t, 256> table{};
        for (unsigned b = 0; b < 256; ++b) {
            unsigned r = 0;
            for (unsigned i = 0; i < 8; ++i)
                r |= ((b >> i) & 1u) << (7 - i);
            table[b] = static_cast<std::uint8_t>(r);
        }
        return table;
    }();
    const unsigned reversed16 = (unsigned{kReversedBytes[code & 0xFF]} << 8) |
                                kReversedBytes[(code >> 8) & 0xFF];
    return reversed16 >> (16 - length);
}

// Builds the decoding table of a canonical Huffman code from its code lengths (0 = the
// symbol is unused). Codes up to root_bits long fill the primary table directly; longer
// ones share a second-level table per primary prefix, sized by the longest code under
// that prefix. An incomplete code is accepted only as a single one-bit code (or no code
// at all), as encoders emit for blocks with one distance; the table then holds unused
// entries, which decode as kBadSymbol.
InflateStatus build_table(TableKind kind, const std::uint8_t* lengths, unsigned count,
                          std::uint32_t* table, unsigned table_size, unsigned root_bits)
{
    // The symbols are counted, and below sorted, as four runs side by side (the last run
    // takes the one to three symbols left over): neighbouring symbols mostly share a length,
    // and a single count or place would wait at every symbol for its own last update.
    const unsigned quarter = count / 4;
    unsigned counts[4][kMaxCodeBits + 1] = {};
    for (unsigned s = 0; s < quarter; ++s) {
        ++counts[0][lengths[s]];
        ++counts[1][lengths[quarter + s]];
        ++counts[2][lengths[2 * quarter + s]];
        ++counts[3][lengths[3 * quarter + s]];
    }
    for (unsigned s = 4 * quarter; s < count; ++s)
        ++counts[3][lengths[s]];
    unsigned per_length[kMaxCodeBits + 1] = {};
    for (unsigned len = 1; len <= kMaxCodeBits; ++len)
        per_length[len] = counts[0][len] + counts[1][len] + counts[2][len] + counts[3][len];

    int left = 1;
    unsigned max_length = 0;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
        left = left * 2 - static_cast<int>(per_length[len]);
        if (left < 0)
            return InflateStatus::kBadCode;
        if (per_length[len] != 0)
            max_length = len;
    }
    unsigned used = 0;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len)
        used += per_length[len];
    if (left > 0) {
        const bool single_bit = max_length == 1 && used == 1;
        const bool empty = used == 0;
        if (kind == TableKind::kCodeLength || !(single_bit || empty))
            return InflateStatus::kBadCode;
    }

    const unsigned primary_size = 1u << root_bits;

    // Symbols in canonical order (by length, then by symbol): each run's symbols of one
    // length go after those of the runs before it. Length 0 (unused) is sorted too, last
    // of all, where nothing reads it.
    unsigned places[4][kMaxCodeBits + 1];
    unsigned place = 0;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
        for (unsigned run = 0; run < 4; ++run) {
            places[run][len] = place;
            place += counts[run][len];
        }
    }
    for (unsigned run = 0; run < 4; ++run) {
        places[run][0] = place;
        place += counts[run][0];
    }
    std::uint16_t sorted[288];
    for (unsigned s = 0; s < quarter; ++s) {
        for (unsigned run = 0; run < 4; ++run) {
            const unsigned symbol = run * quarter + s;
            sorted[places[run][lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
        }
    }
    for (unsigned s = 4 * quarter; s < count; ++s)
        sorted[places[3][lengths[s]]++] = static_cast<std::uint16_t>(s);

    // The primary table grows by doubling. Its first 2^len entries are those whose low len
    // bits are a code of len bits or fewer, reversed (codes are read least significant bit
    // first). Each code of len bits is written once, into the one entry that is its
    // reversed code; the entries are then copied behind themselves for the next length,
    // since a code of len bits stands for every entry whose low len bits it is. The entries
    // no short code covers stay unused (0): the prefixes of longer codes, which get their
    // links below, and in an incomplete code the entries no code reaches. The canonical
    // codes run on by one within a length and double from one length to the next.
    unsigned i = 0;
    unsigned code = 0;
    table[0] = 0;
    table[1] = 0;
    for (unsigned len = 1, size = 2; len <= root_bits; ++len, code <<= 1) {
        if (len > 1) {
            std::memcpy(table + size, table, size * sizeof *table);
            size *= 2;
        }
        for (const unsigned end = i + per_length[len]; i < end; ++i, ++code)
            table[reverse_bits(code, len)] = symbol_entry(kind, sorted[i]) + len;
    }
    std::uint16_t codes[288]; // of the longer codes, by their place in sorted
    for (unsigned len = root_bits + 1, k = i; len <= kMaxCodeBits; ++len, code <<= 1) {
        for (unsigned n = 0; n < per_length[len]; ++n)
            codes[k++] = static_cast<std::uint16_t>(code++);
    }

    unsigned next_free = primary_size;
    unsigned sub_base = 0;
    unsigned sub_bits = 0;
    unsigned sub_prefix = ~0u;
    for (; i < used; ++i) {
        const unsigned symbol = sorted[i];
        const unsigned len = lengths[symbol];
        const unsigned reversed = reverse_bits(codes[i], len);
        const std::uint32_t base_entry = symbol_entry(kind, symbol);
        const unsigned prefix = reversed & (primary_size - 1);
        if (prefix != sub_prefix) {
            // A new prefix group: its codes follow one another in canonical order, and
            // the last of them is the longest.
            unsigned longest = len;
            for (unsigned j = i + 1; j < used; ++j) {
                const unsigned len_j = lengths[sorted[j]];
                if ((reverse_bits(codes[j], len_j) & (primary_size - 1)) != prefix)
                    break;
                longest = len_j;
            }
            sub_prefix = prefix;
            sub_bits = longest - root_bits;
            sub_base = next_free;
            if (sub_base + (1u << sub_bits) > table_size)
                return InflateStatus::kBadCode;
            next_free += 1u << sub_bits;
            for (unsigned slot = 0; slot < (1u << sub_bits); ++slot)
                table[sub_base + slot] = 0;
            table[prefix] = make_entry(root_bits, sub_bits, kLink, sub_base);
        }
        const unsigned rest = len - root_bits;
        const std::uint32_t e = base_entry + rest;
        for (unsigned slot = reversed >> root_bits; slot < (1u << sub_bits); slot += 1u << rest)
            table[sub_base + slot] = e;
    }
    return InflateStatus::kDone;
}

struct FixedTables {
    std::uint32_t lit[kLitTableSize];
    std::uint32_t dist[kDistTableSize];
};

const FixedTables& fixed_tables()
{
    static const FixedTables tables = [] {
        FixedTables t{};
        std::uint8_t lengths[288];
        for (unsigned s = 0; s < 288; ++s)
            lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        build_table(TableKind::kLitLen, lengths, 288, t.lit, kLitTableSize, kLitBits);
        std::uint8_t dist_lengths[32];
        std::memset(dist_lengths, 5, sizeof dist_lengths);
        build_table(TableKind::kDistance, dist_lengths, 32, t.dist, kDistTableSize, kDistBits);
        return t;
    }();
    return tables;
}

// The input read as a stream of bits, least significant first.
struct BitReader {
    const std::uint8_t* in;
    const std::uint8_t* in_end;
    std::uint64_t bitbuf = 0;  // next bits of the stream, least significant first
    unsigned bitcnt = 0;       // valid bits in bitbuf
    unsigned pad_bits = 0;     // zero bits added past the end of the input (top of bitbuf)

    // Tops the bit buffer up to at least 56 bits. With 8 input bytes left that takes one
    // load of a word, as in the fast loop: the bits above bitcnt may then hold the start of
    // the next byte, the same bits its next refill puts there. Near the input's end it goes
    // byte by byte, adding zero bytes past the end and counting them.
    void refill()
    {
        if (in_end - in >= 8) {
            std::uint64_t word;
            std::memcpy(&word, in, 8);
            if constexpr (std::endian::native == std::endian::big)
                word = __builtin_bswap64(word);
            bitbuf |= word << bitcnt;
            in += (63 - bitcnt) >> 3;
            bitcnt |= 56;
            return;
        }
        while (bitcnt < 56) {
            std::uint64_t byte = 0;
            if (in < in_end)
                byte = *in++;
            else
                pad_bits += 8;
            bitbuf |= byte << bitcnt;
            bitcnt += 8;
        }
    }

    // Leaves the fast loop: clears the bits above bitcnt that its refills left there.
    void settle() { bitbuf &= (std::uint64_t{1} << bitcnt) - 1; }

    std::uint32_t take(unsigned n)
    {
        const auto v = static_cast<std::uint32_t>(bitbuf & ((std::uint64_t{1} << n) - 1));
        bitbuf >>= n;
        bitcnt -= n;
        return v;
    }

    void drop(unsigned n)
    {
        bitbuf >>= n;
        bitcnt -= n;
    }

    // True when the bits taken so far include padding past the end of the input.
    bool overran() const { return bitcnt < pad_bits; }
};

struct Decoder : BitReader {
    std::uint8_t* out;
    std::size_t pos = 0;
    std::size_t capacity;
    std::size_t enough; // decoding stops at the first symbol's end at or past it
    const std::uint8_t* preset;
    std::size_t preset_len;
    std::uint32_t lit[kLitTableSize];
    std::uint32_t dist[kDistTableSize];

    // Looks up the next code in table; follows a link into its second-level table.
    static std::uint32_t lookup(const std::uint32_t* table, unsigned root_bits,
                                std::uint64_t& bitbuf, unsigned& bitcnt)
    {
        std::uint32_t e = table[bitbuf & ((1u << root_bits) - 1)];
        if (e & kLink) {
            bitbuf >>= root_bits;
            bitcnt -= root_bits;
            e = table[entry_value(e) + (bitbuf & ((1u << entry_extra(e)) - 1))];
        }
        return e;
    }

    // Copies a match of length bytes at distance back; the caller has checked that the
    // output has room. Bytes before the output's start come from the end of the preset.
    InflateStatus copy_match(std::size_t distance, std::size_t length)
    {
        if (distance > kInflateWindowBytes)
            return InflateStatus::kDistanceTooFar;
        std::uint8_t* dst = out + pos;
        if (distance > pos) {
            const std::size_t back = distance - pos;
            if (back > preset_len)
                return InflateStatus::kDistanceTooFar;
            const std::size_t from_preset = length < back ? length : back;
            if (from_preset != 0)
                std::memcpy(dst, preset + (preset_len - back), from_preset);
            for (std::size_t i = from_preset; i < length; ++i)
                dst[i] = out[pos + i - distance];
            pos += length;
            return InflateStatus::kDone;
        }
        const std::uint8_t* src = dst - distance;
        if (distance == 1 && length != 0) {
            std::memset(dst, *src, length);
        } else {
            for (std::size_t i = 0; i < length; ++i)
                dst[i] = src[i];
        }
        pos += length;
        return InflateStatus::kDone;
    }

    InflateStatus decode_codes(const std::uint32_t* lit_table, const std::uint32_t* dist_table);
    InflateStatus decode_careful(const std::uint32_t* lit_table, const std::uint32_t* dist_table);
    InflateStatus stored_block();
    InflateStatus dynamic_tables();
    InflateStatus run();
};

// Decodes the symbols of one Huffman-coded block. The fast loop needs no bounds checks
// inside one round: a refill gives at least 56 bits, enough for three literals from the
// primary table (30 bits), or for the longest literal/length code with its extra bits (20)
// and the longest distance code with its extra bits (28); a round starts with 16 input
// bytes left, room for a second refill when a run of literals ends on a length; and the
// output has room for the longest match and one copy step more. The loop keeps the bit
// buffer, the input and the output position in locals, which the compiler holds in
// registers, and writes them back when it leaves. Near either end the careful loop takes
// over.
InflateStatus Decoder::decode_codes(const std::uint32_t* lit_table, const std::uint32_t* dist_table)
{
    constexpr std::uint64_t kLitMask = (1u << kLitBits) - 1;
    const std::uint8_t* ip = in;
    const std::uint8_t* const ip_end = in_end;
    std::uint64_t bits = bitbuf;
    unsigned count = bitcnt;
    std::uint8_t* const out_start = out;
    std::uint8_t* op = out + pos;
    // A round starts only with room for its longest output, and only before enough.
    std::uint8_t* op_limit = capacity >= kFastOutRoom ? out + capacity - kFastOutRoom : out;
    if (enough <= static_cast<std::size_t>(op_limit - out))
        op_limit = enough != 0 ? out + enough - 1 : out;
    InflateStatus status = InflateStatus::kDone;
    bool finished = false;   // the block ended, or stopped on damage, inside the fast loop
    const auto keep = [&] {
        in = ip;
        bitbuf = bits;
        bitcnt = count;
        pos = static_cast<std::size_t>(op - out_start);
    };
    // Two refills a round (one after a run of literals) need 16 input bytes at its start.
    const bool roomy = capacity >= kFastOutRoom && enough != 0 && ip_end - ip >= 16;
    const std::uint8_t* const ip_last = roomy ? ip_end - 16 : ip;
    // Refills to 56-63 bits with one 8-byte load; bits above count may then hold the start
    // of the next byte, the same bits the next load puts there.
    const auto refill_word = [&] {
        std::uint64_t word;
        std::memcpy(&word, ip, 8);
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        bits |= word << count;
        ip += (63 - count) >> 3;
        count |= 56;
    };
    while (roomy && ip <= ip_last && op <= op_limit) {
        refill_word();
        std::uint32_t e = lit_table[bits & kLitMask];
        if (e & kLiteral) {
            // Up to three literals whose codes are in the primary table; the next entry is
            // looked up before the byte is stored.
            bits >>= entry_bits(e);
            count -= entry_bits(e);
            std::uint32_t next = lit_table[bits & kLitMask];
            *op++ = static_cast<std::uint8_t>(entry_value(e));
            e = next;
            if (next & kLiteral) {
                bits >>= entry_bits(next);
                count -= entry_bits(next);
                e = lit_table[bits & kLitMask];
                *op++ = static_cast<std::uint8_t>(entry_value(next));
                if (e & kLiteral) {
                    bits >>= entry_bits(e);
                    count -= entry_bits(e);
                    *op++ = static_cast<std::uint8_t>(entry_value(e));
                    continue;
                }
            }
            // The run ended on a code already looked up: a length goes on in this round,
            // refilled for its distance, while the round's limits still hold; anything
            // else starts the next round.
            if (!(e & kLength) || op > op_limit)
                continue;
            refill_word();
        }
        if (!(e & kLength)) {
            // Rarely: a code longer than the primary width, the end of the block, damage.
            if (e & kLink) {
                bits >>= kLitBits;
                count -= kLitBits;
                e = lit_table[entry_value(e) + (bits & ((1u << entry_extra(e)) - 1))];
                if (e & kLiteral) {
                    bits >>= entry_bits(e);
                    count -= entry_bits(e);
                    *op++ = static_cast<std::uint8_t>(entry_value(e));
                    continue;
                }
            }
            if (!(e & kLength)) {
                bits >>= entry_bits(e);
                count -= entry_bits(e);
                status = (e & kEndOfBlock) ? InflateStatus::kDone : InflateStatus::kBadSymbol;
                finished = true;
                break;
            }
        }
        // A length: its code and extra bits dropped in one shift, the next lookup's only
        // wait; the extra bits' value is taken from the bits before it. Then the distance
        // likewise.
        std::uint64_t before = bits;
        bits >>= entry_bits(e);
        count -= entry_bits(e);
        const std::size_t length =
            entry_value(e) + ((before >> entry_code_bits(e)) & kLowBits[entry_extra(e)]);
        std::uint32_t d = dist_table[bits & ((1u << kDistBits) - 1)];
        if (!(d & kLength)) {
            if (d & kLink) {
                bits >>= kDistBits;
                count -= kDistBits;
                d = dist_table[entry_value(d) + (bits & ((1u << entry_extra(d)) - 1))];
            }
            if (!(d & kLength)) {
                status = InflateStatus::kBadSymbol;
                finished = true;
                break;
            }
        }
        before = bits;
        bits >>= entry_bits(d);
        count -= entry_bits(d);
        const std::size_t distance =
            entry_value(d) + ((before >> entry_code_bits(d)) & kLowBits[entry_extra(d)]);
        // One unsigned compare for both distance < 8 and distance > the window.
        if (distance - 8 > kInflateWindowBytes - 8 ||
            distance > static_cast<std::size_t>(op - out_start)) {
            // Into the preset, overlapping its own output closely, or too far: the
            // general copy, which checks the distance.
            keep();
            status = copy_match(distance, length);
            op = out_start + pos;
            if (status != InflateStatus::kDone) {
                finished = true;
                break;
            }
            continue;
        }
        // Whole words, as far as the match reaches (the output has room for the
        // overshoot); with a distance of 8 to 31 a word may read bytes written just before
        // it, in order. Nearly every match is 32 bytes or shorter: two steps copy it whatever
        // its length, and only a longer one enters the loop, which keeps the branches
        // predictable.
        const std::uint8_t* src = op - distance;
        std::uint8_t* const end = op + length;
        if (distance >= 16) {
            std::memcpy(op, src, 16);
            std::memcpy(op + 16, src + 16, 16);
            if (length > 32) {
                op += 32;
                src += 32;
                do {
                    std::memcpy(op, src, 16);
                    op += 16;
                    src += 16;
                } while (op < end);
            }
        } else {
            do {
                std::memcpy(op, src, 8);
                op += 8;
                src += 8;
            } while (op < end);
        }
        op = end;
    }
    keep();
    settle();
    if (finished)
        return status;
    return decode_careful(lit_table, dist_table);
}

// The same decoding one symbol at a time, with every bound checked: the input may end
// inside a symbol (zero bits follow it) and the output may fill up.
InflateStatus Decoder::decode_careful(const std::uint32_t* lit_table,
                                      const std::uint32_t* dist_table)
{
    for (;;) {
        if (pos >= enough)
            return InflateStatus::kEnough;
        refill();
        const std::uint32_t e = lookup(lit_table, kLitBits, bitbuf, bitcnt);
        if (!(e & (kLiteral | kLength | kEndOfBlock))) {
            // An unused code read partly from the zero bits past the end is a cut block.
            const bool cut = pad_bits != 0 && bitcnt < pad_bits + kMaxCodeBits;
            return cut ? InflateStatus::kTruncated : InflateStatus::kBadSymbol;
        }
        if (e & kLiteral) {
            drop(entry_bits(e));
            if (overran())
                return InflateStatus::kTruncated;
            if (pos == capacity)
                return InflateStatus::kOutputFull;
            out[pos++] = static_cast<std::uint8_t>(entry_value(e));
            continue;
        }
        if (e & kEndOfBlock) {
            drop(entry_bits(e));
            return overran() ? InflateStatus::kTruncated : InflateStatus::kDone;
        }
        const std::size_t length = entry_value(e) + (take(entry_bits(e)) >> entry_code_bits(e));
        const std::uint32_t d = lookup(dist_table, kDistBits, bitbuf, bitcnt);
        if (!(d & kLength)) {
            const bool cut = pad_bits != 0 && bitcnt < pad_bits + kMaxCodeBits;
            return cut ? InflateStatus::kTruncated : InflateStatus::kBadSymbol;
        }
        const std::size_t distance = entry_value(d) + (take(entry_bits(d)) >> entry_code_bits(d));
        if (overran())
            return InflateStatus::kTruncated;
        const std::size_t room = capacity - pos;
        const std::size_t n = length < room ? length : room;
        const InflateStatus status = copy_match(distance, n);
        if (status != InflateStatus::kDone)
            return status;
        if (n < length)
            return InflateStatus::kOutputFull;
    }
}

// A stored block: after the block header, skip to a byte boundary; LEN and NLEN (two
// bytes each, little-endian, NLEN the one's complement of LEN), then LEN bytes as they
// are. The whole bytes still in the bit buffer are handed back to the input first.
InflateStatus Decoder::stored_block()
{
    drop(bitcnt & 7);
    in -= (bitcnt - pad_bits) / 8;
    bitbuf = 0;
    bitcnt = 0;
    pad_bits = 0;
    if (in_end - in < 4)
        return InflateStatus::kTruncated;
    const unsigned len = in[0] | (in[1] << 8);
    const unsigned nlen = in[2] | (in[3] << 8);
    in += 4;
    if (len != (~nlen & 0xFFFFu))
        return InflateStatus::kStoredLength;
    const auto avail = static_cast<std::size_t>(in_end - in);
    const std::size_t stop = enough < capacity ? enough : capacity;
    const std::size_t room = stop - pos;
    std::size_t n = len;
    if (n > avail)
        n = avail;
    if (n > room)
        n = room;
    if (n != 0)
        std::memcpy(out + pos, in, n);
    pos += n;
    in += n;
    if (n == len)
        return InflateStatus::kDone;
    if (n == room)
        return stop == capacity ? InflateStatus::kOutputFull : InflateStatus::kEnough;
    return InflateStatus::kTruncated;
}

// The code lengths of a dynamic header's literal/length and distance codes, count of them
// in one run, coded with the code-length code: 0-15 a length, 16 repeats the previous
// length 3-6 times (2 extra bits), 17 gives 3-10 zeros (3 bits), 18 gives 11-138 zeros
// (7 bits). A run may cross from one code into the other.
InflateStatus read_code_lengths(BitReader& r, const std::uint32_t* code_len_table,
                                std::uint8_t* lengths, unsigned count)
{
    unsigned i = 0;
    while (i < count) {
        // A code-length code and its extra bits take at most 14 bits.
        if (r.bitcnt < 14)
            r.refill();
        const std::uint32_t e = code_len_table[r.bitbuf & (kCodeLenTableSize - 1)];
        r.drop(entry_bits(e));
        const unsigned symbol = entry_value(e);
        if (symbol < 16) {
            lengths[i++] = static_cast<std::uint8_t>(symbol);
        } else {
            std::uint8_t value = 0;
            unsigned repeat;
            if (symbol == 16) {
                if (i == 0)
                    return InflateStatus::kBadCodeLengths;
                value = lengths[i - 1];
                repeat = 3 + r.take(2);
            } else if (symbol == 17) {
                repeat = 3 + r.take(3);
            } else {
                repeat = 11 + r.take(7);
            }
            if (r.overran())
                return InflateStatus::kTruncated;
            if (repeat > count - i)
                return InflateStatus::kBadCodeLengths;
            std::memset(lengths + i, value, repeat);
            i += repeat;
        }
        if (r.overran())
            return InflateStatus::kTruncated;
    }
    return InflateStatus::kDone;
}

// A dynamic block's header: HLIT (5 bits, + 257), HDIST (5 bits, + 1), HCLEN (4 bits,
// + 4); HCLEN 3-bit lengths of the code-length code in kCodeLenOrder; then the code
// lengths of the literal/length and distance codes coded with that code.
InflateStatus Decoder::dynamic_tables()
{
    refill();
    const unsigned hlit = take(5) + 257;
    const unsigned hdist = take(5) + 1;
    const unsigned hclen = take(4) + 4;
    if (overran())
        return InflateStatus::kTruncated;
    if (hlit > kMaxLitCodes || hdist > kMaxDistCodes)
        return InflateStatus::kBadCodeLengths;

    std::uint8_t code_len_lengths[19] = {};
    for (unsigned i = 0; i < hclen; ++i) {
        refill();
        code_len_lengths[kCodeLenOrder[i]] = static_cast<std::uint8_t>(take(3));
    }
    if (overran())
        return InflateStatus::kTruncated;
    std::uint32_t code_len_table[kCodeLenTableSize];
    InflateStatus status = build_table(TableKind::kCodeLength, code_len_lengths, 19,
                                       code_len_table, kCodeLenTableSize, kCodeLenBits);
    if (status != InflateStatus::kDone)
        return status;

    // Read with a copy of the bit reader, which the compiler keeps in registers: in the
    // decoder's own fields every byte stored to lengths would send it back to memory.
    std::uint8_t lengths[kMaxLitCodes + kMaxDistCodes];
    BitReader reader = *this;
    status = read_code_lengths(reader, code_len_table, lengths, hlit + hdist);
    static_cast<BitReader&>(*this) = reader;
    if (status != InflateStatus::kDone)
        return status;
    if (lengths[256] == 0)
        return InflateStatus::kBadCodeLengths;
    status = build_table(TableKind::kLitLen, lengths, hlit, lit, kLitTableSize, kLitBits);
    if (status != InflateStatus::kDone)
        return status;
    return build_table(TableKind::kDistance, lengths + hlit, hdist, dist, kDistTableSize,
                       kDistBits);
}

// Block header: BFINAL (1 bit), BTYPE (2 bits: 0 stored, 1 fixed codes, 2 dynamic
// codes, 3 reserved). Blocks follow one another until the one marked final.
InflateStatus Decoder::run()
{
    for (;;) {
        if (pos >= enough)
            return InflateStatus::kEnough;
        refill();
        const unsigned final_block = take(1);
        const unsigned type = take(2);
        if (overran())
            return InflateStatus::kTruncated;
        InflateStatus status;
        switch (type) {
        case 0:
            status = stored_block();
            break;
        case 1: {
            const FixedTables& fixed = fixed_tables();
            status = decode_codes(fixed.lit, fixed.dist);
            break;
        }
        case 2:
            status = dynamic_tables();
            if (status == InflateStatus::kDone)
                status = decode_codes(lit, dist);
            break;
        default:
            return InflateStatus::kBadBlockType;
        }
        if (status != InflateStatus::kDone || final_block)
            return status;
    }
}

} // namespace

InflateResult inflate_raw(const std::uint8_t* in, std::size_t in_len, const std::uint8_t* preset,
                          std::size_t preset_len, std::uint8_t* out, std::size_t capacity,
                          std::size_t enough)
{
    Decoder decoder;
    decoder.in = in;
    decoder.in_end = in + in_len;
    decoder.out = out;
    decoder.capacity = capacity;
    // Enough at or past the capacity asks for as much as fits: the capacity stops it.
    decoder.enough = enough < capacity ? enough : SIZE_MAX;
    decoder.preset = preset;
    decoder.preset_len = preset != nullptr ? preset_len : 0;
    const InflateStatus status = decoder.run();
    return {decoder.pos, status};
}

std::uint32_t inflate_block(const DictionaryState& dictionary, std::uint32_t in_len,
                            const std::uint8_t* in, std::uint32_t capacity, std::uint8_t* out,
                            InflateStatus* status, std::uint32_t enough)
{
    const InflateResult result =
        inflate_raw(in, in_len, dictionary_header(dictionary), dictionary_header_length(dictionary),
                    out, capacity, enough);
    if (result.status != InflateStatus::kEnough)
        std::memset(out + result.produced, 0, capacity - result.produced);
    if (status != nullptr)
        *status = result.status;
    return static_cast<std::uint32_t>(result.produced);
}
