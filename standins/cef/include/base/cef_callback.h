#ifndef CEF_INCLUDE_BASE_CEF_CALLBACK_H_
#define CEF_INCLUDE_BASE_CEF_CALLBACK_H_

#include <cstddef>
#include <memory>
#include <utility>

namespace base {

template <typename Signature>
class OnceCallback;

// A callable that runs at most once and can only be moved. Running it
// consumes it (std::move(callback).Run()).
template <typename R, typename... Args>
class OnceCallback<R(Args...)> {
 public:
  OnceCallback() = default;
  OnceCallback(std::nullptr_t) {}
  template <typename Functor>
  explicit OnceCallback(std::in_place_t, Functor&& functor)
      : state_(std::make_unique<Holder<std::decay_t<Functor>>>(std::forward<Functor>(functor))) {}

  OnceCallback(OnceCallback&&) noexcept = default;
  OnceCallback& operator=(OnceCallback&&) noexcept = default;
  OnceCallback(const OnceCallback&) = delete;
  OnceCallback& operator=(const OnceCallback&) = delete;

  bool is_null() const { return !state_; }
  explicit operator bool() const { return !is_null(); }
  void Reset() { state_.reset(); }

  // Must not be null. What the callback holds is released on return.
  R Run(Args... args) && {
    std::unique_ptr<State> state = std::move(state_);
    return state->Run(std::forward<Args>(args)...);
  }

 private:
  struct State {
    virtual ~State() = default;
    virtual R Run(Args... args) = 0;
  };
  template <typename Functor>
  struct Holder final : State {
    explicit Holder(Functor f) : functor(std::move(f)) {}
    R Run(Args... args) override { return std::move(functor)(std::forward<Args>(args)...); }
    Functor functor;
  };

  std::unique_ptr<State> state_;
};

using OnceClosure = OnceCallback<void()>;

}  // namespace base

#endif  // CEF_INCLUDE_BASE_CEF_CALLBACK_H_
