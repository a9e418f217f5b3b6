// crgn.cpp: cell regions. The rectangle list keeps removed rectangles as dead slots until a
// compaction; a bucket index finds the rectangles that meet a given one without a walk over
// the whole list.
#include "frm/core/crgn.h"

#include <algorithm>

namespace {
constexpr std::int32_t kEnd = FRM_CRegion::kEnd;
// Each bucket covers a 32 by 32 block of cells, so a cell at row 70, column 5 falls in bucket row
// 2, bucket column 0.
constexpr std::int32_t kBucketCells = 32;      // cells per bucket side
// A whole row spans 67108864 bucket columns, far past this limit, so it is held in itsWide and
// checked on every query instead of being filed in millions of buckets.
constexpr std::int64_t kMaxBuckets = 64;       // a larger rectangle goes to the wide list
constexpr std::size_t kCompactAfter = 64;      // fewer dead slots are never compacted

// Bounds are half-open, so rectangles that only share an edge do not meet: rows [0,2) and [2,4)
// fail on 2 < 2.
bool Meets(const FRM_CBounds& a, const FRM_CBounds& b)
{
    return a.Top() < b.Bottom() && b.Top() < a.Bottom() && a.Left() < b.Right() &&
           b.Left() < a.Right();
}

bool IsWholeRow(const FRM_CBounds& b) { return b.Left() == 0 && b.Right() == kEnd; }
bool IsWholeColumn(const FRM_CBounds& b) { return b.Top() == 0 && b.Bottom() == kEnd; }

// The bucket range of a non-empty rectangle.
struct BucketRange {
    std::int32_t top, left, bottom, right;   // inclusive
    // Negative edges are clamped to bucket 0, and the last cell (edge - 1) gives the inclusive
    // end: rows [30,70) map to bucket rows 0 to 2.
    explicit BucketRange(const FRM_CBounds& b)
        : top(std::max(b.Top(), 0) / kBucketCells), left(std::max(b.Left(), 0) / kBucketCells),
          bottom(std::max(b.Bottom() - 1, 0) / kBucketCells),
          right(std::max(b.Right() - 1, 0) / kBucketCells)
    {
    }
    std::int64_t Count() const
    {
        // Widened to 64 bits because a rectangle that spans the whole table has about 2^52
        // buckets, which would overflow 32-bit arithmetic.
        return (static_cast<std::int64_t>(bottom) - top + 1) *
               (static_cast<std::int64_t>(right) - left + 1);
    }
    static std::uint64_t Key(std::int32_t row, std::int32_t column)
    {
        // The row goes in the high half and the column in the low half; the unsigned casts keep
        // the column from sign-extending into the row bits.
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) |
               static_cast<std::uint32_t>(column);
    }
};

// An edge moved by delta; the end of the table stays where it is, and nothing passes it.
std::int32_t Moved(std::int32_t edge, std::int64_t delta)
{
    if (edge == kEnd)
        return kEnd;
    // The sum is formed in 64 bits and clamped to [0, kEnd], so moving an edge near the end cannot
    // wrap around.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(edge + delta, 0, kEnd));
}

// The part of the half-open range [lo, hi) left after deleting [at, at + count) and closing
// the gap; lo == hi when nothing is left.
void DeleteRange(std::int32_t& lo, std::int32_t& hi, std::int32_t at, std::int32_t count)
{
    // Held in 64 bits so that at + count cannot overflow.
    const std::int64_t gapEnd = static_cast<std::int64_t>(at) + count;
    const auto shift = [&](std::int32_t edge) -> std::int32_t {
        if (edge == kEnd || edge <= at)
            return edge;
        // An edge inside the deleted span collapses onto at: deleting at 3 with count 4 turns
        // [5,12) into [3,8), which keeps the five surviving cells 7 to 11.
        if (edge <= gapEnd)
            return at;
        return static_cast<std::int32_t>(edge - count);
    };
    // A range lying wholly inside the span, such as [4,6), becomes [3,3), which is empty, and
    // Rebuild drops it.
    lo = shift(lo);
    hi = shift(hi);
}

// The part after inserting count places at at. The whole axis stays whole.
void InsertRange(std::int32_t& lo, std::int32_t& hi, std::int32_t at, std::int32_t count)
{
    if (lo == 0 && hi == kEnd)
        return;
    // A range at or after the insertion point moves as a whole. An end edge equal to kEnd stays
    // put through Moved.
    if (lo >= at) {
        lo = Moved(lo, count);
        hi = Moved(hi, count);
    } else if (hi > at) {
        hi = Moved(hi, count);
    }
}
} // namespace

FRM_CRegion::FRM_CRegion(const FRM_CBounds& bounds) { Add(bounds); }

// Copies only the live rectangles, so the new region starts with no dead slots and a fresh index.
FRM_CRegion::FRM_CRegion(const FRM_CRegion& other) { Rebuild(other.Snapshot()); }

// Hand-written: the region is rebuilt from a snapshot of the source's shape.
FRM_CRegion& FRM_CRegion::operator=(const FRM_CRegion& other)
{
    if (this != &other)
        Rebuild(other.Snapshot());
    return *this;
}

void FRM_CRegion::Clear() { Rebuild({}); }

void FRM_CRegion::Add(const FRM_CCell& cell)
{
    // The single-cell bounds are built as the union of the empty bounds with the cell, the same
    // form that Remove and Contains use.
    Add(FRM_CBounds().Union(cell));
}

void FRM_CRegion::Add(const FRM_CBounds& bounds)
{
    if (bounds.IsEmpty())
        return;
    // Clearing the area first keeps the list free of overlaps, so every cell belongs to at most
    // one rectangle.
    Remove(bounds);
    Append(bounds);
    Compact();
}

void FRM_CRegion::AddRow(std::int32_t row) { Add(FRM_CBounds(row, 0, Moved(row, 1), kEnd)); }
void FRM_CRegion::AddColumn(std::int32_t column)
{
    Add(FRM_CBounds(0, column, kEnd, Moved(column, 1)));
}

void FRM_CRegion::Remove(const FRM_CCell& cell) { Remove(FRM_CBounds().Union(cell)); }
void FRM_CRegion::RemoveRow(std::int32_t row)
{
    Remove(FRM_CBounds(row, 0, Moved(row, 1), kEnd));
}
void FRM_CRegion::RemoveColumn(std::int32_t column)
{
    Remove(FRM_CBounds(0, column, kEnd, Moved(column, 1)));
}

void FRM_CRegion::Remove(const FRM_CBounds& b)
{
    if (b.IsEmpty())
        return;
    std::vector<std::uint32_t> meeting;
    Meeting(b, meeting);
    if (meeting.empty())
        return;
    std::vector<FRM_CBounds> pieces;
    // Each meeting rectangle is split into at most four pieces: full-width bands above and below
    // b, then left and right pieces limited to the rows they share. For r = rows [0,10) x cols
    // [0,10) and b = rows [3,5) x cols [4,6), the pieces are [0,3)x[0,10), [5,10)x[0,10),
    // [3,5)x[0,4) and [3,5)x[6,10).
    for (const std::uint32_t slot : meeting) {
        const FRM_CBounds r = itsSlots[slot].bounds;
        if (b.Top() > r.Top())
            pieces.emplace_back(r.Top(), r.Left(), b.Top(), r.Right());
        if (b.Bottom() < r.Bottom())
            pieces.emplace_back(b.Bottom(), r.Left(), r.Bottom(), r.Right());
        const std::int32_t top = std::max(r.Top(), b.Top());
        const std::int32_t bottom = std::min(r.Bottom(), b.Bottom());
        if (b.Left() > r.Left())
            pieces.emplace_back(top, r.Left(), bottom, b.Left());
        if (b.Right() < r.Right())
            pieces.emplace_back(top, b.Right(), bottom, r.Right());
        Kill(slot);
    }
    // Pieces are appended only after the loop, so the slot list does not grow while indices from
    // meeting are still being read.
    for (const FRM_CBounds& piece : pieces)
        Append(piece);
    // Removal can shrink the union, so the cached bounds are marked stale and rebuilt by the next
    // call to Bounds.
    itsBoundsKnown = false;
    Compact();
}

void FRM_CRegion::Union(const FRM_CRegion& other)
{
    for (const FRM_CBounds& b : other.Snapshot())   // other may be this region
        Add(b);
}

void FRM_CRegion::Subtract(const FRM_CRegion& other)
{
    // A snapshot here as well, so Subtract(*this) removes every rectangle without walking a list
    // that it is changing.
    for (const FRM_CBounds& b : other.Snapshot())
        Remove(b);
}

void FRM_CRegion::Xor(const FRM_CRegion& other)
{
    // The part found only in other has to be taken before this region changes; after
    // Subtract(other) it would come out as all of other.
    FRM_CRegion otherOnly(other);
    otherOnly.Subtract(*this);
    Subtract(other);
    Union(otherOnly);
}

void FRM_CRegion::InsertColumns(std::int32_t at, std::int32_t count)
{
    if (count <= 0)
        return;
    // The rectangles are remapped on a copy and then rebuilt, because the bucket index depends on
    // coordinates and cannot be shifted in place.
    std::vector<FRM_CBounds> rects = Snapshot();
    for (FRM_CBounds& b : rects) {
        std::int32_t left = b.Left(), right = b.Right();
        InsertRange(left, right, at, count);
        b = FRM_CBounds(b.Top(), left, b.Bottom(), right);
    }
    Rebuild(std::move(rects));
}

void FRM_CRegion::InsertRows(std::int32_t at, std::int32_t count)
{
    if (count <= 0)
        return;
    std::vector<FRM_CBounds> rects = Snapshot();
    for (FRM_CBounds& b : rects) {
        std::int32_t top = b.Top(), bottom = b.Bottom();
        InsertRange(top, bottom, at, count);
        b = FRM_CBounds(top, b.Left(), bottom, b.Right());
    }
    Rebuild(std::move(rects));
}

void FRM_CRegion::DeleteColumns(std::int32_t at, std::int32_t count)
{
    if (count <= 0)
        return;
    std::vector<FRM_CBounds> rects = Snapshot();
    for (FRM_CBounds& b : rects) {
        std::int32_t left = b.Left(), right = b.Right();
        // A rectangle lying wholly in the deleted columns comes out empty, and the Rebuild below
        // drops it.
        DeleteRange(left, right, at, count);
        b = FRM_CBounds(b.Top(), left, b.Bottom(), right);
    }
    Rebuild(std::move(rects));
}

void FRM_CRegion::DeleteRows(std::int32_t at, std::int32_t count)
{
    if (count <= 0)
        return;
    std::vector<FRM_CBounds> rects = Snapshot();
    for (FRM_CBounds& b : rects) {
        std::int32_t top = b.Top(), bottom = b.Bottom();
        DeleteRange(top, bottom, at, count);
        b = FRM_CBounds(top, b.Left(), bottom, b.Right());
    }
    Rebuild(std::move(rects));
}

short FRM_CRegion::Contains(const FRM_CCell& cell) const
{
    std::vector<std::uint32_t> meeting;
    Meeting(FRM_CBounds().Union(cell), meeting);
    // Any live rectangle that meets a one-cell probe contains that cell.
    return meeting.empty() ? 0 : 1;
}

short FRM_CRegion::ContainsRow(std::int32_t row) const
{
    std::vector<std::uint32_t> meeting;
    // The probe is column 0 of the row, which every whole-row rectangle must cover. A row covered
    // only by partial rectangles answers 0.
    Meeting(FRM_CBounds(row, 0, Moved(row, 1), 1), meeting);
    for (const std::uint32_t slot : meeting) {
        if (IsWholeRow(itsSlots[slot].bounds))
            return 1;
    }
    return 0;
}

short FRM_CRegion::ContainsColumn(std::int32_t column) const
{
    std::vector<std::uint32_t> meeting;
    Meeting(FRM_CBounds(0, column, 1, Moved(column, 1)), meeting);
    for (const std::uint32_t slot : meeting) {
        if (IsWholeColumn(itsSlots[slot].bounds))
            return 1;
    }
    return 0;
}

// Empty when every slot is dead or there are no slots. No empty rectangle is ever stored, so each
// live slot holds at least one cell.
short FRM_CRegion::IsEmpty() const { return itsSlots.size() == itsDead ? 1 : 0; }

FRM_CBounds FRM_CRegion::Bounds() const
{
    // Recomputed only after Remove has marked the cache stale; Append keeps the cache current
    // while it is still valid.
    if (!itsBoundsKnown) {
        itsBounds = FRM_CBounds();
        for (const Slot& slot : itsSlots) {
            if (slot.live)
                itsBounds = itsBounds.Union(slot.bounds);
        }
        itsBoundsKnown = true;
    }
    return itsBounds;
}

// Both drop the dead slots first, so that a position is a position in the list.
std::size_t FRM_CRegion::RectCount() const
{
    // Compacting makes index i mean the i-th live rectangle. After that, itsDead is 0, so a walk
    // over the iterators does not rebuild again.
    if (itsDead != 0)
        const_cast<FRM_CRegion*>(this)->Rebuild(Snapshot());
    return itsSlots.size();
}

const FRM_CBounds& FRM_CRegion::Rect(std::size_t i) const
{
    if (itsDead != 0)
        const_cast<FRM_CRegion*>(this)->Rebuild(Snapshot());
    // at() throws std::out_of_range when i is past the end. The returned reference points into the
    // slot list, so any later change to the region can leave it dangling.
    return itsSlots.at(i).bounds;
}

void FRM_CRegion::Append(const FRM_CBounds& bounds)
{
    const auto slot = static_cast<std::uint32_t>(itsSlots.size());
    itsSlots.push_back({bounds, true});
    IndexSlot(slot);
    if (itsBoundsKnown)
        itsBounds = itsBounds.Union(bounds);
}

void FRM_CRegion::Kill(std::uint32_t slot)
{
    // The slot's index entries stay in place; Meeting skips them through the live flag until a
    // rebuild removes them.
    itsSlots[slot].live = false;
    ++itsDead;
}

void FRM_CRegion::IndexSlot(std::uint32_t slot)
{
    const BucketRange range(itsSlots[slot].bounds);
    if (range.Count() > kMaxBuckets) {
        itsWide.push_back(slot);
        return;
    }
    // The slot is filed in every bucket it covers, at most 64 of them.
    for (std::int32_t row = range.top; row <= range.bottom; ++row) {
        for (std::int32_t column = range.left; column <= range.right; ++column)
            itsBuckets[BucketRange::Key(row, column)].push_back(slot);
    }
}

void FRM_CRegion::Meeting(const FRM_CBounds& bounds, std::vector<std::uint32_t>& slots) const
{
    slots.clear();
    if (bounds.IsEmpty())
        return;
    const BucketRange range(bounds);
    const auto consider = [&](std::uint32_t slot) {
        if (itsSlots[slot].live && Meets(itsSlots[slot].bounds, bounds))
            slots.push_back(slot);
    };
    // When the probe spans more than 64 buckets, or more buckets than the map holds, a straight
    // scan costs less; it produces ascending slots with no duplicates.
    if (range.Count() > kMaxBuckets ||
        range.Count() > static_cast<std::int64_t>(itsBuckets.size())) {
        for (std::uint32_t slot = 0; slot < itsSlots.size(); ++slot)
            consider(slot);
        return;
    }
    for (std::int32_t row = range.top; row <= range.bottom; ++row) {
        for (std::int32_t column = range.left; column <= range.right; ++column) {
            const auto bucket = itsBuckets.find(BucketRange::Key(row, column));
            if (bucket == itsBuckets.end())
                continue;
            for (const std::uint32_t slot : bucket->second)
                consider(slot);
        }
    }
    // Wide slots are not in any bucket, so they are checked on every indexed query.
    for (const std::uint32_t slot : itsWide)
        consider(slot);
    // A slot filed in several buckets is found once per bucket. Sorting and removing duplicates
    // leaves each slot once, in list order.
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
}

void FRM_CRegion::Compact() const
{
    // Only once the dead outnumber the live: the rebuild's cost is then paid by the removals.
    if (itsDead < kCompactAfter || itsDead * 2 < itsSlots.size())
        return;
    const_cast<FRM_CRegion*>(this)->Rebuild(Snapshot());
}

std::vector<FRM_CBounds> FRM_CRegion::Snapshot() const
{
    std::vector<FRM_CBounds> rects;
    rects.reserve(itsSlots.size() - itsDead);
    for (const Slot& slot : itsSlots) {
        if (slot.live)
            rects.push_back(slot.bounds);
    }
    return rects;
}

void FRM_CRegion::Rebuild(std::vector<FRM_CBounds> rects)
{
    itsSlots.clear();
    itsDead = 0;
    itsBuckets.clear();
    itsWide.clear();
    itsBounds = FRM_CBounds();
    itsBoundsKnown = true;
    // At least 64 slots are reserved, so small regions do not reallocate during their first
    // appends.
    itsSlots.reserve(std::max<std::size_t>(rects.size(), 64));
    for (const FRM_CBounds& b : rects) {
        // Empty rectangles, such as those left by a delete, are dropped here.
        if (!b.IsEmpty())
            Append(b);
    }
}

// ---- iterators -----------------------------------------------------------------------------

short FRM_CRegionIterator::Next(FRM_CBounds& bounds)
{
    // The count is read again on every call, so a change to the region during a walk shifts the
    // positions under the iterator.
    if (itsIndex >= itsRegion->RectCount())
        return 0;
    bounds = itsRegion->Rect(itsIndex++);
    return 1;
}

void FRM_CRegionLineIterator::Reset()
{
    itsIndex = 0;
    itsStarted = false;
}

short FRM_CRegionLineIterator::NextLine(std::int32_t& line)
{
    // Moving on to the next rectangle clears itsStarted, so that rectangle starts again from its
    // first line.
    for (; itsIndex < itsRegion->RectCount(); ++itsIndex, itsStarted = false) {
        const FRM_CBounds& b = itsRegion->Rect(itsIndex);
        if (itIsRows ? !IsWholeRow(b) : !IsWholeColumn(b))
            continue;
        if (!itsStarted) {
            itsLine = itIsRows ? b.Top() : b.Left();
            itsStarted = true;
        }
        // For a whole-row rectangle with rows [4,6), successive calls give 4, then 5, and then
        // move on to the next rectangle.
        if (itsLine < (itIsRows ? b.Bottom() : b.Right())) {
            line = itsLine++;
            return 1;
        }
    }
    return 0;
}

short FRM_CRegionCellIterator::Next(FRM_CCell& cell)
{
    for (; itsIndex < itsRegion->RectCount(); ++itsIndex, itsStarted = false) {
        const FRM_CBounds& b = itsRegion->Rect(itsIndex);
        // A rectangle that runs to the table's end has no last cell to walk to.
        if (b.Right() == kEnd || b.Bottom() == kEnd)
            continue;
        // The walk is row-major: H steps toward Right and wraps back to Left on the next V. For
        // columns [2,4) and rows [1,3) it yields (2,1), (3,1), (2,2), (3,2).
        if (!itsStarted) {
            itsCell = FRM_CCell(b.Left(), b.Top());
            itsStarted = true;
        } else if (itsCell.H() + 1 < b.Right()) {
            itsCell.H(itsCell.H() + 1);
        } else {
            itsCell = FRM_CCell(b.Left(), itsCell.V() + 1);
        }
        // Once V has passed the bottom, the rectangle is used up and the loop moves on to the next
        // one.
        if (itsCell.V() < b.Bottom()) {
            cell = itsCell;
            return 1;
        }
    }
    return 0;
}
