// The page's side of the game's notifications (engine/platform/DesktopNotificationsBrowser.cpp):
// the Notification API. The game posts only while its tab is hidden or unfocused and withdraws
// everything when the player is back. The right to notify is asked once, when the game first
// asks (at the start of a wait, with notifications switched on), never at load; a refusal is
// remembered in this browser and never asked about again.
Module.notifications = (function () {
  var REFUSED_KEY = 'chatquest-notifications-refused';
  var GROUP_TAG = 'chatquest';
  var asked = false;
  var timers = [];
  var shown = [];
  var iconUrls = {};

  function supported() {
    return typeof Notification !== 'undefined';
  }

  function refused() {
    try {
      return window.localStorage.getItem(REFUSED_KEY) === '1';
    } catch (e) {
      return false;
    }
  }

  function remember(result) {
    if (result === 'granted') return;
    try {
      window.localStorage.setItem(REFUSED_KEY, '1');
    } catch (e) {
    }
  }

  // The game names its icon by its path in the page's file system: the page shows it from a
  // blob of the same bytes.
  function icon(path) {
    if (!path) return '';
    if (!(path in iconUrls)) {
      iconUrls[path] = '';
      try {
        var bytes = FS.readFile(decodeURIComponent(path.replace(/^file:\/\//, '')));
        iconUrls[path] = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
      } catch (e) {
      }
    }
    return iconUrls[path];
  }

  function show(summary, body, iconPath, replace) {
    if (!supported() || Notification.permission !== 'granted') return;
    var options = {body: body, icon: icon(iconPath)};
    if (replace) {
      // One tag: a new notification takes the place of the one before.
      options.tag = GROUP_TAG;
      options.renotify = true;
    }
    var notification = new Notification(summary, options);
    notification.onclick = function () {
      window.focus();
      notification.close();
    };
    shown.push(notification);
  }

  return {
    askPermission: function () {
      if (asked || !supported() || Notification.permission !== 'default' || refused()) return;
      asked = true;
      var answer = Notification.requestPermission(remember);
      if (answer && answer.then) answer.then(remember);
    },
    post: function (summary, body, iconPath, delayMs, replace) {
      if (delayMs > 0) {
        timers.push(setTimeout(function () { show(summary, body, iconPath, replace); }, delayMs));
      } else {
        show(summary, body, iconPath, replace);
      }
    },
    cancelAll: function () {
      timers.forEach(clearTimeout);
      timers = [];
      shown.forEach(function (n) { n.close(); });
      shown = [];
    }
  };
})();
