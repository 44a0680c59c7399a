#pragma once
// A lazily evaluated ordered sequence: each enumeration (each call of begin(), or of ToVector())
// runs the ordering afresh over the source as it is then, so a random order is drawn anew every
// time. The source is held by reference when the caller passed a named one (it must outlive the
// sequence) and by value when it passed a temporary.
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace Korvan::Common::SDK {

template <class T>
class OrderedSequence {
public:
    using value_type = T;
    using Producer = std::function<std::vector<T>()>;

    explicit OrderedSequence(Producer produce) : m_Produce(std::move(produce)) {}

    struct Sentinel {};
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(std::shared_ptr<const std::vector<T>> items) : m_Items(std::move(items)) {}
        const T& operator*() const { return (*m_Items)[m_Index]; }
        const T* operator->() const { return &(*m_Items)[m_Index]; }
        Iterator& operator++() {
            ++m_Index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++m_Index;
            return old;
        }
        bool operator==(Sentinel) const { return !m_Items || m_Index >= m_Items->size(); }
        bool operator==(const Iterator& o) const { return m_Items == o.m_Items && m_Index == o.m_Index; }

    private:
        std::shared_ptr<const std::vector<T>> m_Items;
        std::size_t m_Index = 0;
    };

    Iterator begin() const { return Iterator(std::make_shared<const std::vector<T>>(m_Produce())); }
    Sentinel end() const { return {}; }
    // One evaluation, as a vector.
    std::vector<T> ToVector() const { return m_Produce(); }

private:
    Producer m_Produce;
};

namespace detail {
// Keeps a named source by address and a temporary by value, for a lazily evaluated sequence.
template <class R>
auto HoldSource(R&& source) {
    using Plain = std::remove_cvref_t<R>;
    if constexpr (std::is_lvalue_reference_v<R>)
        return [p = &source]() -> const Plain& { return *p; };
    else
        return [held = std::make_shared<const Plain>(std::forward<R>(source))]() -> const Plain& { return *held; };
}
}  // namespace detail

}  // namespace Korvan::Common::SDK
