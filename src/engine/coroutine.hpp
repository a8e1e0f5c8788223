#pragma once

// The coroutine types the step routines are made of. A standard library without
// <coroutine> (the browser build's libc++ 13) has them as the Coroutines TS's
// <experimental/coroutine>, with the same names and meaning.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
