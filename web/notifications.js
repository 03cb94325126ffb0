// The page's side of the game's notifications (engine/platform/DesktopNotificationsBrowser.cpp):
// the Notification API. The game posts only while its tab is hidden or unfocused and withdraws
// everything when the player is back. The right to notify is asked once, when the game first
// asks (at the start of a wait, with notifications switched on), never at load; a refusal is
// remembered in this browser and never asked about again. Some browsers refuse by themselves a
// request the player's own press did not make, and the wait begins well after the player's last
// reply: without that press at hand, the request waits for the player's next one.
Module.notifications = (function () {
  var REFUSED_KEY = 'chatquest-notifications-refused';
  var GROUP_TAG = 'chatquest';
  var asked = false;
  var waitingForPress = false;
  var PRESSES = ['pointerdown', 'pointerup', 'touchend', 'keydown'];
  var timers = [];
  var shown = [];
  var iconUrls = {};
  // Phone browsers show notifications only through the page's service worker (web/sw.js, which
  // brings the tab back on a click). Each cancelAll starts a new generation: what an older one
  // was still about to show is dropped.
  var generation = 0;
  var workerShown = false;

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

  // The worker's notifications outlive the page's blobs: the icon travels as its bytes.
  function iconData(path) {
    try {
      var bytes = FS.readFile(decodeURIComponent(path.replace(/^file:\/\//, '')));
      var text = '';
      for (var i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
      return 'data:image/png;base64,' + btoa(text);
    } catch (e) {
      return '';
    }
  }

  function worker() {
    if (!navigator.serviceWorker) return Promise.resolve(null);
    return navigator.serviceWorker.getRegistration().catch(function () { return null; });
  }

  function showThroughWorker(summary, options, iconPath) {
    var mine = generation;
    options.icon = iconPath ? iconData(iconPath) : '';
    worker().then(function (registration) {
      if (!registration || mine !== generation) return;
      workerShown = true;
      return registration.showNotification(summary, options).then(function () {
        if (mine !== generation) {
          // Withdrawn while on its way.
          workerShown = true;
          closeWorkerNotifications();
        }
      });
    }).catch(function (error) {
      console.warn('chatquest: the notification could not be shown: ' + error);
    });
  }

  function closeWorkerNotifications() {
    if (!workerShown) return;
    workerShown = false;
    worker().then(function (registration) {
      return registration ? registration.getNotifications() : [];
    }).then(function (list) {
      list.forEach(function (n) { n.close(); });
    }).catch(function () {});
  }

  function show(summary, body, iconPath, replace) {
    if (!supported() || Notification.permission !== 'granted') return;
    var options = {body: body, icon: icon(iconPath)};
    if (replace) {
      // One tag: a new notification takes the place of the one before.
      options.tag = GROUP_TAG;
      options.renotify = true;
    }
    var notification;
    try {
      notification = new Notification(summary, options);
    } catch (e) {
      showThroughWorker(summary, options, iconPath);
      return;
    }
    notification.onclick = function () {
      window.focus();
      notification.close();
    };
    shown.push(notification);
  }

  function mayAsk() {
    return !asked && supported() && Notification.permission === 'default' && !refused();
  }

  function request() {
    asked = true;
    var answer = Notification.requestPermission(remember);
    if (answer && answer.then) answer.then(remember);
  }

  function pressed() {
    // A press the page made up itself carries no activation.
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    stopWaitingForPress();
    if (mayAsk()) request();
  }

  function stopWaitingForPress() {
    if (!waitingForPress) return;
    waitingForPress = false;
    PRESSES.forEach(function (type) { window.removeEventListener(type, pressed, true); });
  }

  return {
    askPermission: function () {
      if (!mayAsk()) return;
      if (!navigator.userActivation || navigator.userActivation.isActive) {
        stopWaitingForPress();
        request();
        return;
      }
      if (waitingForPress) return;
      waitingForPress = true;
      PRESSES.forEach(function (type) { window.addEventListener(type, pressed, true); });
    },
    post: function (summary, body, iconPath, delayMs, replace) {
      if (delayMs > 0) {
        timers.push(setTimeout(function () { show(summary, body, iconPath, replace); }, delayMs));
      } else {
        show(summary, body, iconPath, replace);
      }
    },
    // Also forgets a request still waiting for a press: the switch may have been turned off.
    // The next wait asks again.
    cancelAll: function () {
      stopWaitingForPress();
      generation++;
      closeWorkerNotifications();
      timers.forEach(clearTimeout);
      timers = [];
      shown.forEach(function (n) { n.close(); });
      shown = [];
    }
  };
})();
