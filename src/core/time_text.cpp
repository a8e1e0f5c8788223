#include "core/time_text.hpp"

#include <cstdio>
#include <ctime>

namespace core {

namespace {

using std::chrono::seconds;

// The parts of a date and time as read, before any check.
struct Parts {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::chrono::nanoseconds fraction{0};
    std::optional<std::chrono::minutes> zoneOffset;  // set: the text names its own zone
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the text left to right; every step either consumes what it expects or nothing.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : rest_(text) {}

    bool atEnd() const { return rest_.empty(); }
    std::size_t leadingDigits() const {
        std::size_t n = 0;
        while (n < rest_.size() && isDigit(rest_[n])) ++n;
        return n;
    }
    char peek() const { return rest_.empty() ? '\0' : rest_.front(); }

    // A run of minDigits to maxDigits digits that is not followed by another digit.
    std::optional<int> number(std::size_t minDigits, std::size_t maxDigits) {
        std::size_t digits = 0;
        int value = 0;
        while (digits < rest_.size() && isDigit(rest_[digits])) {
            if (++digits > maxDigits) return std::nullopt;
            value = value * 10 + (rest_[digits - 1] - '0');
        }
        if (digits < minDigits) return std::nullopt;
        rest_.remove_prefix(digits);
        return value;
    }

    // Exactly `count` digits, whatever follows.
    std::optional<int> digits(std::size_t count) {
        if (leadingDigits() < count) return std::nullopt;
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) value = value * 10 + (rest_[i] - '0');
        rest_.remove_prefix(count);
        return value;
    }

    bool accept(char c) {
        if (peek() != c) return false;
        rest_.remove_prefix(1);
        return true;
    }

    bool acceptAnyCase(std::string_view word) {
        if (rest_.size() < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char c = rest_[i];
            const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            if (lower != word[i]) return false;
        }
        rest_.remove_prefix(word.size());
        return true;
    }

    bool spaces() {
        bool any = false;
        while (accept(' ')) any = true;
        return any;
    }

  private:
    std::string_view rest_;
};

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool readClock(Scanner& s, Parts& p) {
    const auto hour = s.number(1, 2);
    if (!hour || !s.accept(':')) return false;
    const auto minute = s.number(1, 2);
    if (!minute || !s.accept(':')) return false;
    const auto second = s.number(1, 2);
    if (!second) return false;
    p.hour = *hour;
    p.minute = *minute;
    p.second = *second;
    return true;
}

// ".fff" of any length; digits past nanoseconds are dropped.
bool readFraction(Scanner& s, Parts& p) {
    if (!s.accept('.') && !s.accept(',')) return true;
    if (!isDigit(s.peek())) return false;
    long long nanos = 0;
    int digits = 0;
    while (isDigit(s.peek())) {
        const char c = s.peek();
        s.accept(c);
        if (digits < 9) {
            nanos = nanos * 10 + (c - '0');
            ++digits;
        }
    }
    for (; digits < 9; ++digits) nanos *= 10;
    p.fraction = std::chrono::nanoseconds(nanos);
    return true;
}

// "Z", "+hh:mm", "+hhmm" or "+hh" (and the same with '-'); none at all is fine too.
bool readZone(Scanner& s, Parts& p) {
    if (s.accept('Z') || s.accept('z')) {
        p.zoneOffset = std::chrono::minutes(0);
        return true;
    }
    int sign = 0;
    if (s.accept('+'))
        sign = 1;
    else if (s.accept('-'))
        sign = -1;
    else
        return true;
    const auto hours = s.digits(2);
    if (!hours || *hours > 23) return false;
    int minutes = 0;
    if (s.accept(':') || isDigit(s.peek())) {
        const auto m = s.digits(2);
        if (!m || *m > 59 || isDigit(s.peek())) return false;
        minutes = *m;
    }
    p.zoneOffset = std::chrono::minutes(sign * (*hours * 60 + minutes));
    return true;
}

// A 12-hour clock with its designator, "h:mm:ss AM"; false when there is none or it is bad.
bool readDesignator(Scanner& s, Parts& p) {
    s.spaces();
    int afternoon = -1;
    if (s.acceptAnyCase("am"))
        afternoon = 0;
    else if (s.acceptAnyCase("pm"))
        afternoon = 1;
    if (afternoon < 0 || p.hour < 1 || p.hour > 12) return false;
    p.hour = p.hour % 12 + afternoon * 12;
    return true;
}

// Year first: "yyyy-MM-dd HH:mm:ss", ISO 8601 with 'T', or "yyyy/MM/dd HH:mm:ss".
bool readYearFirst(Scanner& s, int year, Parts& p) {
    p.year = year;
    const char separator = s.peek();
    if (separator != '-' && separator != '/') return false;
    s.accept(separator);
    const auto month = s.number(1, 2);
    if (!month || !s.accept(separator)) return false;
    const auto day = s.number(1, 2);
    if (!day) return false;
    p.month = *month;
    p.day = *day;
    if (separator == '-') {
        if (!s.accept('T') && !s.spaces()) return false;
        return readClock(s, p) && readFraction(s, p) && readZone(s, p);
    }
    return s.spaces() && readClock(s, p);
}

// Year last: "M/d/yyyy h:mm:ss tt", "dd/MM/yyyy HH:mm:ss" or "d.M.yyyy H:mm:ss".
//
// A slash date alone does not say which comes first. The AM/PM designator says the US
// culture wrote it, month first; without one, day first as in most cultures. When the number
// taken for the month is above 12 the order is the other one, since it can only be a day.
bool readYearLast(Scanner& s, int first, Parts& p) {
    const char separator = s.peek();
    if (separator != '/' && separator != '.') return false;
    s.accept(separator);
    const auto second = s.number(1, 2);
    if (!second || !s.accept(separator)) return false;
    const auto year = s.number(4, 4);
    if (!year || !s.spaces() || !readClock(s, p)) return false;
    p.year = *year;

    bool monthFirst = false;
    if (separator == '/') {
        Scanner ahead = s;
        if (readDesignator(ahead, p)) {
            s = ahead;
            monthFirst = first <= 12;
        } else {
            monthFirst = *second > 12;
        }
    }
    p.month = monthFirst ? first : *second;
    p.day = monthFirst ? *second : first;
    return true;
}

std::optional<Parts> readParts(std::string_view text) {
    Scanner s(trimmed(text));
    Parts p;
    // Four digits in front can only be a year.
    const bool yearFirst = s.leadingDigits() == 4;
    const auto first = s.number(1, 4);
    if (!first) return std::nullopt;
    if (!(yearFirst ? readYearFirst(s, *first, p) : readYearLast(s, *first, p))) {
        return std::nullopt;
    }
    if (!s.atEnd()) return std::nullopt;
    return p;
}

std::optional<std::chrono::year_month_day> validDay(int year, int month, int day) {
    if (year < kFirstStoredYear || year > kLastStoredYear) return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok()) return std::nullopt;
    return date;
}

// The instant of a local wall-clock time; mktime chooses for times a DST change skips or
// repeats.
std::optional<WallTime> fromLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    // mktime returns -1 both on failure and for one real second; only success sets tm_wday.
    fields.tm_wday = -1;
    const std::time_t t = std::mktime(&fields);
    if (fields.tm_wday < 0) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

std::optional<std::tm> toLocal(WallTime time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::floor<seconds>(time));
    std::tm fields{};
    if (!localtime_r(&t, &fields)) return std::nullopt;
    return fields;
}

}  // namespace

std::string formatStoredTime(WallTime time) {
    const auto local = toLocal(time);
    if (!local) return {};
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local->tm_year + 1900,
                  local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
    return text;
}

std::optional<WallTime> parseStoredTime(std::string_view text) {
    const auto p = readParts(text);
    if (!p) return std::nullopt;
    const auto date = validDay(p->year, p->month, p->day);
    if (!date || p->hour > 23 || p->minute > 59 || p->second > 59) return std::nullopt;

    const auto fraction = std::chrono::duration_cast<WallTime::duration>(p->fraction);
    if (p->zoneOffset) {
        const auto utc = std::chrono::sys_days(*date) + std::chrono::hours(p->hour) +
                         std::chrono::minutes(p->minute) + seconds(p->second) - *p->zoneOffset;
        return WallTime(std::chrono::duration_cast<WallTime::duration>(utc.time_since_epoch())) +
               fraction;
    }
    const auto local = fromLocal(p->year, p->month, p->day, p->hour, p->minute, p->second);
    if (!local) return std::nullopt;
    return *local + fraction;
}

std::string formatStoredDate(WallTime time) {
    const auto local = toLocal(time);
    if (!local) return {};
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local->tm_year + 1900, local->tm_mon + 1,
                  local->tm_mday);
    return text;
}

std::optional<WallTime> parseStoredDate(std::string_view text) {
    Scanner s(trimmed(text));
    const auto year = s.number(4, 4);
    if (!year || !s.accept('-')) return std::nullopt;
    const auto month = s.number(1, 2);
    if (!month || !s.accept('-')) return std::nullopt;
    const auto day = s.number(1, 2);
    if (!day || !s.atEnd() || !validDay(*year, *month, *day)) return std::nullopt;
    return fromLocal(*year, *month, *day, 0, 0, 0);
}

}  // namespace core
