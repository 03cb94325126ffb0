// The page speaks: the chat is mirrored in a live region that screen readers read as lines land,
// and the buttons the game offers (the replies, a window's buttons, the skip, the top bar's) are
// real buttons over the canvas, in reading order and labelled with their text. Pressing one
// presses the game's. The game calls say() and offer(); the page's wish for less motion is read
// once and followed as it changes.
Module.chatquestSpeech = (function () {
  var style = document.createElement('style');
  style.textContent =
    '#chatquest-speech { position: absolute; width: 1px; height: 1px; overflow: hidden;' +
    ' clip: rect(0 0 0 0); clip-path: inset(50%); white-space: nowrap; }' +
    // The buttons are out of sight until the keyboard reaches them; then they show where the
    // game's own are, at the foot of the chat.
    '#chatquest-actions { position: absolute; left: 0; right: 0; bottom: 0; display: flex;' +
    ' flex-wrap: wrap; gap: 6px; justify-content: center; padding: 8px; opacity: 0;' +
    ' pointer-events: none; }' +
    '#chatquest-actions:focus-within { opacity: 1; pointer-events: auto;' +
    ' background: rgba(15, 20, 25, 0.92); }' +
    '#chatquest-actions button { font: 18px sans-serif; color: #e6edf3; background: #17212b;' +
    ' border: 2px solid #5fa8d3; border-radius: 14px; padding: 8px 14px; }' +
    '#chatquest-actions button:focus { outline: 3px solid #e0a458; }';
  document.head.appendChild(style);

  var log = document.createElement('div');
  log.id = 'chatquest-speech';
  log.setAttribute('role', 'log');
  log.setAttribute('aria-live', 'polite');
  log.setAttribute('aria-relevant', 'additions');
  var actions = document.createElement('div');
  actions.id = 'chatquest-actions';
  actions.setAttribute('role', 'group');
  actions.setAttribute('aria-label', 'chat');
  document.body.appendChild(log);
  document.body.appendChild(actions);

  // The region keeps the latest lines only: a long chat must not grow the page without end.
  var KEPT_LINES = 200;
  var motion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
  if (motion && motion.addEventListener) {
    motion.addEventListener('change', function () {
      if (Module._chatquest_set_reduced_motion)
        Module._chatquest_set_reduced_motion(motion.matches ? 1 : 0);
    });
  }

  return {
    say: function (text) {
      var line = document.createElement('p');
      line.textContent = text;
      log.appendChild(line);
      while (log.childNodes.length > KEPT_LINES) log.removeChild(log.firstChild);
    },
    offer: function (list) {
      // Focus stays on the button at the same place when the list is replaced.
      var focused = Array.prototype.indexOf.call(actions.childNodes, document.activeElement);
      actions.textContent = '';
      list.forEach(function (action, index) {
        var button = document.createElement('button');
        button.type = 'button';
        button.textContent = action.label;
        button.dataset.kind = action.kind;
        button.addEventListener('click', function () {
          Module._chatquest_press_action(index);
        });
        actions.appendChild(button);
      });
      if (focused >= 0 && actions.childNodes.length)
        actions.childNodes[Math.min(focused, actions.childNodes.length - 1)].focus();
    },
    reducedMotion: function () {
      return !!(motion && motion.matches);
    }
  };
})();
