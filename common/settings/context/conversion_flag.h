// Whether the running entry point is the user-interface library's device-mode conversion, or its
// printer event while it adds a connection or initialises a printer. Every context opened
// meanwhile works in the machine-wide folders (open mode bit ConversionOrEvent).
//
// The flag belongs to the calling thread: the spooler calls the driver from many threads at
// once, and one thread's conversion says nothing about the opens of another. The rendering and
// interface libraries never set it.
#pragma once

namespace kelm {

bool ConversionInProgress();

// Sets the flag for the scope of an entry point and puts the previous answer back on every way
// out, so that nested scopes unwind correctly.
class ConversionInProgressScope {
public:
    ConversionInProgressScope();
    ~ConversionInProgressScope();
    ConversionInProgressScope(const ConversionInProgressScope&) = delete;
    ConversionInProgressScope& operator=(const ConversionInProgressScope&) = delete;

private:
    bool previous_;
};

}  // namespace kelm
