#pragma once
// Array extensions: null-tolerant look-ups, natural ("alphanumeric") order, and reshaping into a
// two-dimensional array. A null array is a null pointer; a missing predicate an empty function.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kit/extensions/OrderedSequence.h"

namespace Korvan::Common::SDK {

// A rows x columns array, stored row by row; cells start at the default value.
template <class T>
class Array2D {
public:
    Array2D(int rows, int columns)
        : m_Rows(rows), m_Columns(columns), m_Cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {}
    int Rows() const { return m_Rows; }
    int Columns() const { return m_Columns; }
    // Out-of-range cells are a std::out_of_range error.
    T& At(int row, int column) { return m_Cells.at(Index(row, column)); }
    const T& At(int row, int column) const { return m_Cells.at(Index(row, column)); }

private:
    std::size_t Index(int row, int column) const {
        if (row < 0 || row >= m_Rows || column < 0 || column >= m_Columns)
            throw std::out_of_range("Array2D: cell (" + std::to_string(row) + ", " + std::to_string(column) +
                                    ") lies outside " + std::to_string(m_Rows) + " x " + std::to_string(m_Columns) + ".");
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_Columns) + static_cast<std::size_t>(column);
    }
    int m_Rows;
    int m_Columns;
    std::vector<T> m_Cells;
};

namespace ArrayEx {

// Whether any element satisfies `match`; false when either is missing.
template <class T>
bool ExistsEx(const std::vector<T>* array, const std::function<bool(const T&)>& match) {
    return array && match && std::ranges::any_of(*array, match);
}
// The first element satisfying `match`, else the default value.
template <class T>
T FindEx(const std::vector<T>* array, const std::function<bool(const T&)>& match) {
    if (!array || !match) return T{};
    const auto it = std::ranges::find_if(*array, match);
    return it != array->end() ? *it : T{};
}

// The sort key of natural order: every run of decimal digits (in any script) left-padded with
// "0" to `width` characters.
std::string PadDigitRuns(std::string_view text, std::size_t width);
// The length in characters of the longest run of decimal digits in `text`.
std::size_t LongestDigitRun(std::string_view text);

// `source` in natural order of the texts `selector` gives, so item2 comes before item10 (the
// padded keys are compared byte by byte; equal keys keep the source order). Evaluated anew on
// every enumeration; null when either argument is missing.
template <class T>
std::optional<OrderedSequence<T>> OrderByAlphaNumeric(const std::vector<T>* source,
                                                      std::function<std::string(const T&)> selector) {
    if (!source || !selector) return std::nullopt;
    return OrderedSequence<T>([source, selector = std::move(selector)] {
        std::vector<std::string> texts;
        std::size_t width = 0;
        for (const T& item : *source) {
            texts.push_back(selector(item));
            width = std::max(width, LongestDigitRun(texts.back()));
        }
        std::vector<std::string> keys;
        for (const std::string& text : texts) keys.push_back(PadDigitRuns(text, width));
        std::vector<std::size_t> order(source->size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        std::vector<T> out;
        for (std::size_t i : order) out.push_back((*source)[i]);
        return out;
    });
}

// ceil(n / columnCount) rows of `columnCount`, filled row by row (element i at row
// i / columnCount, column i % columnCount); null for a missing or empty array or a column count
// that is not positive.
template <class T>
std::optional<Array2D<T>> To2D(const std::vector<T>* array, const int& columnCount) {
    if (!array || array->empty() || columnCount <= 0) return std::nullopt;
    const int n = static_cast<int>(array->size());
    Array2D<T> out((n + columnCount - 1) / columnCount, columnCount);
    for (int i = 0; i < n; ++i) out.At(i / columnCount, i % columnCount) = (*array)[static_cast<std::size_t>(i)];
    return out;
}
// `rowCount` x `columnCount`, filled column by column (element i at row i % rowCount, column
// i / rowCount); null for a missing array, a count that is not positive, or an array shorter than
// either count. An array longer than the cells is a std::out_of_range error.
template <class T>
std::optional<Array2D<T>> To2D(const std::vector<T>* array, const int& rowCount, const int& columnCount) {
    if (!array || rowCount <= 0 || columnCount <= 0) return std::nullopt;
    const auto n = static_cast<long long>(array->size());
    if (n < rowCount || n < columnCount) return std::nullopt;
    if (n > static_cast<long long>(rowCount) * columnCount)
        throw std::out_of_range("ArrayEx.To2D: " + std::to_string(n) + " elements do not fit in " +
                                std::to_string(rowCount) + " x " + std::to_string(columnCount) + " cells.");
    Array2D<T> out(rowCount, columnCount);
    for (int i = 0; i < static_cast<int>(n); ++i) out.At(i % rowCount, i / rowCount) = (*array)[static_cast<std::size_t>(i)];
    return out;
}

}  // namespace ArrayEx
}  // namespace Korvan::Common::SDK
