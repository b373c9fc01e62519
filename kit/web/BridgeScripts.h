#pragma once
// The page side of the web view's bridge, the scripts the view runs for input, and the style every
// page gets. The main frame's world gets window.tillora; the engine's own world (which pages cannot
// reach) forwards each message to the app with the page's origin and hands the reply back through
// a DOM event.
namespace kit::web {

inline constexpr const char* kBridgeWorld = "tillora-bridge";
inline constexpr const char* kBridgeHandler = "tillora";

inline constexpr const char* kPageScript = R"JS((function () {
    if (window.tillora) return;
    var pending = {}, next = 0;
    document.addEventListener('tillora-bridge-reply', function (e) {
        var m = JSON.parse(e.detail), done = pending[m.id];
        delete pending[m.id];
        if (done) done(m.reply);
    });
    window.tillora = Object.freeze({
        postMessage: function (data, callback) {
            var id = ++next;
            var answer = new Promise(function (resolve) { pending[id] = resolve; });
            if (typeof callback === 'function') answer.then(callback);
            document.dispatchEvent(new CustomEvent('tillora-bridge-message',
                { detail: JSON.stringify({ id: id, data: data }) }));
            return answer;
        }
    });
})();)JS";

inline constexpr const char* kWorldScript = R"JS((function () {
    document.addEventListener('tillora-bridge-message', function (e) {
        var m;
        try { m = JSON.parse(e.detail); } catch (x) { return; }
        if (!m || typeof m.id !== 'number') return;
        window.webkit.messageHandlers.tillora.postMessage({ origin: location.origin, data: m.data })
            .then(function (reply) {
                document.dispatchEvent(new CustomEvent('tillora-bridge-reply',
                    { detail: JSON.stringify({ id: m.id, reply: reply }) }));
            }, function () {});
    });
})();)JS";

// A tap at (x, y) in page coordinates: the mouse events a finger makes, then focus when the
// element takes text. Answers whether it does.
inline constexpr const char* kTapScript = R"JS((function (x, y) {
    var el = document.elementFromPoint(x, y);
    if (!el) return false;
    var o = { bubbles: true, cancelable: true, clientX: x, clientY: y, view: window, button: 0 };
    el.dispatchEvent(new MouseEvent('mousedown', o));
    el.dispatchEvent(new MouseEvent('mouseup', o));
    el.dispatchEvent(new MouseEvent('click', o));
    var editable = el.isContentEditable || el.tagName === 'INPUT' || el.tagName === 'TEXTAREA';
    if (editable) el.focus();
    return editable;
})(%x%, %y%))JS";

// A phone shows no scroll bars beside a page or a box of it.
inline constexpr const char* kNoScrollBars = "::-webkit-scrollbar { display: none; }";

} // namespace kit::web
