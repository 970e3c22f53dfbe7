// A shared handle over a count kept in the object itself. The count is not
// atomic: objects handled this way are made and shared by one thread, and
// millions of them are made per run, so each copy and release is a plain
// increment or decrement instead of an atomic operation.
//
// `Counting` says where the count is and how the last release destroys the
// object:
//   static void retain(const T*), static bool release(const T*) (true when
//   that was the last handle), static long count(const T*), and
//   static void destroy(T*).
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

template <class T, class Counting> class CountedRef {
public:
  CountedRef() noexcept = default;
  CountedRef(std::nullptr_t) noexcept {}
  // Takes a share of an object made with new (its count may be 0).
  explicit CountedRef(T* p) noexcept : p_(p) { retain(); }
  CountedRef(const CountedRef& other) noexcept : p_(other.p_) { retain(); }
  CountedRef(CountedRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  CountedRef(const CountedRef<U, Counting>& other) noexcept : p_(other.get()) {
    retain();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  CountedRef(CountedRef<U, Counting>&& other) noexcept : p_(other.release()) {}
  ~CountedRef() {
    if (p_ && Counting::release(p_))
      Counting::destroy(p_);
  }

  CountedRef& operator=(CountedRef other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  // Number of handles sharing the object; 0 for an empty handle.
  long use_count() const noexcept { return p_ ? Counting::count(p_) : 0; }
  void reset() noexcept { CountedRef().swap(*this); }
  // Shares `p` (made with new; its count may be 0) instead.
  void reset(T* p) noexcept {
    if (p)
      Counting::retain(p);
    T* old = std::exchange(p_, p);
    if (old && Counting::release(old))
      Counting::destroy(old);
  }
  void swap(CountedRef& other) noexcept { std::swap(p_, other.p_); }
  // Gives up the share without dropping it; for conversions.
  T* release() noexcept { return std::exchange(p_, nullptr); }

private:
  void retain() noexcept {
    if (p_)
      Counting::retain(p_);
  }
  T* p_ = nullptr;
};

template <class T, class U, class C>
bool operator==(const CountedRef<T, C>& a, const CountedRef<U, C>& b) {
  return a.get() == b.get();
}
template <class T, class U, class C>
bool operator!=(const CountedRef<T, C>& a, const CountedRef<U, C>& b) {
  return a.get() != b.get();
}
template <class T, class C> bool operator==(const CountedRef<T, C>& a, std::nullptr_t) {
  return !a;
}
template <class T, class C> bool operator!=(const CountedRef<T, C>& a, std::nullptr_t) {
  return bool(a);
}
