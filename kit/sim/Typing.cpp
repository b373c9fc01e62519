/*
 * Both functions look up the key window's first responder and act only when it is a TextInput,
 * answering whether one was there to act on.
 */
#include "kit/sim/Typing.h"

#include "kit/ui/controls/TextInput.h"
#include "kit/ui/Window.h"

namespace kit::sim {
namespace {

TextInput* focused()
{
    Window* window = Window::keyWindow();
    return window ? dynamic_cast<TextInput*>(window->firstResponder()) : nullptr;
}

} // namespace

bool typeText(std::string_view text)
{
    TextInput* input = focused();
    if (input)
        input->insertText(text);
    return input;
}

bool deleteBackward()
{
    TextInput* input = focused();
    if (input)
        input->deleteBackward();
    return input;
}

} // namespace kit::sim
