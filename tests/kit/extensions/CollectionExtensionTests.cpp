// Collection, delegate, enumeration, time-span and number extensions.
#include <gmock/gmock.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/extensions/ActionEx.h"
#include "kit/extensions/ArrayEx.h"
#include "kit/extensions/DictionaryEx.h"
#include "kit/extensions/EnumEx.h"
#include "kit/extensions/IEnumerableEx.h"
#include "kit/extensions/IListEx.h"
#include "kit/extensions/ListEx.h"
#include "kit/extensions/SingleEx.h"
#include "kit/extensions/TimeSpanEx.h"
#include "platform/engine/World.h"

namespace Fixture {
// The two EnumMembers functions share one name, and their unnamed parameter is never read: its
// type alone picks the overload, so each enumeration can describe itself next to its own
// declaration. A new member must be added to the table and to the array size as well as to the
// enumeration.
enum class Fruit { None, Apple, Pear, Plum };
constexpr std::array<Korvan::Common::SDK::EnumMember<Fruit>, 4> EnumMembers(Fruit) {
    return {{{Fruit::None, "None"}, {Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}, {Fruit::Plum, "Plum"}}};
}
// Neither member is called "None" and neither has the value 0, which makes this the counterpart of
// Fruit when the exclusion of "None" is tested.
enum class Side { Left = 1, Right = 2 };
constexpr std::array<Korvan::Common::SDK::EnumMember<Side>, 2> EnumMembers(Side) {
    return {{{Side::Left, "Left"}, {Side::Right, "Right"}}};
}
}  // namespace Fixture

namespace Korvan::Common::SDK {
namespace {

using ::testing::ElementsAre;

// An absent sequence and an empty one both come back as an empty vector. Tests that care about the
// difference check the optional itself.
template <class T>
std::vector<T> Values(const std::optional<OrderedSequence<T>>& seq) {
    return seq ? seq->ToVector() : std::vector<T>{};
}

TEST(RandomCollectionTest, ExceptionsSubsetsAndOrders) {
    Engine::World world;
    const std::vector<int> v{1, 2, 2};
    // Leaving out 1 removes one element and keeps both 2s, so 2 is the sole possible result. A
    // pick that ignored the exception would return 1 about one time in three, and fifty repeats
    // make that all but certain to show.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(IEnumerableEx::RandomExcept(v, 1), 2);
    EXPECT_EQ(IEnumerableEx::RandomExcept(v, std::vector<int>{1, 2}), 0);  // nothing left: default
    const std::vector<int> two{1, 2};
    // Without exceptions the count must fit: 3 out of two elements gives no sequence rather than a
    // shorter one. A count of 0 and a null source are refused in the same way.
    EXPECT_FALSE(IEnumerableEx::GetRandomSubset(two, 3));
    EXPECT_FALSE(IEnumerableEx::GetRandomSubset(two, 0));
    EXPECT_FALSE(IEnumerableEx::GetRandomSubset(static_cast<const std::vector<int>*>(nullptr), 1));
    EXPECT_FALSE(IEnumerableEx::RandomSort(static_cast<const std::vector<int>*>(nullptr)));

    // The set difference drops the duplicates of the source and caps at what is left.
    const std::vector<int> source{5, 5, 6, 7, 8};
    // Removing 8 leaves 5, 6 and 7, with the second 5 dropped, so the request for 10 yields three
    // elements. They arrive in random order and are sorted before the comparison.
    auto left = Values(IEnumerableEx::GetRandomSubset(source, std::vector<int>{8}, 10));
    std::sort(left.begin(), left.end());
    EXPECT_THAT(left, ElementsAre(5, 6, 7));
    // A count of 0 gives no sequence here too, although nothing is excluded and elements are
    // available.
    EXPECT_FALSE(IEnumerableEx::GetRandomSubset(source, std::vector<int>{}, 0));

    // A subset is drawn from the source: distinct positions, the asked length.
    const std::vector<int> ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The ten values are all different, so four distinct values in the set prove that no position
    // was drawn twice.
    const auto subset = Values(IEnumerableEx::GetRandomSubset(ten, 4));
    EXPECT_EQ(subset.size(), 4u);
    EXPECT_EQ(std::set<int>(subset.begin(), subset.end()).size(), 4u);
}

TEST(RandomCollectionTest, RandomOrdersAreLazyAndRedrawnOnEveryEnumeration) {
    Engine::World world;
    std::vector<int> source{1, 2, 3, 4, 5, 6};
    const auto sorted = IEnumerableEx::RandomSort(source);
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 20; ++i) {
        // Each pass of the outer loop enumerates the same sequence object again. Were the order
        // fixed when the object was made, the set would end up holding a single entry.
        std::vector<int> order;
        for (int x : sorted) order.push_back(x);
        ASSERT_EQ(order.size(), 6u);
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 10u);  // 720 orders: twenty enumerations almost never repeat much

    // Nothing is drawn until enumerated, and the source is read as it is then.
    const uint64_t draws = IEnumerableEx::sr_Random().DrawCount();
    // The generator's draw count is compared around the call, which shows that building the
    // sequence consumes no random numbers.
    const auto later = IEnumerableEx::RandomSort(source);
    EXPECT_EQ(IEnumerableEx::sr_Random().DrawCount(), draws);
    // The sequence was made over six elements and must yield seven, so it refers to the vector
    // instead of copying it. A named source therefore has to outlive the sequence.
    source.push_back(7);
    EXPECT_EQ(later.ToVector().size(), 7u);

    // A temporary source is kept by the sequence.
    const auto owned = IEnumerableEx::RandomSort(std::vector<std::string>{"a", "b"});
    auto items = owned.ToVector();
    std::sort(items.begin(), items.end());
    EXPECT_THAT(items, ElementsAre("a", "b"));
}

TEST(ListAndArrayTest, ValidityAddingAndLookUps) {
    int a = 1, b = 2;
    // One null element is enough to make a list invalid, even next to a usable one.
    const std::vector<int*> withNull{&a, nullptr};
    const std::vector<int*> three{&a, &b, &a};
    EXPECT_FALSE(IListEx::IsValid(&withNull));
    // The list holds three elements, one of them repeated, which does no harm. A length of 3 is
    // accepted and 2 is refused, so the second argument is not a minimum.
    EXPECT_TRUE(IListEx::IsValid(&three, 3));
    EXPECT_FALSE(IListEx::IsValid(&three, 2));
    EXPECT_FALSE(IListEx::IsValid(static_cast<const std::vector<int*>*>(nullptr)));
    // The braces build a vector with one empty shared_ptr, not an empty vector. Smart pointers are
    // thus checked for null like raw ones.
    const std::vector<std::shared_ptr<int>> emptyShared{nullptr};
    EXPECT_FALSE(IListEx::IsValid(&emptyShared));
    const std::vector<int> none;
    EXPECT_FALSE(IListEx::IsValid(&none));

    std::vector<int*> list{&a};
    // All three calls must change nothing: the first value is already in the list, the second is
    // null and the third has no list to go to.
    ListEx::AddEx(&list, &a);
    ListEx::AddEx(&list, static_cast<int*>(nullptr));
    ListEx::AddEx(static_cast<std::vector<int*>*>(nullptr), &b);
    EXPECT_THAT(list, ElementsAre(&a));
    // Traced in order: b is added, null is skipped, a is already there, and the last b meets the
    // one added a moment before. The check for duplicates must therefore see elements added by the
    // same call.
    const std::vector<int*> more{&b, nullptr, &a, &b};
    ListEx::AddRangeEx(&list, &more);
    EXPECT_THAT(list, ElementsAre(&a, &b));

    const std::vector<int> numbers{3, 8, 9};
    const std::function<bool(const int&)> even = [](const int& x) { return x % 2 == 0; };
    EXPECT_TRUE(ArrayEx::ExistsEx(&numbers, even));
    // An empty std::function would throw std::bad_function_call if it were called, so the lookup
    // has to answer false without calling it.
    EXPECT_FALSE(ArrayEx::ExistsEx(&numbers, std::function<bool(const int&)>{}));
    EXPECT_EQ(ArrayEx::FindEx(&numbers, even), 8);
    // No match gives the default of the element type. For int that is 0, which a caller cannot
    // tell from a found 0.
    EXPECT_EQ(ArrayEx::FindEx(&numbers, std::function<bool(const int&)>([](const int& x) { return x > 10; })), 0);
    EXPECT_EQ(ArrayEx::FindEx(static_cast<const std::vector<int>*>(nullptr), even), 0);
}

// Plain text order puts "a10" before "a2", because '1' sorts before '2'. Padding the digit runs
// makes them compare by numeric value, so 2 comes before 10, while the text around them is still
// compared as text.
TEST(ListAndArrayTest, OrderByAlphaNumericIsNaturalStableAndCountsDigitsOfAnyScript) {
    struct Row {
        std::vector<std::string> input;
        std::vector<std::string> expected;
    };
    // "٣" and "١٠" are Arabic-Indic 3 and 10: digit runs of another script are padded too.
    for (const Row& row : std::vector<Row>{
             {{"a10", "a2", "a1"}, {"a1", "a2", "a10"}},
             {{"item10", "item2", "item2b", "box"}, {"box", "item2", "item2b", "item10"}},
             {{"x", "x", "b"}, {"b", "x", "x"}},
             {{"v\u0661\u0660", "v\u0663"}, {"v\u0663", "v\u0661\u0660"}},
         }) {
        // Values turns a missing result into an empty vector. Every expected row has elements, so
        // a missing result still fails the comparison.
        const auto ordered = ArrayEx::OrderByAlphaNumeric<std::string>(&row.input, [](const std::string& s) { return s; });
        EXPECT_EQ(Values(ordered), row.expected);
    }
    // Stability: equal keys keep the source order.
    const std::vector<std::pair<int, std::string>> tagged{{1, "k2"}, {2, "k1"}, {3, "k2"}};
    const auto byText = ArrayEx::OrderByAlphaNumeric<std::pair<int, std::string>>(&tagged, [](const auto& p) { return p.second; });
    std::vector<int> ids;
    for (const auto& p : byText->ToVector()) ids.push_back(p.first);
    // Item 2 has the smallest key, "k1". Items 1 and 3 share "k2" and stay in the order in which
    // they came.
    EXPECT_THAT(ids, ElementsAre(2, 1, 3));
    // A null source gives no sequence, and neither does a valid source with an empty key function.
    EXPECT_FALSE(ArrayEx::OrderByAlphaNumeric<std::string>(nullptr, [](const std::string& s) { return s; }));
    const std::vector<std::string> texts{"a"};
    EXPECT_FALSE(ArrayEx::OrderByAlphaNumeric<std::string>(&texts, {}));
}

TEST(ListAndArrayTest, To2DByRowsAndByColumns) {
    const std::vector<int> five{1, 2, 3, 4, 5};
    // With one size given, it is the number of columns, and the rows are rounded up: five elements
    // in two columns need three rows. Element i lands at row i / 2, column i % 2, so the 4 at
    // index 3 is found at (1, 1).
    const auto rows = ArrayEx::To2D(&five, 2);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->Rows(), 3);
    EXPECT_EQ(rows->Columns(), 2);
    EXPECT_EQ(rows->At(1, 1), 4);
    EXPECT_EQ(rows->At(2, 0), 5);
    EXPECT_EQ(rows->At(2, 1), 0);  // unfilled: default

    const std::vector<int> six{1, 2, 3, 4, 5, 6};
    // With both sizes given, the order is rows, then columns, and the cells fill column by column.
    // With two rows, element i lands at row i % 2, column i / 2: the 3 at index 2 goes to (0, 1)
    // and the 6 at index 5 to (1, 2).
    const auto byColumns = ArrayEx::To2D(&six, 2, 3);
    ASSERT_TRUE(byColumns);
    EXPECT_EQ(byColumns->At(0, 0), 1);
    EXPECT_EQ(byColumns->At(1, 0), 2);
    EXPECT_EQ(byColumns->At(0, 1), 3);
    EXPECT_EQ(byColumns->At(1, 2), 6);
    // Six elements do not fit into four cells. That throws, while the unusable arguments below
    // give an empty result.
    EXPECT_THROW(ArrayEx::To2D(&six, 2, 2), std::out_of_range);

    const std::vector<int> empty;
    const std::vector<int> two{1, 2};
    struct Null {
        const std::vector<int>* array;
        int rows, columns;
    };
    EXPECT_FALSE(ArrayEx::To2D(&empty, 2));
    EXPECT_FALSE(ArrayEx::To2D(&five, 0));
    EXPECT_FALSE(ArrayEx::To2D(static_cast<const std::vector<int>*>(nullptr), 2));
    // Besides the null source and the zero sizes, a single row or column of three cells is refused
    // for two elements.
    for (const Null& n : std::vector<Null>{{nullptr, 1, 1}, {&two, 0, 2}, {&two, 2, 0}, {&two, 3, 1}, {&two, 1, 3}})
        EXPECT_FALSE(ArrayEx::To2D(n.array, n.rows, n.columns)) << n.rows << " x " << n.columns;
}

TEST(DictionaryTest, AddOrReplaceAndValueOf) {
    std::map<std::string, int*> dic;
    int one = 1, two = 2;
    // The second value for "a" replaces the first. The null value for "b" is not stored and the
    // null dictionary is ignored, which leaves one entry.
    DictionaryEx::AddOrReplace(&dic, std::string("a"), &one);
    DictionaryEx::AddOrReplace(&dic, std::string("a"), &two);
    DictionaryEx::AddOrReplace(&dic, std::string("b"), static_cast<int*>(nullptr));
    DictionaryEx::AddOrReplace(static_cast<std::map<std::string, int*>*>(nullptr), std::string("c"), &one);
    EXPECT_EQ(dic.size(), 1u);
    EXPECT_EQ(DictionaryEx::ValueOf(&dic, std::string("a")), &two);
    // A missing key and a missing dictionary both read as null, so the caller needs no check
    // before the lookup.
    EXPECT_EQ(DictionaryEx::ValueOf(&dic, std::string("z")), nullptr);
    EXPECT_EQ(DictionaryEx::ValueOf(static_cast<const std::map<std::string, int*>*>(nullptr), std::string("a")), nullptr);

    std::unordered_map<int, std::vector<int*>> lists;
    // When the mapped type is a vector, the value is appended to the list of its key instead of
    // replacing it, and a pointer already in the list is not added again.
    DictionaryEx::AddOrReplace(&lists, 7, &one);
    DictionaryEx::AddOrReplace(&lists, 7, &one);
    DictionaryEx::AddOrReplace(&lists, 7, &two);
    // A null value adds no element, yet the key still gets its empty list. In the plain dictionary
    // above, the key is not created at all.
    DictionaryEx::AddOrReplace(&lists, 8, static_cast<int*>(nullptr));
    EXPECT_THAT(lists[7], ElementsAre(&one, &two));
    // This check has to come before lists[8], because operator[] inserts a missing key and would
    // make the test pass on its own.
    ASSERT_TRUE(lists.contains(8));
    EXPECT_TRUE(lists[8].empty());
}

// Two functions of the same signature let a test change the function and keep the receiver, or the
// other way round. OnValue serves the event that carries an argument.
struct Listener : Engine::Object {
    void OnA() {}
    void OnB() {}
    void OnValue(int) {}
};

TEST(DelegateAndEnumTest, ExistsLooksForTheSameReceiverAndFunction) {
    Listener first, second;
    Engine::Event<> changed;
    EXPECT_FALSE(ActionEx::Exists(changed, Engine::Callback<>(&first, &Listener::OnA)));
    changed.Add(&first, &Listener::OnA);
    EXPECT_TRUE(ActionEx::Exists(changed, Engine::Callback<>(&first, &Listener::OnA)));
    // Each of these two callbacks differs from the registered one in one part, first the function
    // and then the receiver. A match on either part alone is not enough.
    EXPECT_FALSE(ActionEx::Exists(changed, Engine::Callback<>(&first, &Listener::OnB)));
    EXPECT_FALSE(ActionEx::Exists(changed, Engine::Callback<>(&second, &Listener::OnA)));
    Engine::Event<int> valued;
    valued.Add(&second, &Listener::OnValue);
    EXPECT_TRUE(ActionEx::Exists(valued, Engine::Callback<int>(&second, &Listener::OnValue)));
}

TEST(DelegateAndEnumTest, RandomMembersLeaveOutNoneAndTheExceptions) {
    Engine::World world;
    using Fixture::Fruit;
    std::set<Fruit> all, withoutNone, picked;
    // With four equally likely members, the chance that one of them never turns up in 300 draws is
    // far below one in a billion, so the exact sets below are stable.
    for (int i = 0; i < 300; ++i) {
        // Pear is passed here, yet all four members are expected: the argument supplies the
        // enumeration type and does not limit the result.
        all.insert(EnumEx::Random(Fruit::Pear, false));
        withoutNone.insert(EnumEx::Random(Fruit::Pear, true));
        // Apple and Plum are excluded by the list and None by the flag, which leaves Pear alone.
        picked.insert(EnumEx::RandomExcept(Fruit::Apple, {Fruit::Apple, Fruit::Plum}, true));
    }
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(withoutNone, (std::set<Fruit>{Fruit::Apple, Fruit::Pear, Fruit::Plum}));
    EXPECT_EQ(picked, (std::set<Fruit>{Fruit::Pear}));
    // An enumeration without a "None" member keeps all its members.
    std::set<Fixture::Side> sides;
    for (int i = 0; i < 100; ++i) sides.insert(EnumEx::Random(Fixture::Side::Left, true));
    EXPECT_EQ(sides.size(), 2u);
}

TEST(NumberTest, TimeSpanAnglesAndMapping) {
    EXPECT_EQ(TimeSpanEx::Multiply(TimeSpan(250), 4).count(), 1000);
    EXPECT_EQ(TimeSpanEx::Multiply(std::chrono::seconds(3), 0u).count(), 0);
    // Three times half of the largest 64-bit value does not fit. The multiplication must detect
    // this and throw, as signed overflow is undefined in C++.
    EXPECT_THROW(TimeSpanEx::Multiply(TimeSpan(INT64_MAX / 2), 3u), std::overflow_error);

    EXPECT_FLOAT_EQ(SingleEx::DegToRad(180), 3.1415926f);
    EXPECT_FLOAT_EQ(SingleEx::RadToDeg(1), 57.29578f);

    struct Row {
        float value, min, max, mappingMin, mappingMax;
        bool reverse;
        float expected;
    };
    // The value keeps its relative place: 5 lies half way through 0 to 10 and maps to 150.
    // Reversed, the distance counts from the upper end, so 2 gives 200 - 20 = 180. Both ends
    // belong to the range. A value outside it gives 0 and is not clamped, so 0 is ambiguous when
    // the target range contains it.
    for (const Row& r : std::vector<Row>{
             {5, 0, 10, 100, 200, false, 150},
             {5, 0, 10, 100, 200, true, 150},
             {2, 0, 10, 100, 200, true, 180},
             {0, 0, 10, 100, 200, false, 100},
             {10, 0, 10, 100, 200, false, 200},
             {11, 0, 10, 100, 200, false, 0},
             {5, 10, 0, 100, 200, false, 0},   // min above max
             {5, 0, 10, 200, 100, false, 0},   // mapping reversed
             {5, 5, 5, 100, 200, false, 0},    // empty source range
         })
        EXPECT_FLOAT_EQ(SingleEx::GetMapping(r.value, r.min, r.max, r.mappingMin, r.mappingMax, r.reverse), r.expected)
            << r.value << " in [" << r.min << ", " << r.max << "]";
}

}  // namespace
}  // namespace Korvan::Common::SDK
