// Drives the modal dialogs and sheets of a test from a timer on the test's own thread, which every
// modal loop dispatches: each tick looks at this thread's active window and runs the next step
// once that window is ready for it. A step's action may open the next modal loop; the steps after
// it run inside. Whatever is still open once the ticks ran out is cancelled, so that no test waits.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace kelm::test {

struct ModalStep {
    std::function<bool(HWND active)> ready;
    std::function<void(HWND active)> act;
};

class ModalSteps {
public:
    explicit ModalSteps(std::vector<ModalStep> steps);
    ~ModalSteps();
    ModalSteps(const ModalSteps&) = delete;
    ModalSteps& operator=(const ModalSteps&) = delete;

    // How many steps have run.
    std::size_t done() const { return next_; }
    bool finished() const { return next_ == steps_.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    std::vector<ModalStep> steps_;
    std::size_t next_ = 0;
    int ticksLeft_;
    UINT_PTR timer_ = 0;
    static inline ModalSteps* current_ = nullptr;
};

// The window that holds the controls of `active`: the current page of a property sheet, else the
// window itself.
HWND ControlHolder(HWND active);
// True when the holder of `active` has a control of that id.
bool HasControl(HWND active, int controlId);
// A click on the control, as the button sends it.
void ClickControl(HWND active, int controlId);
// Puts the text into the edit with the focus in it, as typing does.
void TypeText(HWND active, int controlId, const wchar_t* text);
// Selects the entry of the combo box or list box and tells its parent.
void ChooseEntry(HWND active, int controlId, int entry);

}  // namespace kelm::test
