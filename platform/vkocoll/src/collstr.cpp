// collstr.cpp: RWCollectableString.
#include "vkocoll/collstr.h"

// newSpecies returns a new empty object, while copy duplicates this one, sharing its text buffer
// through the RWCString copy constructor.
RWCollectable* RWCollectableString::newSpecies() const { return new RWCollectableString; }
RWCollectable* RWCollectableString::copy() const { return new RWCollectableString(*this); }
RWClassID RWCollectableString::isA() const { return kRWCollectableStringId; }
RWCollectableString::~RWCollectableString() = default;

int RWCollectableString::compareTo(const RWCollectable* other) const
{
    // Any object that is an RWCString, including a plain one, is compared by its text. Other
    // collectables fall back to the base class ordering.
    const auto* text = dynamic_cast<const RWCString*>(other);
    if (text == nullptr)
        return RWCollectable::compareTo(other);
    return RWCString::compareTo(*text);
}

bool RWCollectableString::isEqual(const RWCollectable* other) const
{
    // Equality is stricter than compareTo: the other object must itself be an RWCollectableString,
    // so a plain RWCString never counts as equal.
    const auto* text = dynamic_cast<const RWCollectableString*>(other);
    return text != nullptr && static_cast<const RWCString&>(*this) == *text;
}

// Persistence writes only the text, delegating to RWCString's restoreFrom and saveOn.
void RWCollectableString::restoreGuts(RWvistream& in) { restoreFrom(in); }
void RWCollectableString::restoreGuts(RWFile& file) { restoreFrom(file); }
void RWCollectableString::saveGuts(RWvostream& out) const { saveOn(out); }
void RWCollectableString::saveGuts(RWFile& file) const { saveOn(file); }

RWvostream& operator<<(RWvostream& out, const RWCollectableString& s)
{
    // Streaming goes through the RWCollectable operator rather than RWCString's raw text operator.
    return out << static_cast<const RWCollectable&>(s);
}

RWvistream& operator>>(RWvistream& in, RWCollectableString& s)
{
    return in >> static_cast<RWCollectable&>(s);
}
