#pragma once
// The coroutine library under one name, `coro`: the standard <coroutine> where the
// standard library has it, else its earlier form, <experimental/coroutine> (libc++ 13, the
// browser build's). Only what both have is used: in the earlier form a handle's resume()
// and destroy() are not const, so call them on a handle that is not const.

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
