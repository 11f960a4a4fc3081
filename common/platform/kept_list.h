// A process-wide list of things that a library makes once and keeps until it leaves the process,
// told apart by a key.
//
// `Owner` owns one kept thing: it is movable, tests true when it holds one, and get() gives what
// the callers borrow (a pointer or a handle). What is borrowed stays valid until ReleaseAll. Every
// call takes the list's own lock, so any thread may use it; the kept things are destroyed after
// the lock is left.
#pragma once

#include <utility>
#include <vector>

#include "platform/process_lock.h"

namespace kelm {

template <typename Key, typename Owner>
class KeptList {
public:
    using Borrowed = decltype(std::declval<const Owner&>().get());

    // The thing kept for `key`, or null.
    Borrowed Find(const Key& key) {
        auto entries = entries_.Lock();
        return FindIn(*entries, key);
    }

    // The thing kept for `key`; when there is none, the one that `make` gives, kept when it holds
    // one. A failure is not kept, so the next call makes it again. `make` runs under the lock, so
    // two threads never both make the thing of one key; it must not call into this list.
    template <typename Make>
    Borrowed FindOrKeep(Key key, Make&& make) {
        auto entries = entries_.Lock();
        if (const Borrowed kept = FindIn(*entries, key))
            return kept;
        Owner made = std::forward<Make>(make)();
        if (!made)
            return Borrowed{};
        entries->push_back({std::move(key), std::move(made)});
        return entries->back().owner.get();
    }

    // Destroys every kept thing; when the library leaves the process, with nothing borrowed.
    void ReleaseAll() {
        std::vector<Entry> released;
        auto entries = entries_.Lock();
        released.swap(*entries);
    }

private:
    struct Entry {
        Key key;
        Owner owner;
    };

    static Borrowed FindIn(const std::vector<Entry>& entries, const Key& key) {
        for (const Entry& entry : entries) {
            if (entry.key == key)
                return entry.owner.get();
        }
        return Borrowed{};
    }

    Guarded<std::vector<Entry>> entries_;
};

}  // namespace kelm
