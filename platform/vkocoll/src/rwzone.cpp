// rwzone.cpp: the local zone through the C library's local-time calls, and UTC.
#include "vkocoll/rwzone.h"

namespace {

class LocalZone : public RWZone {
public:
    void toCalendar(std::int64_t unix_seconds, std::tm* out) const override
    {
        // localtime_r applies the process's own time zone, daylight saving included.
        const auto t = static_cast<std::time_t>(unix_seconds);
        ::localtime_r(&t, out);
    }
    std::int64_t toUnix(const std::tm& fields) const override
    {
        // mktime normalizes and rewrites its argument, so it gets a copy and the caller's fields
        // stay as they were.
        std::tm copy = fields;
        return static_cast<std::int64_t>(std::mktime(&copy));
    }
};

class UtcZone : public RWZone {
public:
    void toCalendar(std::int64_t unix_seconds, std::tm* out) const override
    {
        const auto t = static_cast<std::time_t>(unix_seconds);
        ::gmtime_r(&t, out);
    }
    std::int64_t toUnix(const std::tm& fields) const override
    {
        std::tm copy = fields;
        // timegm reads the fields as UTC, with no daylight saving; it too works on a copy.
        return static_cast<std::int64_t>(::timegm(&copy));
    }
};

} // namespace

const RWZone& RWZone::local()
{
    // Each zone is one static object, built on the first call.
    static const LocalZone zone;
    return zone;
}

const RWZone& RWZone::utc()
{
    static const UtcZone zone;
    return zone;
}
