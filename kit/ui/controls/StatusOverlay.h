#pragma once
// The shared status overlay (a HUD): a dark card in the middle of the screen with a spinner or a
// mark, and a short text. Marks dismiss themselves after a time that grows with the text; a newer
// show replaces the one on screen and its pending dismissal. It lives in a window above the alerts
// that takes no touches, so the screen beneath stays usable. Main thread only.
#include <memory>
#include <string>
#include <string_view>

namespace kit {

class Label;
class View;
class Window;

class StatusOverlay {
public:
    enum class Mark { Spinner, Success, Info, Error };

    static StatusOverlay& shared();

    // The spinner stays until dismissed or replaced.
    void show(std::string text = {});
    void showSuccess(std::string text);
    void showInfo(std::string text);
    void showError(std::string text);
    void dismiss();

    // How long a mark with the text stays: min(0.06 s a character + 0.5 s, 5 s); characters are
    // counted as the platform counts them (UTF-16 units).
    static double displayDuration(std::string_view text);

    bool isVisible() const;
    Mark mark() const { return mark_; }
    const std::string& text() const;
    Window& window() { return *window_; }

private:
    StatusOverlay();
    void present(Mark mark, std::string text);

    std::shared_ptr<Window> window_;
    std::shared_ptr<View> card_;
    std::shared_ptr<Label> label_;
    Mark mark_ = Mark::Spinner;
    unsigned long long generation_ = 0; // a show or dismiss newer than a pending step voids it
    unsigned long long timer_ = 0;
};

} // namespace kit
