#pragma once
// Engine objects and weak handles to them.
//
// Every engine object owns a small life token. A Ref<T> shares the token, so it can tell when the
// object has been destroyed ("missing" objects test false). Tokens are counted without atomics:
// engine objects live on the main thread only.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Slabs.h"

namespace Korvan::Engine {

class Object;

struct LifeToken {
    Object* object = nullptr;  // null once the object is destroyed
    uint32_t refs = 1;

    // Every object makes one, so they come from the engine's slabs (Slabs.h).
    static void* operator new(std::size_t size) { return Slabs::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Slabs::Free(p, size); }

    void Retain() { ++refs; }
    void Release() {
        if (--refs == 0) delete this;
    }
};

class Object {
public:
    Object() : m_Token(new LifeToken{this}) {}
    Object(const Object&) : m_Token(new LifeToken{this}) {}  // a copy is a new object
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() {
        m_Token->object = nullptr;
        m_Token->Release();
    }

    LifeToken* Token() const { return m_Token; }
    // False once Destroy has taken effect (the object is then deleted too).
    bool IsAlive() const { return !m_Destroyed; }
    bool IsDestroyPending() const { return m_DestroyPending; }

protected:
    friend class World;
    bool m_DestroyPending = false;
    bool m_Destroyed = false;

private:
    LifeToken* m_Token;
};

// Records Ref copies made while a template tree is cloned, so they can be remapped afterwards.
class CloneContext;

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) { Reset(o); }
    RefBase(const RefBase& o) : m_Token(o.m_Token) {
        if (m_Token) m_Token->Retain();
        RecordIfCloning();
    }
    RefBase(RefBase&& o) noexcept : m_Token(o.m_Token) {
        o.m_Token = nullptr;
        RecordIfCloning();
    }
    RefBase& operator=(const RefBase& o) {
        if (this != &o) {
            if (o.m_Token) o.m_Token->Retain();
            if (m_Token) m_Token->Release();
            m_Token = o.m_Token;
            RecordIfCloning();
        }
        return *this;
    }
    RefBase& operator=(RefBase&& o) noexcept {
        if (this != &o) {
            if (m_Token) m_Token->Release();
            m_Token = o.m_Token;
            o.m_Token = nullptr;
            RecordIfCloning();
        }
        return *this;
    }
    ~RefBase() {
        if (m_Token) m_Token->Release();
        ForgetIfCloning();
    }

    Object* GetObject() const { return m_Token ? m_Token->object : nullptr; }
    void Reset(const Object* o = nullptr) {
        LifeToken* t = o ? o->Token() : nullptr;
        if (t) t->Retain();
        if (m_Token) m_Token->Release();
        m_Token = t;
        RecordIfCloning();
    }
    // Same referent (both missing counts as equal only when both were never set or both point to
    // the same token).
    bool SameAs(const RefBase& o) const { return m_Token == o.m_Token; }

private:
    // While a tree is cloned, every Ref that takes a referent is recorded for remapping, and one
    // that dies meanwhile (a temporary in a copy constructor) leaves the record.
    void RecordIfCloning();
    void ForgetIfCloning();
    LifeToken* m_Token = nullptr;
};

// Weak handle to an engine object. Tests false for null and for destroyed objects.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) : RefBase(static_cast<const Object*>(p)) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& o) : RefBase(static_cast<const Object*>(o.Get())) {}

    T* Get() const {
        Object* o = GetObject();
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return GetObject() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
};

// True when the object exists and has not been destroyed.
template <class T>
bool Exists(const Ref<T>& r) {
    return static_cast<bool>(r);
}

class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* Active();
    void Reserve(size_t objects, size_t refs) {
        m_Map.reserve(objects);
        m_Refs.reserve(refs);
    }
    void Record(RefBase* ref) { m_Refs.push_back(ref); }
    void Forget(const RefBase* ref);
    void Map(const Object* original, Object* copy);
    // Points every recorded Ref that refers inside the cloned tree at the copy.
    void Remap();

private:
    std::vector<RefBase*> m_Refs;
    std::vector<std::pair<const Object*, Object*>> m_Map;  // sorted in Remap
    CloneContext* m_Previous;
};

}  // namespace Korvan::Engine
