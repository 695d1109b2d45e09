#ifndef HANDEDOVER_H
#define HANDEDOVER_H

#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

// The pool's queue and Qt's event queue hand a task over to another thread inside Qt, which
// ThreadSanitizer does not see. A task wrapped here tells it that what its thread did before
// handing it over (the task's copy of its captures included) comes before the task runs and
// before the task's end in the other thread: each copy releases once it is made, and its call and
// its destruction acquire. Only that: a race of the task with what the handing thread does
// meanwhile is still reported. Outside that build, the task itself.
#if defined(__SANITIZE_THREAD__)
template <typename Task>
class HandedOver
{
public:
    explicit HandedOver(Task task)
        : task(std::move(task))
    {
        __tsan_release(this);
    }
    HandedOver(const HandedOver &other)
        : task(other.task)
    {
        __tsan_release(this);
    }
    HandedOver(HandedOver &&other) noexcept
        : task(std::move(other.task))
    {
        __tsan_release(this);
    }
    HandedOver &operator=(const HandedOver &) = delete;
    HandedOver &operator=(HandedOver &&) = delete;
    ~HandedOver() { __tsan_acquire(this); }

    void operator()()
    {
        __tsan_acquire(this);
        task();
    }

private:
    Task task;
};

template <typename Task>
HandedOver<Task> handedOver(Task task)
{
    return HandedOver<Task>(std::move(task));
}
#else
template <typename Task>
Task handedOver(Task task)
{
    return task;
}
#endif

#endif // HANDEDOVER_H
