// What the colour tests share: counters for events, and a way to act inside
// a modal window (the colour form shown by its dialog component, the screen
// picker shown by the form) once its modal loop runs.
#pragma once
#include <windows.h>
#include <functional>
#include "Classes.h"

namespace colours {

// Counts the calls of an event.
struct Counter {
    int count = 0;
    void Hit(TObject *) { ++count; }
};

// Runs Steps once, from a message loop, as soon as Ready holds (looked at
// every few milliseconds while any loop handles messages, a modal loop
// included). Steps must end the modal loop they act in.
void WhenReady(std::function<bool()> Ready, std::function<void()> Steps);
// True when the steps ran (and finished).
bool StepsRan();

} // namespace colours
