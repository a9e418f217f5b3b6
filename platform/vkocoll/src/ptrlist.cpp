// ptrlist.cpp: the generic pointer list over std::list, whose iterators survive changes
// elsewhere in the list.
#include "vkocoll/ptrlist.h"

#include <iterator>

void* RWPtrList::append(void* item)
{
    items_.push_back(item);
    return item;
}

void* RWPtrList::prepend(void* item)
{
    items_.push_front(item);
    return item;
}

void* RWPtrList::insertAt(std::size_t i, void* item)
{
    // An index equal to the size appends.
    if (i > items_.size())
        rwThrowBounds("RWPtrList::insertAt", i, items_.size() + 1);
    // std::next walks the list node by node, so positional access costs time linear in i.
    items_.insert(std::next(items_.begin(), static_cast<std::ptrdiff_t>(i)), item);
    return item;
}

void* RWPtrList::at(std::size_t i) const
{
    if (i >= items_.size())
        rwThrowBounds("RWPtrList::at", i, items_.size());
    return *std::next(items_.begin(), static_cast<std::ptrdiff_t>(i));
}

void* RWPtrList::first() const { return items_.empty() ? nullptr : items_.front(); }
void* RWPtrList::last() const { return items_.empty() ? nullptr : items_.back(); }

void* RWPtrList::removeFirst()
{
    if (items_.empty())
        return nullptr;
    void* item = items_.front();
    items_.pop_front();
    return item;
}

void* RWPtrList::removeReference(const void* item)
{
    // Only the first node holding the same pointer is removed.
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (*it == item) {
            void* held = *it;
            items_.erase(it);
            return held;
        }
    }
    return nullptr;
}

bool RWPtrList::containsReference(const void* item) const
{
    for (const void* held : items_) {
        if (held == item)
            return true;
    }
    return false;
}

bool RWPtrList::contains(RWtestGeneric test, const void* data) const
{
    // test is called with each held item and data, in list order, until it returns true.
    return index(test, data) != RW_NPOS;
}

void* RWPtrList::find(RWtestGeneric test, const void* data) const
{
    for (void* held : items_) {
        if (test(held, data))
            return held;
    }
    return nullptr;
}

std::size_t RWPtrList::index(RWtestGeneric test, const void* data) const
{
    std::size_t i = 0;
    for (const void* held : items_) {
        if (test(held, data))
            return i;
        ++i;
    }
    return RW_NPOS;
}

// The iterator advances first, then yields the new item, or nullptr past the end.
void* RWPtrListIterator::operator()() { return ++(*this) ? *place_ : nullptr; }

bool RWPtrListIterator::operator++()
{
    // before_ marks the position ahead of the first item, where place_ is held at end().
    if (before_) {
        before_ = false;
        place_ = list_.items_.begin();
    } else if (place_ != list_.items_.end()) {
        ++place_;
    }
    // True while the iterator sits on an item.
    return place_ != list_.items_.end();
}

void* RWPtrListIterator::key() const
{
    return !before_ && place_ != list_.items_.end() ? *place_ : nullptr;
}

void RWPtrListIterator::reset()
{
    before_ = true;
    place_ = list_.items_.end();
}

void RWPtrListIterator::toLast()
{
    // On an empty list there is no last item, so the iterator goes back to the before-start
    // position.
    if (list_.items_.empty()) {
        reset();
        return;
    }
    before_ = false;
    place_ = std::prev(list_.items_.end());
}

bool RWPtrListIterator::atLast() const
{
    return !before_ && !list_.items_.empty() && place_ == std::prev(list_.items_.end());
}

void* RWPtrListIterator::findNextReference(const void* item)
{
    // The search starts at the item after the current position.
    while (++(*this)) {
        if (*place_ == item)
            return *place_;
    }
    return nullptr;
}

bool RWPtrListIterator::stepBack()
{
    if (before_)
        return false;
    // Stepping back from the first item returns to the before-start position.
    if (place_ == list_.items_.begin()) {
        reset();
        return false;
    }
    --place_;
    return true;
}

void* RWPtrListIterator::remove()
{
    if (before_ || place_ == list_.items_.end())
        return nullptr;
    void* item = *place_;
    // The iterator moves to the item before the removed one, so the next step lands on the item
    // that followed it. Removing the first item resets the iterator instead.
    const Place after = list_.items_.erase(place_);
    if (after == list_.items_.begin()) {
        reset();
    } else {
        place_ = std::prev(after);
    }
    return item;
}

void* RWPtrListIterator::insertAfterPoint(void* item)
{
    // Before the start, the new item goes to the front. Past the end it goes to the back. The
    // iterator then sits on the new item.
    Place at = before_ ? list_.items_.begin() : place_;
    if (!before_ && at != list_.items_.end())
        ++at;
    place_ = list_.items_.insert(at, item);
    before_ = false;
    return item;
}
