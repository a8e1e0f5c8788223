#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Stored dates and times ("quit_time", the review request time, "last_access_time").
//
// They are written in one fixed pattern that no device culture changes, and read back
// leniently, so a text written under another culture (or by an earlier build that used the
// device's general format) still reads. All of it is in the process's local time zone
// (TZ), which tests may set.
namespace core {

using WallTime = std::chrono::system_clock::time_point;

// The years a stored or given date may name. The clock counts nanoseconds in 64 bits,
// about 292 years either side of 1970, and the game takes stored times from now, so a date
// outside these years is read as no date at all rather than overflowing.
inline constexpr int kFirstStoredYear = 1970;
inline constexpr int kLastStoredYear = 2199;

// "yyyy-MM-dd HH:mm:ss" in local time; the fraction of a second is dropped.
std::string formatStoredTime(WallTime time);

// Reads, after trimming spaces:
//   "yyyy-MM-dd HH:mm:ss"                      our own pattern
//   "yyyy-MM-ddTHH:mm:ss[.fff][Z|+hh:mm|-hhmm]" ISO 8601; with a zone it is that instant,
//                                               without one local time
//   "yyyy/MM/dd HH:mm:ss"
//   "M/d/yyyy h:mm:ss AM"                      US general format (AM/PM in any case)
//   "d.M.yyyy H:mm:ss"
//   "dd/MM/yyyy HH:mm:ss"
// A slash date with AM/PM is read month first, one without day first, unless the number in
// the month's place is above 12.
// Nothing for anything else, for a day, month or time that does not exist (2026-02-30), or
// for a year outside kFirstStoredYear to kLastStoredYear.
std::optional<WallTime> parseStoredTime(std::string_view text);

// "yyyy-MM-dd", the local date of `time`.
std::string formatStoredDate(WallTime time);
// Local midnight of a "yyyy-MM-dd" day; nothing for any other text, a day that does not
// exist or a year outside kFirstStoredYear to kLastStoredYear.
std::optional<WallTime> parseStoredDate(std::string_view text);

}  // namespace core
