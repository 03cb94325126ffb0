// Keeps one build of the game for offline play. The build step writes its version (a hash of
// its files) and file list in place of the markers. A new build installs beside the old one as
// a whole and takes over once no page of the old one is open (the next visit); each build is
// served from its own cache only, so that files of two builds never mix.
'use strict';

var VERSION = '@VERSION@';
var FILES = ['@FILES@'];
var CACHE = 'chatquest-' + VERSION;
var PREFIX = 'chatquest-';

// The page has fetched these with the build's version in their address just before it asked
// for this worker: the copies in the browser's cache are this build's, and no second download
// is needed. The rest are checked with the server (small, and named without a version).
var VERSIONED = ['chatquest.js', 'chatquest.wasm', 'chatquest.data', 'chatquest-late.data'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(FILES.map(function (name) {
      var request = VERSIONED.indexOf(name) >= 0 ? new Request(name + '?v=' + VERSION)
                                                 : new Request(name, {cache: 'no-cache'});
      return fetch(request).then(function (response) {
        if (!response.ok) {
          throw new Error(name + ': HTTP ' + response.status);
        }
        return cache.put(name, response);
      });
    }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(PREFIX) === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') {
    return;
  }
  var url = new URL(request.url);
  if (url.origin !== location.origin) {
    return;
  }
  var scope = new URL(self.registration.scope);
  var name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) {
    name = 'chatquest.html';
  }
  if (FILES.indexOf(name) < 0) {
    return;  // not part of the build: the network as usual
  }
  // The page's address may carry settings ("?fps=30") and its files the build's version.
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (kept) {
      return kept || fetch(request);
    });
  }));
});

// A notification the page showed through this worker (phone browsers have no other way) brings
// the game's tab back, or opens the game when its tab has gone.
self.addEventListener('notificationclick', function (event) {
  event.notification.close();
  event.waitUntil(self.clients.matchAll({type: 'window', includeUncontrolled: true})
    .then(function (windows) {
      return windows.length ? windows[0].focus() : self.clients.openWindow(self.registration.scope);
    }));
});
