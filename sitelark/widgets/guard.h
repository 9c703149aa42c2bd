#pragma once

#include <functional>

class QWidget;

// Runs an event handler; an exception it throws is shown in a message box with its own text and
// goes no further, so the program carries on with the state the handler left.
void runGuarded(const std::function<void()> &handler, QWidget *owner = nullptr);

// A slot that runs the handler guarded.
template <class Handler> auto guarded(Handler handler)
{
    return [handler = std::move(handler)]() { runGuarded(handler); };
}
