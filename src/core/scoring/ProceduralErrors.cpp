// SPDX-License-Identifier: GPL-3.0-or-later
// The table of procedural errors: one function per wrong rule, each applied
// column by column as the pupil writes it, and the matching of a wrong answer
// against all of them.
//
// The rules are the ones the research on written arithmetic found to be
// applied consistently, not slips:
//   J. S. Brown, R. R. Burton, "Diagnostic models for procedural bugs in basic
//     mathematical skills", Cognitive Science 2 (1978) 155–192;
//   K. VanLehn, "Mind Bugs: The Origins of Procedural Misconceptions", MIT
//     Press 1990 (the subtraction bugs: Smaller-From-Larger, Borrow-No-Decrement,
//     Borrow-From-Zero, Borrow-Across-Zero, 0-N=N);
//   the KIRA project's studies of written addition and subtraction with
//     German third-graders (TU Dortmund, 2010s);
//   S. A. Raghubar et al., "Errors in multi-digit arithmetic and behavioral
//     inattention in children with math difficulties", Journal of Learning
//     Disabilities 42 (2009) 356–371.
// Two exercises per operation cannot show that a pupil holds a rule; an
// answer only matches one.
#include "scoring/ProceduralErrors.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kvizomat {

namespace {

using Digits = std::vector<int>;  // units first

Digits DigitsOf(std::int64_t n)
{
    Digits d;
    n = std::llabs(n);
    do {
        d.push_back(static_cast<int>(n % 10));
        n /= 10;
    } while (n != 0);
    return d;
}

int DigitAt(const Digits& d, std::size_t i)
{
    return i < d.size() ? d[i] : 0;
}

// Columns written units first, read back as a number. A column may hold more
// than one digit (the leftmost sum or product written whole).
std::int64_t FromColumns(const std::vector<std::int64_t>& columns)
{
    std::int64_t n = 0;
    std::int64_t place = 1;
    for (std::int64_t c : columns) {
        n += c * place;
        place *= 10;
    }
    return n;
}

std::int64_t Power10(std::size_t n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Subtraction column by column, right to left. `column` gets the minuend's and
// subtrahend's digits and whether a borrow is owed to this column; it returns
// the digit written and whether a borrow is owed to the next one.
template <typename Column>
std::int64_t SubtractByColumns(std::int64_t a, std::int64_t b, Column column)
{
    const Digits top = DigitsOf(a);
    const Digits bottom = DigitsOf(b);
    std::vector<std::int64_t> written;
    bool borrow = false;
    for (std::size_t i = 0; i < top.size(); ++i) {
        const auto [digit, owes] = column(top[i], DigitAt(bottom, i), borrow);
        written.push_back(digit);
        borrow = owes;
    }
    return FromColumns(written);
}

struct ColumnResult {
    int digit;
    bool borrow;
};

ColumnResult RightColumn(int top, int bottom, bool borrow)
{
    const int t = top - (borrow ? 1 : 0);
    if (t < bottom)
        return {t + 10 - bottom, true};
    return {t - bottom, false};
}

std::vector<std::int64_t> RightPartials(std::int64_t a, std::int64_t b)
{
    std::vector<std::int64_t> partials;
    const Digits d = DigitsOf(b);
    for (auto it = d.rbegin(); it != d.rend(); ++it)
        partials.push_back(a * *it);
    return partials;
}

// The digits of a quotient as the long division writes them: from the first
// step the divisor goes into.
QString QuotientDigits(std::int64_t a, std::int64_t b)
{
    return QString::number(a / b);
}

}  // namespace

QStringView ProceduralErrorName(ProceduralError error)
{
    switch (error) {
    case ProceduralError::CarryForgotten:
        return u"pozablja prenos pri seštevanju";
    case ProceduralError::LastCarryDropped:
        return u"izpusti zadnji prenos pri seštevanju";
    case ProceduralError::SmallerFromLarger:
        return u"odšteva manjšo števko od večje";
    case ProceduralError::BorrowNotPaidBack:
        return u"pozabi prenos pri odštevanju";
    case ProceduralError::BorrowStopsAtZero:
        return u"prenos ustavi pri ničli v zmanjševancu";
    case ProceduralError::BorrowSkipsZero:
        return u"prenos preskoči ničlo v zmanjševancu";
    case ProceduralError::ZeroMinusNIsN:
        return u"0 − n zapiše kot n";
    case ProceduralError::PartialsNotShifted:
        return u"delnih zmnožkov ne zamika";
    case ProceduralError::CarryDroppedInPartial:
        return u"pozablja prenos v delnem zmnožku";
    case ProceduralError::QuotientZeroLeftOut:
        return u"izpusti ničlo v količniku";
    case ProceduralError::QuotientTooSmall:
        return u"premajhen količnik, ostanek ni manjši od delitelja";
    }
    return {};
}

Operation OperationOfError(ProceduralError error)
{
    switch (error) {
    case ProceduralError::CarryForgotten:
    case ProceduralError::LastCarryDropped:
        return Operation::Addition;
    case ProceduralError::SmallerFromLarger:
    case ProceduralError::BorrowNotPaidBack:
    case ProceduralError::BorrowStopsAtZero:
    case ProceduralError::BorrowSkipsZero:
    case ProceduralError::ZeroMinusNIsN:
        return Operation::Subtraction;
    case ProceduralError::PartialsNotShifted:
    case ProceduralError::CarryDroppedInPartial:
        return Operation::Multiplication;
    case ProceduralError::QuotientZeroLeftOut:
    case ProceduralError::QuotientTooSmall:
        return Operation::Division;
    }
    return Operation::Addition;
}

std::int64_t AddWithoutCarry(std::int64_t a, std::int64_t b)
{
    const Digits x = DigitsOf(a);
    const Digits y = DigitsOf(b);
    std::vector<std::int64_t> written;
    for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i)
        written.push_back((DigitAt(x, i) + DigitAt(y, i)) % 10);
    return FromColumns(written);
}

std::int64_t AddDroppingLastCarry(std::int64_t a, std::int64_t b)
{
    const std::size_t columns = std::max(DigitsOf(a).size(), DigitsOf(b).size());
    return (a + b) % Power10(columns);
}

std::int64_t SubtractSmallerFromLarger(std::int64_t a, std::int64_t b)
{
    return SubtractByColumns(a, b, [](int top, int bottom, bool) {
        return ColumnResult{std::abs(top - bottom), false};
    });
}

std::int64_t SubtractWithoutPayingBack(std::int64_t a, std::int64_t b)
{
    return SubtractByColumns(a, b, [](int top, int bottom, bool) {
        return ColumnResult{top < bottom ? top + 10 - bottom : top - bottom, false};
    });
}

std::int64_t SubtractBorrowStoppingAtZero(std::int64_t a, std::int64_t b)
{
    return SubtractByColumns(a, b, [](int top, int bottom, bool borrow) {
        if (borrow && top == 0)
            return ColumnResult{9 - bottom, false};
        return RightColumn(top, bottom, borrow);
    });
}

std::int64_t SubtractBorrowSkippingZero(std::int64_t a, std::int64_t b)
{
    return SubtractByColumns(a, b, [](int top, int bottom, bool borrow) {
        // The zero is passed over: it stays 0 and the borrow goes on to the
        // next column, along with any the zero's own column needs.
        if (borrow && top == 0)
            return ColumnResult{bottom == 0 ? 0 : 10 - bottom, true};
        return RightColumn(top, bottom, borrow);
    });
}

std::int64_t SubtractZeroMinusNAsN(std::int64_t a, std::int64_t b)
{
    return SubtractByColumns(a, b, [](int top, int bottom, bool borrow) {
        if (!borrow && top == 0 && bottom > 0)
            return ColumnResult{bottom, false};
        return RightColumn(top, bottom, borrow);
    });
}

std::optional<std::int64_t> MultiplyWithoutShifting(std::int64_t a, std::int64_t b,
                                                    const std::vector<std::int64_t>& partials)
{
    if (DigitsOf(b).size() < 2)
        return std::nullopt;
    const std::vector<std::int64_t> used = partials.empty() ? RightPartials(a, b) : partials;
    std::int64_t sum = 0;
    for (std::int64_t p : used)
        sum += p;
    return sum;
}

std::int64_t MultiplyDroppingCarries(std::int64_t a, std::int64_t b)
{
    const Digits x = DigitsOf(a);
    const Digits y = DigitsOf(b);
    std::int64_t product = 0;
    for (std::size_t j = 0; j < y.size(); ++j) {
        std::vector<std::int64_t> written;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const int p = x[i] * y[j];
            written.push_back(i + 1 == x.size() ? p : p % 10);
        }
        product += FromColumns(written) * Power10(j);
    }
    return product;
}

std::int64_t DivideLeavingOutZeros(std::int64_t a, std::int64_t b)
{
    QString digits = QuotientDigits(a, b);
    if (digits.size() > 1)
        digits = digits.left(1) + digits.mid(1).remove(u'0');
    return digits.toLongLong();
}

std::optional<std::int64_t> RemainderOfTooSmallQuotient(std::int64_t a, std::int64_t b, std::int64_t q)
{
    if (b <= 0 || q < 0 || q >= a / b)
        return std::nullopt;
    return a - q * b;
}

std::optional<std::int64_t> WrittenNumber(QStringView text)
{
    // A number the program printed has at most 18 digits; longer is no
    // number any check could have given.
    QString digits;
    for (QStringView group : text.trimmed().split(u' ', Qt::SkipEmptyParts)) {
        if (group.isEmpty() || group.size() > 18)
            return std::nullopt;
        for (QChar c : group)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        digits += group;
    }
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    return digits.toLongLong();
}

std::vector<ProceduralError> MatchingErrors(Operation op, std::int64_t a, std::int64_t b, const WrittenAnswer& written)
{
    std::vector<ProceduralError> found;
    // Operands as the sheet draws them are far from the limits; a report that
    // claims others is matched against nothing rather than overflow.
    constexpr std::int64_t kLargest = 999'999'999;
    if (a < 0 || b < 0 || a > kLargest || b > kLargest || !written.answer)
        return found;
    const std::int64_t answer = *written.answer;
    const std::int64_t right = op == Operation::Addition         ? a + b
                               : op == Operation::Subtraction    ? a - b
                               : op == Operation::Multiplication ? a * b
                               : b > 0                           ? a / b
                                                                 : -1;
    auto consider = [&](ProceduralError error, std::optional<std::int64_t> wrong) {
        if (wrong && *wrong == answer && *wrong != right)
            found.push_back(error);
    };

    switch (op) {
    case Operation::Addition:
        consider(ProceduralError::CarryForgotten, AddWithoutCarry(a, b));
        consider(ProceduralError::LastCarryDropped, AddDroppingLastCarry(a, b));
        break;
    case Operation::Subtraction:
        if (a < b)
            break;
        consider(ProceduralError::SmallerFromLarger, SubtractSmallerFromLarger(a, b));
        consider(ProceduralError::BorrowNotPaidBack, SubtractWithoutPayingBack(a, b));
        consider(ProceduralError::BorrowStopsAtZero, SubtractBorrowStoppingAtZero(a, b));
        consider(ProceduralError::BorrowSkipsZero, SubtractBorrowSkippingZero(a, b));
        consider(ProceduralError::ZeroMinusNIsN, SubtractZeroMinusNAsN(a, b));
        break;
    case Operation::Multiplication: {
        // The pupil's own partial products are used only when there is one
        // for each digit of the multiplier.
        const bool ownPartials = written.partials.size() == DigitsOf(b).size();
        consider(ProceduralError::PartialsNotShifted,
                 MultiplyWithoutShifting(a, b, ownPartials ? written.partials : std::vector<std::int64_t>{}));
        consider(ProceduralError::CarryDroppedInPartial, MultiplyDroppingCarries(a, b));
        break;
    }
    case Operation::Division: {
        if (b == 0)
            break;
        // The rest of the long division is unchanged by a left-out zero, so
        // the remainder is the right one.
        if (written.remainder == a % b)
            consider(ProceduralError::QuotientZeroLeftOut, DivideLeavingOutZeros(a, b));
        const std::optional<std::int64_t> r = RemainderOfTooSmallQuotient(a, b, answer);
        if (r && written.remainder == r)
            found.push_back(ProceduralError::QuotientTooSmall);
        break;
    }
    }
    return found;
}

}  // namespace kvizomat
