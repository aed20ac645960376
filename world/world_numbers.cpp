// The numbers of a world file, read exactly (a decimal is never taken
// through a double, so a coordinate rounds the same on every platform and X
// and -X store as each other's negatives) and written back as the shortest
// text that reads as the same value.
#include "world/reading.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Digits with the leading zeros dropped (at least one digit stays).
std::string Significant(const std::string& digits) {
    const size_t first = digits.find_first_not_of('0');
    return first == digits.npos ? "0" : digits.substr(first);
}

bool AllDigits(const std::string& word) {
    return !word.empty() && word.find_first_not_of("0123456789") == word.npos;
}

// A decimal: an optional minus sign (when allowed), digits, and optionally a
// point and more digits; split into its whole digits and its fraction's.
bool SplitDecimal(const std::string& word, bool signAllowed, bool* negative, std::string* whole,
                  std::string* fraction) {
    *negative = signAllowed && word[0] == '-';
    const size_t sign = *negative ? 1 : 0;
    const size_t point = word.find('.');
    *whole = word.substr(sign, point == word.npos ? word.npos : point - sign);
    *fraction = point == word.npos ? "" : word.substr(point + 1);
    return AllDigits(*whole) && (point == word.npos || AllDigits(*fraction));
}

// The fraction 0.DIGITS times scale, exactly, for any number of digits: the
// whole part of the product, and in *half whether the rest is at least 1/2.
// The digits are multiplied from the last one up, carrying as on paper.
int64_t ScaleFraction(const std::string& digits, int64_t scale, bool* half) {
    std::string rest = digits;
    int64_t carry = 0;
    for (size_t k = rest.size(); k-- > 0;) {
        const int64_t t = (rest[k] - '0') * scale + carry;
        rest[k] = static_cast<char>('0' + t % 10);
        carry = t / 10;
    }
    *half = !rest.empty() && rest[0] >= '5';
    return carry;
}

}  // namespace

// A count or index: digits only.
bool ParseIndex(const std::string& word, const char* name, int* value, std::string* why) {
    if (!AllDigits(word)) {
        *why = std::string(name) + " " + QuotedWord(word) + " is not a whole number from 0 up";
        return false;
    }
    const std::string digits = Significant(word);
    if (digits.size() > 9) {
        *why = std::string(name) + " " + QuotedWord(word) + " is too large";
        return false;
    }
    *value = std::atoi(digits.c_str());
    return true;
}

// A coordinate in units, rounded to the nearest 1/65536 with halves away from
// zero, so that X and -X store as each other's negatives and the mirror loses
// nothing; within the limit, so differences of two coordinates fit in 16.16.
bool ParseCoordinate(const std::string& word, const char* name, fixed* value, std::string* why) {
    bool negative, half;
    std::string whole, fraction;
    if (!SplitDecimal(word, true, &negative, &whole, &fraction)) {
        *why = std::string(name) + " " + QuotedWord(word) + " is not a number";
        return false;
    }
    whole = Significant(whole);
    const int64_t scaled = ScaleFraction(fraction, 65536, &half) + (half ? 1 : 0);
    const int64_t units = whole.size() > 6 ? kLargestCoordinate + 1 : std::atoi(whole.c_str());
    const int64_t raw = units * 65536 + scaled;
    if (raw > int64_t{kLargestCoordinate} * 65536 ||
        (raw == int64_t{kLargestCoordinate} * 65536 &&
         fraction.find_first_not_of('0') != fraction.npos)) {
        *why = std::string(name) + " " + QuotedWord(word) + " lies beyond the limit of +-" +
               std::to_string(kLargestCoordinate) + " units";
        return false;
    }
    *value = static_cast<fixed>(negative ? -raw : raw);
    return true;
}

// A heading in degrees, 0 up to but not including 360, as a count of 1/8192
// turns rounded to the nearest (halves up); 360 minus a little may round to
// 8192, a whole turn.
bool ParseHeading(const std::string& word, unsigned* turns, std::string* why) {
    bool negative, half;
    std::string whole, fraction;
    if (!SplitDecimal(word, false, &negative, &whole, &fraction)) {
        *why = "HEADING " + QuotedWord(word) + " is not a number of degrees from 0 up";
        return false;
    }
    whole = Significant(whole);
    if (whole.size() > 3 || std::atoi(whole.c_str()) >= 360) {
        *why = "HEADING " + QuotedWord(word) +
               " is not below 360: headings are degrees counter-clockwise from +x "
               "(0 looks east, 90 north)";
        return false;
    }
    // degrees x 8192 / 360 = degrees x 1024 / 45
    const int64_t scaled = std::atoi(whole.c_str()) * 1024 + ScaleFraction(fraction, 1024, &half);
    const int64_t rest = scaled % 45;
    *turns = static_cast<unsigned>(scaled / 45 + (rest > 22 || (rest == 22 && half) ? 1 : 0));
    return true;
}

// The shortest decimal that reads back as the same 16.16 value (5 places
// always do).
std::string CoordinateText(fixed raw) {
    char text[32];
    for (int places = 0; places <= 5; places++) {
        std::snprintf(text, sizeof text, "%.*f", places, fixtof(raw));
        if (std::llround(std::strtod(text, nullptr) * 65536) == raw) break;
    }
    return std::string(text) == "-0" ? "0" : text;
}

// The shortest that rounds back to the same 1/8192 turn (4 places always
// do; no decimal lies exactly half way).
std::string HeadingText(unsigned turns) {
    char text[32];
    for (int places = 0; places <= 4; places++) {
        std::snprintf(text, sizeof text, "%.*f", places, turns * 360.0 / 8192);
        if (std::floor(std::strtod(text, nullptr) * 8192 / 360 + 0.5) == turns) break;
    }
    return text;
}
