#ifndef CEF_INCLUDE_BASE_CEF_BIND_H_
#define CEF_INCLUDE_BASE_CEF_BIND_H_

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "include/base/cef_callback.h"

namespace base {

// Binds |functor| to all of its arguments, which are copied or moved into
// the callback and handed to the functor as rvalues when it runs. For a
// member function the first argument is the object: a raw pointer (which
// must outlive the callback) or a CefRefPtr (which keeps it alive).
template <typename Functor, typename... BoundArgs>
auto BindOnce(Functor&& functor, BoundArgs&&... args) {
  using Result = std::invoke_result_t<std::decay_t<Functor>, std::decay_t<BoundArgs>&&...>;
  return OnceCallback<Result()>(
      std::in_place,
      [f = std::forward<Functor>(functor),
       bound = std::make_tuple(std::forward<BoundArgs>(args)...)]() mutable -> Result {
        return std::apply(
            [&f](auto&&... unpacked) -> Result {
              return std::invoke(std::move(f), std::move(unpacked)...);
            },
            std::move(bound));
      });
}

}  // namespace base

#endif  // CEF_INCLUDE_BASE_CEF_BIND_H_
