#pragma once
// Base of everything the scene owns, and weak references to it. A reference
// turns null once its object is gone, so game code can hold references to
// objects that other code destroys.
#include <memory>

namespace fr {

class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<char> lifeToken() const { return life_; }
    // True once Destroy was asked for; the object lives to the end of the frame.
    bool destroying() const { return destroying_; }

protected:
    friend class World;
    std::shared_ptr<char> life_;
    bool destroying_ = false;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p) {
        if (p) life_ = p->lifeToken();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return life_.expired() ? nullptr : p_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

private:
    T* p_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace fr
