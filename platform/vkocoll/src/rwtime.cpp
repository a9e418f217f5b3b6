// rwtime.cpp: RWTime; calendar work goes through the zone in seconds since 1970.
#include "vkocoll/rwtime.h"

#include <climits>

#include "vkocoll/rwdate.h"
#include "vkocoll/rwlocale.h"

RWTime::RWTime(const RWDate& date, unsigned hour, unsigned minute, unsigned second,
               const RWZone& zone)
{
    if (!date.isValid())
        return;
    std::tm fields{};
    date.extract(&fields);
    // Hour, minute and second are not range-checked here; toUnix gets them as given, and -1 in
    // tm_isdst leaves daylight saving to the zone's conversion.
    fields.tm_hour = static_cast<int>(hour);
    fields.tm_min = static_cast<int>(minute);
    fields.tm_sec = static_cast<int>(second);
    fields.tm_isdst = -1;
    setFromUnix(zone.toUnix(fields));
}

RWTime::RWTime(const std::tm* fields, const RWZone& zone)
{
    if (fields == nullptr)
        return;
    setFromUnix(zone.toUnix(*fields));
}

void RWTime::setFromUnix(long long unix_seconds)
{
    // Moves the count from the Unix epoch by kUnixEpoch; a result of 0 or less, or above
    // ULONG_MAX, stores 0.
    const long long since_1901 = unix_seconds + kUnixEpoch;
    seconds_ = since_1901 > 0 && static_cast<unsigned long long>(since_1901) <= ULONG_MAX
                   ? static_cast<unsigned long>(since_1901)
                   : 0;
}

void RWTime::extract(std::tm* out, const RWZone& zone) const
{
    *out = std::tm{};
    if (isValid())
        zone.toCalendar(unixSeconds(), out);
}

unsigned RWTime::hour(const RWZone& zone) const
{
    std::tm fields{};
    extract(&fields, zone);
    // For an invalid time extract leaves fields zeroed, so hour and minute answer 0.
    return static_cast<unsigned>(fields.tm_hour);
}

unsigned RWTime::minute(const RWZone& zone) const
{
    std::tm fields{};
    extract(&fields, zone);
    return static_cast<unsigned>(fields.tm_min);
}

// Taken from the stored count with no zone, unlike hour and minute.
unsigned RWTime::second() const { return static_cast<unsigned>(seconds_ % 60); }

RWCString RWTime::asString(char format, const RWZone& zone) const
{
    if (!isValid())
        return RWCString();
    std::tm fields{};
    extract(&fields, zone);
    if (format != '\0')
        return RWLocale::global().asString(&fields, format);
    // With no format the date form 'x' and time form 'X' are joined by one space.
    return RWLocale::global().asString(&fields, 'x') + " " +
           RWLocale::global().asString(&fields, 'X');
}
