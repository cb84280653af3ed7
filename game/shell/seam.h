// Calling through a seam. A seam is how a lower layer calls up into a
// higher one that it cannot include: a struct of function pointers (or a
// small interface) declared in the lower layer beside its caller and
// filled by start-up or a test. A hook left null means the layer above
// is not there, so every call through a seam goes through CallHook, which
// skips a null hook or answers the fallback the caller names.
#pragma once

#include <type_traits>
#include <utility>

// Runs the hook when it is set.
template <typename... Params, typename... Args>
void CallHook(void (*hook)(Params...), Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

// The hook's answer, or the fallback when it is not set.
template <typename Result, typename... Params, typename... Args>
Result CallHook(Result (*hook)(Params...), std::type_identity_t<Result> fallback, Args&&... args) {
  return hook ? hook(std::forward<Args>(args)...) : fallback;
}
