#include "freedmemory.h"

#include <QThreadPool>

#include <atomic>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void giveBackFreedMemory()
{
#ifdef __GLIBC__
    static std::atomic_bool pending = false;
    if (pending.exchange(true))
        return;
    QThreadPool::globalInstance()->start([] {
        pending = false;
        malloc_trim(0);
    });
#endif
}
