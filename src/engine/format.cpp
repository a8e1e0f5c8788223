#include "engine/format.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/log.hpp"

namespace engine {

namespace {

// Packed into one 16-bit word: an atomic of the two-char struct itself is not lock-free
// everywhere and would need libatomic.
std::atomic<std::uint16_t> gCulture{static_cast<std::uint16_t>(',' << 8 | '.')};

constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;
constexpr int kIntegerDigits = 19;   // every int64 fits
constexpr int kDefaultDecimals = 2;  // "F", "N" and "P" without a count
constexpr int kGroupSize = 3;
// Both limits are inclusive and are tested after each digit read, which keeps the number from
// overflowing. The second one also bounds the padding a single placeholder can ask for.
constexpr std::size_t kMaxIndex = 1'000'000;
constexpr std::size_t kMaxAlignment = 1'000;
constexpr std::size_t kMaxReported = 1'024;

// Decides how many significant digits a value may show and whether "D" applies to it.
enum class Kind { Integer, Double, Float };

int significantDigits(Kind kind) {
    switch (kind) {
        case Kind::Double:
            return kDoubleDigits;
        case Kind::Float:
            return kFloatDigits;
        case Kind::Integer:
            break;
    }
    return kIntegerDigits;
}

// A number as decimal digits: the value is 0.<digits> x 10^scale. The digits carry no leading
// or trailing zeros; zero has none.
struct Decimal {
    // 1200 is "12" with scale 4, 0.5 is "5" with scale 0, and 0.05 is "5" with scale -1.
    std::string digits;
    int scale = 0;
    bool negative = false;

    bool isZero() const { return digits.empty(); }
    int size() const { return static_cast<int>(digits.size()); }
    // Places outside the stored digits read as '0'. This supplies the zeros stripped from the end
    // of 1200 as well as those after the point in 0.05, where the index is negative.
    char digitAt(int i) const { return i >= 0 && i < size() ? digits[i] : '0'; }
};

void stripTrailingZeros(std::string& s) {
    while (!s.empty() && s.back() == '0') s.pop_back();
}

Decimal fromInteger(std::int64_t v) {
    Decimal d;
    if (v == 0) return d;
    d.negative = v < 0;
    // Through unsigned, so that the most negative value has a magnitude too.
    const std::uint64_t magnitude =
        d.negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::array<char, 24> buffer{};
    char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude).ptr;
    d.digits.assign(buffer.data(), end);
    // The scale has to be taken before the trailing zeros go, because it counts all integer
    // digits: 1200 gives 4, not 2.
    d.scale = d.size();
    stripTrailingZeros(d.digits);
    return d;
}

// The value's first `precision` significant digits. Printing from these rather than from the
// exact binary value is what makes 0.15f * 100 read as 15 and 2.675f as 2.68 at "F2".
Decimal fromFloating(double v, int precision) {
    Decimal d;
    if (v == 0.0) return d;  // -0 too
    d.negative = v < 0;
    // fmt rounds exactly, as to_chars does, and needs no floating-point to_chars (which the
    // browser build's standard library lacks); it never uses the locale's decimal point.
    std::array<char, 64> buffer{};
    const char* end =
        fmt::format_to_n(buffer.data(), buffer.size(), "{:.{}e}", std::fabs(v), precision - 1).out;
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t e = text.find('e');  // d.ddde+XX
    for (const char ch : text.substr(0, e)) {
        if (ch != '.') d.digits += ch;
    }
    int exponent = 0;
    std::from_chars(text.data() + e + 2, end, exponent);
    if (text[e + 1] == '-') exponent = -exponent;
    d.scale = exponent + 1;
    stripTrailingZeros(d.digits);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero. A number that rounds away
// entirely becomes a plain zero, so nothing prints "-0".
void roundDecimal(Decimal& d, int keep) {
    // `keep` may be negative or larger than the digit count. A negative one means the first digit
    // lies more than one place below the last kept place, so the number is dropped without
    // rounding: 0.004 at "F0" gives keep -2 and ends as zero. With keep 0 the first digit still
    // decides, so 0.5 at "F0" becomes 1.
    int i = std::clamp(keep, 0, d.size());
    if (i == keep && i < d.size() && d.digits[i] >= '5') {
        while (i > 0 && d.digits[i - 1] == '9') --i;
        // Nines passed on the way left would become trailing zeros, so they are cut off instead of
        // rewritten: 1.996 kept to 3 digits leaves just "2".
        if (i > 0) {
            ++d.digits[i - 1];
        } else {
            // All kept digits were nines, or none were kept, so the carry makes a new leading
            // digit one place higher: 9.99 kept to 2 digits becomes "1" with scale 2, which is 10.
            ++d.scale;
            d.digits[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && d.digits[i - 1] == '0') --i;
    }
    d.digits.resize(static_cast<std::size_t>(i));
    if (i == 0) {
        d.scale = 0;
        d.negative = false;
    }
}

void appendIntegerPart(std::string& out, const Decimal& d, bool grouped,
                       const NumberCulture& culture) {
    // A number below 1 has no integer digits but still shows a single zero before the point.
    if (d.scale <= 0) {
        out += '0';
        return;
    }
    for (int i = 0; i < d.scale; ++i) {
        // A separator goes before a digit when the count of digits still to come, itself included,
        // is a multiple of three. For 1234567 that is at i = 1 and i = 4, giving 1,234,567.
        if (grouped && i > 0 && (d.scale - i) % kGroupSize == 0) out += culture.groupSeparator;
        out += d.digitAt(i);
    }
}

void appendFixed(std::string& out, Decimal d, int decimals, bool grouped,
                 const NumberCulture& culture) {
    // Digits are counted from the first significant one, so the integer places are added: 2.675
    // has scale 1, and "F2" keeps 3 digits and yields 2.68. Rounding comes before the sign is
    // written because it may clear the sign.
    roundDecimal(d, d.scale + decimals);
    if (d.negative) out += '-';
    appendIntegerPart(out, d, grouped, culture);
    if (decimals <= 0) return;
    out += culture.decimalPoint;
    for (int k = 0; k < decimals; ++k) out += d.digitAt(d.scale + k);
}

// Up to `precision` significant digits, no trailing zeros; an exponent only for numbers too
// large for that many digits or smaller than 0.0001.
void appendGeneral(std::string& out, Decimal d, int precision, bool upperCase,
                   const NumberCulture& culture) {
    // Rounding first matters for the choice of form, as a carry can raise the scale: 999.9 at "G3"
    // becomes "1" with scale 4, which exceeds 3 and is written as 1E+03.
    roundDecimal(d, precision);
    if (d.negative) out += '-';
    if (d.scale > precision || d.scale < -3) {
        // There is a first digit here: zero has scale 0 and the precision is at least 1, so zero
        // does not enter this branch.
        out += d.digits[0];
        if (d.size() > 1) {
            out += culture.decimalPoint;
            out.append(d.digits, 1);
        }
        const int exponent = d.scale - 1;
        out += upperCase ? 'E' : 'e';
        out += exponent < 0 ? '-' : '+';
        // The exponent has at least two digits, as in 1E-05.
        if (std::abs(exponent) < 10) out += '0';
        out += std::to_string(std::abs(exponent));
        return;
    }
    appendIntegerPart(out, d, false, culture);
    if (d.size() <= d.scale) return;
    out += culture.decimalPoint;
    for (int i = d.scale; i < d.size(); ++i) out += d.digitAt(i);  // leading zeros when < 0
}

void appendMinimumDigits(std::string& out, const Decimal& d, int minimumDigits) {
    if (d.negative) out += '-';
    // The width counts digits and not the sign, so -42 at "D5" becomes -00042. Without a count
    // minimumDigits is -1 and nothing is padded.
    const int digits = std::max(d.scale, 1);
    if (minimumDigits > digits) out.append(static_cast<std::size_t>(minimumDigits - digits), '0');
    if (d.isZero()) {
        out += '0';
        return;
    }
    for (int i = 0; i < d.scale; ++i) out += d.digitAt(i);
}

// --- Digit pictures ("#,##0.00") ---

std::size_t skipQuoted(std::string_view s, std::size_t open) {
    // Returns the index of the closing quote, or the size when the quote is never closed. The
    // callers' loops then step past the end and stop, so an open quote takes in the rest of the
    // picture.
    const std::size_t close = s.find(s[open], open + 1);
    return close == std::string_view::npos ? s.size() : close;
}

// A picture has up to three ';' sections: positive (and the fallback), negative, zero.
struct Sections {
    std::array<std::string_view, 3> text;
    int count = 0;

    // An absent or empty section falls back to the first.
    int pick(int wanted) const { return wanted < count && !text[wanted].empty() ? wanted : 0; }
};

// Cuts at each ';' that is neither quoted nor escaped by a backslash. There is at least one
// section, and without a ';' it is the whole picture.
Sections splitSections(std::string_view picture) {
    Sections sections;
    std::size_t start = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const char ch = picture[i];
        if (ch == '\\') {
            ++i;
        } else if (ch == '\'' || ch == '"') {
            i = skipQuoted(picture, i);
        } else if (ch == ';') {
            sections.text[sections.count++] = picture.substr(start, i - start);
            start = i + 1;
            if (sections.count == 3) return sections;  // anything after a third ';' is ignored
        }
    }
    sections.text[sections.count++] = picture.substr(std::min(start, picture.size()));
    return sections;
}

// What one section asks for, gathered before writing because the first placeholder already depends
// on how many follow. "#,##0.00" gives digitCount 6, decimalPos 4, firstZero 3, lastZero 6 and
// grouped.
struct PictureLayout {
    int digitCount = 0;       // '0' and '#' placeholders
    int decimalPos = -1;      // placeholders before the decimal point
    int firstZero = INT_MAX;  // placeholder index of the first '0'
    int lastZero = 0;         // placeholder index just past the last '0'
    bool grouped = false;
    int scaleShift = 0;  // powers of ten from '%' (up) and commas before the point (down)
};

PictureLayout scanPicture(std::string_view s) {
    PictureLayout p;
    int commaPos = -1;
    int commaCount = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        switch (s[i]) {
            case '#':
                ++p.digitCount;
                break;
            case '0':
                if (p.firstZero == INT_MAX) p.firstZero = p.digitCount;
                ++p.digitCount;
                p.lastZero = p.digitCount;
                break;
            case '.':
                if (p.decimalPos < 0) p.decimalPos = p.digitCount;
                break;
            case ',':
                // Commas between integer placeholders ask for groups; a run of commas right
                // before the point divides by 1000 each.
                if (p.digitCount > 0 && p.decimalPos < 0) {
                    if (commaPos >= 0) {
                        // Nothing came between this comma and the previous one, so the run grows.
                        // Otherwise placeholders followed the earlier comma, which makes it a
                        // group request, and the count restarts.
                        if (commaPos == p.digitCount) {
                            ++commaCount;
                            break;
                        }
                        p.grouped = true;
                    }
                    commaPos = p.digitCount;
                    commaCount = 1;
                }
                break;
            case '%':
                // Each '%' multiplies by 100; the sign itself is written as literal text later.
                p.scaleShift += 2;
                break;
            case '\'':
            case '"':
                i = skipQuoted(s, i);
                break;
            case '\\':
                ++i;
                break;
            default:
                break;
        }
    }
    if (p.decimalPos < 0) p.decimalPos = p.digitCount;
    if (commaPos >= 0) {
        // The last run of commas ended right at the point, or at the end of a picture without one:
        // "0,," gives a shift of -6, so 1234567 prints as 1. A run that ended earlier lay between
        // placeholders and asks for groups.
        if (commaPos == p.decimalPos) {
            p.scaleShift -= 3 * commaCount;
        } else {
            p.grouped = true;
        }
    }
    return p;
}

// Writes a number by a digit picture: chooses the section, scales and rounds, then walks the
// section character by character. 1234.5 with "#,##0.00" has as many integer digits as integer
// placeholders, so each takes one digit; the last '0' finds none left and writes a zero, giving
// 1,234.50.
void appendPicture(std::string& out, Decimal d, std::string_view picture,
                   const NumberCulture& culture) {
    const Sections sections = splitSections(picture);
    int section = sections.pick(d.isZero() ? 2 : d.negative ? 1 : 0);
    PictureLayout layout;
    for (;;) {
        layout = scanPicture(sections.text[section]);
        // Zero needs neither scaling nor rounding. This also ends the second pass, which runs just
        // to scan the layout of the zero section after a number has rounded away.
        if (d.isZero()) break;
        d.scale += layout.scaleShift;
        // The scale plus the number of decimal placeholders is how many significant digits the
        // section can show.
        roundDecimal(d, d.scale + layout.digitCount - layout.decimalPos);
        // A number that rounds to zero is written by the zero section.
        if (!d.isZero()) break;
        const int zeroSection = sections.pick(2);
        if (zeroSection == section) break;
        section = zeroSection;
    }

    const std::string_view s = sections.text[section];
    const int decimalPos = layout.decimalPos;
    // Places from the first '0' to the point must be filled: "000" gives 3, "#,##0" gives 1.
    // Likewise every decimal up to the last '0' is filled, while '#' places after it may stay
    // empty.
    const int minIntegerDigits = layout.firstZero < decimalPos ? decimalPos - layout.firstZero : 0;
    const int minDecimals = layout.lastZero > decimalPos ? layout.lastZero - decimalPos : 0;
    // digitPos counts places from the decimal point: 1 is the units, 0 the first decimal.
    int digitPos = std::max(d.scale, decimalPos);
    // Integer digits beyond the placeholders (> 0), or placeholders beyond the digits (< 0).
    int excess = d.scale - decimalPos;
    int next = 0;  // next digit of d to write
    const std::size_t start = out.size();
    // Only the first section carries the sign; the others write their own.
    const bool carriesSign = d.negative && section == 0;
    // With scale 0, as for -0.5, the sign waits until after the loop and is inserted only if the
    // section wrote anything.
    if (carriesSign && d.scale != 0) out += '-';
    bool pointWritten = false;

    const auto writeDigit = [&](char digit) {
        out += digit;
        // The separator follows the digit: in 1234 the first digit stands at place 4, and 4 - 1 is
        // a multiple of three. The units digit is excluded, so no separator lands before the
        // point.
        if (layout.grouped && digitPos > 1 && (digitPos - 1) % kGroupSize == 0) {
            out += culture.groupSeparator;
        }
    };

    for (std::size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        // 1234 with "0" has an excess of 3, so 1, 2 and 3 are written here and the placeholder
        // takes the 4. The '.' counts too, as ".00" has no integer placeholder to trigger this.
        if (excess > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // Surplus integer digits all go before the first placeholder.
            for (; excess > 0; --excess, --digitPos) writeDigit(d.digitAt(next++));
        }
        switch (ch) {
            case '#':
            case '0': {
                char digit = '\0';
                if (excess < 0) {
                    // The number has no digit this far left. The place gets a zero only if a '0'
                    // demands it: 5 prints as 005 with "000" but as 5 with "#,##0". For 0.05 the
                    // excess runs on past the point and supplies the zero after it.
                    ++excess;
                    if (digitPos <= minIntegerDigits) digit = '0';
                } else if (next < d.size()) {
                    digit = d.digits[static_cast<std::size_t>(next++)];
                } else if (digitPos > -minDecimals) {
                    digit = '0';
                }
                if (digit != '\0') writeDigit(digit);
                --digitPos;
                break;
            }
            case '.':
                // The point counts only where the integer places end, and only once. It is left
                // out when no decimals would follow, so "0.##" prints 5 as 5 and 5.5 as 5.5.
                if (digitPos != 0 || pointWritten) break;
                if (minDecimals > 0 || (decimalPos < layout.digitCount && next < d.size())) {
                    out += culture.decimalPoint;
                    pointWritten = true;
                }
                break;
            case ',':
                break;
            case '\'':
            case '"': {
                const std::size_t close = skipQuoted(s, i);
                out.append(s.substr(i + 1, close - i - 1));
                i = close;
                break;
            }
            case '\\':
                if (i + 1 < s.size()) out += s[++i];
                break;
            default:
                out += ch;
                break;
        }
    }
    if (carriesSign && d.scale == 0 && out.size() > start) out.insert(start, 1, '-');
}

// --- Specifiers ---

struct StandardSpecifier {
    char letter = 'G';
    int precision = -1;  // -1: none given
};

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}
bool isLetter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// A letter with up to two digits is a standard specifier; anything else is a digit picture.
std::optional<StandardSpecifier> parseStandard(std::string_view specifier) {
    if (specifier.empty() || specifier.size() > 3 || !isLetter(specifier[0])) return std::nullopt;
    StandardSpecifier standard{specifier[0], -1};
    for (const char ch : specifier.substr(1)) {
        if (!isDigit(ch)) return std::nullopt;
        // The -1 for "none given" is lifted to 0 before the first digit, so "F2" gives 2 and "F12"
        // gives 12, while a bare "F" keeps -1.
        standard.precision = std::max(standard.precision, 0) * 10 + (ch - '0');
    }
    return standard;
}

// Nothing when the specifier does not apply to this kind of number.
std::optional<std::string> formatNumber(Decimal d, Kind kind, std::string_view specifier,
                                        const NumberCulture& culture) {
    std::string out;
    const int mostDigits = significantDigits(kind);
    if (specifier.empty()) {
        appendGeneral(out, std::move(d), mostDigits, true, culture);
        return out;
    }
    const std::optional<StandardSpecifier> standard = parseStandard(specifier);
    if (!standard) {
        appendPicture(out, std::move(d), specifier, culture);
        return out;
    }
    const int precision = standard->precision;
    const int decimals = precision < 0 ? kDefaultDecimals : precision;
    switch (standard->letter) {
        case 'F':
        case 'f':
            appendFixed(out, std::move(d), decimals, false, culture);
            break;
        case 'N':
        case 'n':
            appendFixed(out, std::move(d), decimals, true, culture);
            break;
        case 'P':
        case 'p':
            // Moving the scale multiplies by 100 exactly: 0.125 goes from scale 0 to 2 and prints
            // as 12.50%.
            if (!d.isZero()) d.scale += 2;
            appendFixed(out, std::move(d), decimals, true, culture);
            out += '%';
            break;
        case 'D':
        case 'd':
            if (kind != Kind::Integer) return std::nullopt;
            appendMinimumDigits(out, d, precision);
            break;
        case 'G':
        case 'g':
            appendGeneral(out, std::move(d),
                          precision > 0 ? std::min(precision, mostDigits) : mostDigits,
                          standard->letter == 'G', culture);
            break;
        default:
            return std::nullopt;
    }
    return out;
}

// Returns nothing only when a number gets a specifier that does not apply to it. An empty
// specifier succeeds for all values, which formatValue relies on for its fallback. Text ignores
// the specifier.
std::optional<std::string> formatArgument(const FormatArg& arg, std::string_view specifier,
                                          const NumberCulture& culture) {
    const FormatArg::Value& value = arg.value();
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        if (specifier.empty()) return std::to_string(*integer);
        return formatNumber(fromInteger(*integer), Kind::Integer, specifier, culture);
    }
    const auto* single = std::get_if<float>(&value);
    // Widening a float is exact and brings out its binary noise, but fromFloating then keeps 7
    // digits, so 0.1f still reads as 0.1.
    const double x = single ? static_cast<double>(*single) : std::get<double>(value);
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
    const Kind kind = single ? Kind::Float : Kind::Double;
    return formatNumber(fromFloating(x, significantDigits(kind)), kind, specifier, culture);
}

// A broken pattern is reported once, not on every frame that draws it. The memory of what was
// reported is bounded in case patterns are built at run time.
void warnOnce(std::string_view what, std::string_view text, const std::string& problem) {
    static std::mutex mutex;
    static std::unordered_set<std::string> reported;
    {
        // The lock guards the set alone and is released before logging.
        const std::lock_guard lock(mutex);
        if (reported.size() >= kMaxReported) reported.clear();
        // The problem is not part of the key, so one text is reported once even if it later fails
        // in another way. After the set has been emptied, a text can be reported again.
        std::string key(what);
        key += '\n';
        key += text;
        if (!reported.insert(std::move(key)).second) return;
    }
    log().warn("{} \"{}\": {}", what, text, problem);
}

// --- Patterns ---

struct Placeholder {
    std::size_t index = 0;
    int alignment = 0;  // > 0 right-aligned, < 0 left-aligned in a field that wide
    std::string_view specifier;
    std::size_t end = 0;  // just past the closing brace
};

// Reads "{index[,alignment][:specifier]}" from the '{' at `open`.
std::optional<Placeholder> parsePlaceholder(std::string_view p, std::size_t open) {
    // "{0,-8:F2}" gives index 0, alignment -8 and specifier "F2". The specifier is a view into the
    // pattern, so the result must not outlive it. Spaces are accepted after the index and around
    // the alignment, but not before the index.
    Placeholder placeholder;
    std::size_t i = open + 1;
    const auto skipSpaces = [&] {
        while (i < p.size() && p[i] == ' ') ++i;
    };
    const auto readNumber = [&](std::size_t limit, std::size_t& number) {
        if (i >= p.size() || !isDigit(p[i])) return false;
        number = 0;
        for (; i < p.size() && isDigit(p[i]); ++i) {
            number = number * 10 + static_cast<std::size_t>(p[i] - '0');
            if (number > limit) return false;
        }
        return true;
    };

    if (!readNumber(kMaxIndex, placeholder.index)) return std::nullopt;
    skipSpaces();
    if (i < p.size() && p[i] == ',') {
        ++i;
        skipSpaces();
        const bool left = i < p.size() && p[i] == '-';
        if (left) ++i;
        std::size_t width = 0;
        if (!readNumber(kMaxAlignment, width)) return std::nullopt;
        placeholder.alignment = left ? -static_cast<int>(width) : static_cast<int>(width);
        skipSpaces();
    }
    if (i < p.size() && p[i] == ':') {
        // The specifier runs to the next brace, and that brace must close the placeholder; a '{'
        // inside it makes the whole placeholder malformed.
        const std::size_t close = p.find_first_of("{}", i + 1);
        if (close == std::string_view::npos || p[close] != '}') return std::nullopt;
        placeholder.specifier = p.substr(i + 1, close - i - 1);
        i = close;
    }
    if (i >= p.size() || p[i] != '}') return std::nullopt;
    placeholder.end = i + 1;
    return placeholder;
}

// Field widths count characters, not UTF-8 bytes.
std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char ch) {
        // UTF-8 continuation bytes have 10 as their top bits and are skipped, so a two-byte letter
        // counts once.
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

void appendAligned(std::string& out, std::string_view text, int alignment) {
    const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
    const std::size_t length = characterCount(text);
    // Text wider than the field is written in full, never cut.
    const std::size_t padding = width > length ? width - length : 0;
    if (alignment > 0) out.append(padding, ' ');
    out += text;
    if (alignment < 0) out.append(padding, ' ');
}

void appendFormatted(std::string& out, std::string_view pattern, std::span<const FormatArg> args,
                     const NumberCulture& culture) {
    std::string problem;  // the first one found is enough to point at the pattern
    const auto note = [&](std::string text) {
        if (problem.empty()) problem = std::move(text);
    };

    std::size_t i = 0;
    while (i < pattern.size()) {
        const char ch = pattern[i];
        const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == ch;
        if (ch == '{') {
            if (doubled) {
                out += '{';
                i += 2;
                continue;
            }
            const std::optional<Placeholder> placeholder = parsePlaceholder(pattern, i);
            if (!placeholder) {
                note("malformed placeholder at offset " + std::to_string(i));
                out += '{';
                ++i;
                continue;
            }
            const std::string_view written = pattern.substr(i, placeholder->end - i);
            i = placeholder->end;
            if (placeholder->index >= args.size()) {
                note("no argument for " + std::string(written) + " (" +
                     std::to_string(args.size()) + " given)");
                out += written;
                continue;
            }
            const std::optional<std::string> text =
                formatArgument(args[placeholder->index], placeholder->specifier, culture);
            if (!text) {
                note("unsupported format specifier in " + std::string(written));
                out += written;
                continue;
            }
            appendAligned(out, *text, placeholder->alignment);
        } else if (ch == '}') {
            if (!doubled) note("unmatched '}' at offset " + std::to_string(i));
            out += '}';
            i += doubled ? 2 : 1;
        } else {
            const std::size_t brace = std::min(pattern.find_first_of("{}", i), pattern.size());
            out.append(pattern.substr(i, brace - i));
            i = brace;
        }
    }
    if (!problem.empty()) warnOnce("Format pattern", pattern, problem);
}

}  // namespace

void setNumberCulture(NumberCulture culture) {
    // The casts to unsigned char keep a character with its high bit set from being sign-extended
    // into the other half of the word.
    gCulture.store(
        static_cast<std::uint16_t>(static_cast<unsigned char>(culture.groupSeparator) << 8 |
                                   static_cast<unsigned char>(culture.decimalPoint)));
}

NumberCulture numberCulture() {
    // A single load yields both characters from the same store, so a concurrent change cannot mix
    // two cultures.
    const std::uint16_t packed = gCulture.load();
    return {static_cast<char>(packed >> 8), static_cast<char>(packed & 0xFF)};
}

std::string formatString(std::string_view pattern, const std::vector<FormatArg>& args) {
    return formatList(pattern, std::span<const FormatArg>(args), numberCulture());
}

std::string formatString(std::string_view pattern, const std::vector<FormatArg>& args,
                         const NumberCulture& culture) {
    return formatList(pattern, std::span<const FormatArg>(args), culture);
}

std::string formatList(std::string_view pattern, std::span<const FormatArg> args) {
    // The culture is read once per call, so all numbers in one text use the same separators.
    return formatList(pattern, args, numberCulture());
}

std::string formatList(std::string_view pattern, std::span<const FormatArg> args,
                       const NumberCulture& culture) {
    std::string out;
    // A short text stays inside the string itself, without a heap block.
    if (pattern.size() > 15) out.reserve(pattern.size() + 16);
    appendFormatted(out, pattern, args, culture);
    return out;
}

void formatListInto(std::string& out, std::string_view pattern, std::span<const FormatArg> args) {
    out.clear();
    appendFormatted(out, pattern, args, numberCulture());
}

std::string formatValue(const FormatArg& value, std::string_view specifier) {
    return formatValue(value, specifier, numberCulture());
}

std::string formatValue(const FormatArg& value, std::string_view specifier,
                        const NumberCulture& culture) {
    if (std::optional<std::string> text = formatArgument(value, specifier, culture)) {
        return std::move(*text);
    }
    warnOnce("Format specifier", specifier, "not supported for this value");
    // Falls back to the default form, which exists for every value, so the result can be
    // dereferenced without a test.
    return *formatArgument(value, {}, culture);
}

}  // namespace engine
