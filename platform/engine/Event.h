#pragma once
// Callbacks with a receiver, and multicast events built from them.
//
// A Callback names a receiver object and one of its member functions; two callbacks are equal when
// both name the same object and the same member function. When the receiver is an engine object
// that has been destroyed, the callback is never called. A callback may instead wrap a free
// function object (tests, the app); such a callback equals only its own copies.
//
// An Event keeps its handler list copy-on-write: a notification walks the list as it was when the
// notification began, so handlers added or removed meanwhile take effect from the next one.
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace Korvan::Engine {

template <class... Args>
class Callback {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <class T>
    Callback(T* receiver, void (T::*method)(Args...)) {
        if (!receiver || !method) return;
        m_Receiver = receiver;
        static_assert(sizeof(method) <= sizeof(m_Method));
        std::memcpy(m_Method, &method, sizeof(method));
#if defined(__GNUC__) && !defined(__clang__)
        // GCC binds the member function to its receiver now (virtual calls are resolved here), so
        // a call is one indirect jump straight into the method.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
        m_Bound = reinterpret_cast<void (*)(void*, Args...)>(reinterpret_cast<void (*)(T*, Args...)>(receiver->*method));
#pragma GCC diagnostic pop
#endif
        m_Invoke = &InvokeMember<T>;
        if constexpr (std::is_base_of_v<Object, T>) {
            m_Life.Reset(static_cast<const Object*>(receiver));
            m_Tracked = true;
        }
    }

    // A free function object; `owner` (may be null) is the receiver it is reported with.
    static Callback FromFunction(std::function<void(Args...)> fn, const Object* owner = nullptr) {
        Callback c;
        if (!fn) return c;
        c.m_Function = std::make_shared<std::function<void(Args...)>>(std::move(fn));
        c.m_Receiver = c.m_Function.get();
        c.m_Invoke = &InvokeFunction;
        if (owner) {
            c.m_Life.Reset(owner);
            c.m_Tracked = true;
        }
        return c;
    }

    // Present: set, and its receiver (when an engine object) still lives.
    explicit operator bool() const { return HasReceiver(); }
    bool HasReceiver() const { return m_Receiver && (!m_Tracked || m_Life.GetObject()); }
    void* Receiver() const { return m_Receiver; }

    void operator()(Args... args) const {
        if (!HasReceiver()) return;
        if (m_Bound)
            m_Bound(m_Receiver, std::forward<Args>(args)...);
        else
            m_Invoke(m_Receiver, m_Method, std::forward<Args>(args)...);
    }

    bool operator==(const Callback& o) const {
        if (m_Receiver != o.m_Receiver) return false;
        if (m_Function || o.m_Function) return m_Function == o.m_Function;
        return std::memcmp(m_Method, o.m_Method, sizeof(m_Method)) == 0;
    }

private:
    template <class T>
    static void InvokeMember(void* r, const unsigned char* m, Args... args) {
        void (T::*fn)(Args...);
        std::memcpy(&fn, m, sizeof(fn));
        (static_cast<T*>(r)->*fn)(std::forward<Args>(args)...);
    }
    static void InvokeFunction(void* r, const unsigned char*, Args... args) {
        (*static_cast<std::function<void(Args...)>*>(r))(std::forward<Args>(args)...);
    }

    // Hot fields first: a notification reads these for every handler.
    void* m_Receiver = nullptr;
    void (*m_Bound)(void*, Args...) = nullptr;
    void (*m_Invoke)(void*, const unsigned char*, Args...) = nullptr;
    bool m_Tracked = false;
    alignas(void*) unsigned char m_Method[2 * sizeof(void*)] = {};
    RefBase m_Life;
    std::shared_ptr<std::function<void(Args...)>> m_Function;
};

template <class... Args>
class Event {
public:
    using Handler = Callback<Args...>;

    Event() = default;
    // Events belong to their owner; a copied owner starts without subscribers.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    ~Event() { Release(m_List); }

    // A token that expires when this event goes, so a Subscription never touches a dead event.
    std::weak_ptr<void> Life() {
        if (!m_Life) m_Life = std::make_shared<char>(0);
        return m_Life;
    }

    void Add(Handler h) {
        if (!h.Receiver()) return;
        MakeWritable();
        m_List->handlers.push_back(std::move(h));
    }
    template <class T>
    void Add(T* receiver, void (T::*method)(Args...)) {
        Add(Handler(receiver, method));
    }
    // Removes the last handler equal to `h`.
    void Remove(const Handler& h) {
        if (!m_List) return;
        auto& v = m_List->handlers;
        for (size_t i = v.size(); i-- > 0;) {
            if (v[i] == h) {
                MakeWritable();
                m_List->handlers.erase(m_List->handlers.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    template <class T>
    void Remove(T* receiver, void (T::*method)(Args...)) {
        Remove(Handler(receiver, method));
    }
    bool Contains(const Handler& h) const {
        if (!m_List) return false;
        for (const auto& x : m_List->handlers)
            if (x == h) return true;
        return false;
    }
    void Clear() {
        Release(m_List);
        m_List = nullptr;
    }

    bool HasSubscribers() const { return m_List && !m_List->handlers.empty(); }
    size_t Count() const { return m_List ? m_List->handlers.size() : 0; }

    void Invoke(Args... args) const {
        List* list = m_List;
        if (!list) return;
        ++list->refs;  // keeps this snapshot alive and makes writers copy
        struct Guard {
            List* l;
            ~Guard() { Release(l); }
        } guard{list};
        for (const Handler& h : list->handlers) h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct List {
        std::vector<Handler> handlers;
        unsigned refs = 1;
    };
    static void Release(List* l) {
        if (l && --l->refs == 0) delete l;
    }
    void MakeWritable() {
        if (!m_List) {
            m_List = new List;
        } else if (m_List->refs > 1) {
            List* copy = new List{m_List->handlers, 1};
            Release(m_List);
            m_List = copy;
        }
    }
    List* m_List = nullptr;
    std::shared_ptr<char> m_Life;  // made on the first Subscription
};

// One handler held on one event: removed when the subscription is destroyed or reset, so a
// component subscribes in Awake and never writes the mirrored Remove. A subscription outliving its
// event does nothing when it goes.
class Subscription {
public:
    Subscription() = default;
    template <class... Args>
    Subscription(Event<Args...>& event, Callback<Args...> handler) {
        if (!handler.Receiver()) return;
        event.Add(handler);
        m_Event = event.Life();
        m_Remove = [e = &event, h = std::move(handler)] { e->Remove(h); };
    }
    ~Subscription() { Reset(); }
    Subscription(Subscription&& o) noexcept = default;
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            m_Event = std::move(o.m_Event);
            m_Remove = std::move(o.m_Remove);
        }
        return *this;
    }
    // A copied owner (a clone) starts without it: it subscribes for itself when it wakes.
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription& o) {
        if (this != &o) Reset();
        return *this;
    }

    void Reset() {
        if (m_Remove && !m_Event.expired()) m_Remove();
        m_Remove = nullptr;
        m_Event.reset();
    }
    bool Active() const { return m_Remove && !m_Event.expired(); }

private:
    std::weak_ptr<void> m_Event;
    std::function<void()> m_Remove;
};

// The subscriptions of one owner, all removed when it goes. A copied owner (a clone) starts with
// none: it subscribes for itself when it wakes.
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) {}
    Subscriptions& operator=(const Subscriptions&) { return *this; }
    ~Subscriptions() { Clear(); }

    template <class... Args>
    void Add(Event<Args...>& event, Callback<Args...> handler) {
        m_List.emplace_back(event, std::move(handler));
    }
    template <class T, class... Args>
    void Add(Event<Args...>& event, T* receiver, void (T::*method)(Args...)) {
        Add(event, Callback<Args...>(receiver, method));
    }
    // Removes every handler, newest first (as mirrored Removes would).
    void Clear() {
        while (!m_List.empty()) m_List.pop_back();
    }
    size_t Count() const { return m_List.size(); }

private:
    std::vector<Subscription> m_List;
};

}  // namespace Korvan::Engine
