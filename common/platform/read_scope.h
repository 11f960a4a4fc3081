// The bookkeeping of a scope that keeps the system's answers for one piece of work.
//
// Scopes of one kind nest on a thread; the outermost holds what all of them keep and drops it
// when it ends, so that an inner scope (a page's opening within a sheet's) reuses what the outer
// one read. Kept is the kind's store; it is made with the first answer kept.
#pragma once

#include <memory>

#include "platform/thread_slot.h"

namespace kelm {

// Define the members only where Kept is complete: a scope kind wraps a ReadScope in a class whose
// constructor and destructor live beside its store.
template <class Kept>
class ReadScope {
public:
    ReadScope() : outermost_(slot_.get() == nullptr) {
        if (outermost_)
            slot_.set(this);
    }
    ~ReadScope() {
        if (outermost_)
            slot_.set(nullptr);
    }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

    // What the thread's scopes keep: null outside a scope, and, unless `make`, before anything
    // was kept.
    static Kept* Current(bool make) {
        ReadScope* outermost = slot_.get();
        if (outermost == nullptr)
            return nullptr;
        if (!outermost->kept_ && make)
            outermost->kept_ = std::make_unique<Kept>();
        return outermost->kept_.get();
    }

    // Drops what the thread's scopes keep.
    static void Forget() {
        if (ReadScope* outermost = slot_.get())
            outermost->kept_.reset();
    }

private:
    static inline ThreadSlot<ReadScope*> slot_;  // the thread's outermost scope
    bool outermost_;
    std::unique_ptr<Kept> kept_;
};

}  // namespace kelm
