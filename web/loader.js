// The page around the game: downloads the build with a progress bar, shows errors that stay
// with a Retry button, tells the player what the saves cannot do, and keeps the build for
// offline play (web/sw.js). The build's files and sizes come from chatquest-build.js, the page's
// texts from chatquest-strings.js, both written next to the page when the game is linked.
(function () {
  'use strict';

  var build = window.CHATQUEST_BUILD || {version: '', files: {}};
  var texts = window.CHATQUEST_STRINGS || {};
  var params = new URLSearchParams(location.search);
  // Seconds without a byte before a download counts as stalled ("?stall=3" for the checks).
  var stallSeconds = Math.max(1, Math.min(120, parseInt(params.get('stall'), 10) || 20));

  var ids = {
    loading: 3950, failed: 3951, stalled: 3952, retry: 3953, storage: 3954,
    elsewhere: 3955, turn: 3956, stopped: 3957, noWasm: 3958, close: 3302, title: 3826
  };

  function systemLanguage() {
    var list = navigator.languages && navigator.languages.length ? navigator.languages
                                                                 : [navigator.language || ''];
    var first = String(list[0] || '').toLowerCase().split('-')[0];
    return first === 'ru' || first === 'uk' || first === 'be' ? 'RU' : 'EN';
  }
  var language = systemLanguage();

  function text(name) {
    var entry = texts[ids[name]];
    return entry ? entry[language] || entry.EN || '' : '';
  }

  var $ = function (id) { return document.getElementById(id); };
  var loading = $('loading');
  var bar = $('loading-bar');
  var percent = $('loading-percent');
  var message = $('loading-message');
  var retry = $('loading-retry');

  function applyTexts() {
    document.documentElement.lang = language.toLowerCase();
    document.title = text('title') || document.title;
    $('loading-title').textContent = text('title');
    $('turn-message').textContent = text('turn');
    retry.textContent = text('retry');
    $('notice-close').textContent = text('close');
    if (!message.dataset.error) {
      message.textContent = text('loading');
    }
  }

  // The game's own choice of language, once the saves are read, wins over the system's.
  function gameLanguage() {
    try {
      var prefs = JSON.parse(FS.readFile('/libsdl/chatquest/chatquest/prefs.json',
                                         {encoding: 'utf8'}));
      var lang = prefs && prefs.texts && prefs.texts.Lang;
      if (lang === 'RU' || lang === 'EN') {
        language = lang;
        applyTexts();
      }
    } catch (e) {
      // no preferences yet: the system's language stays
    }
  }

  // --- Notices over the game ---------------------------------------------------------------------

  var shown = {};
  Module.tellPlayer = function (what) {
    if (shown[what] || !text(what)) {
      return;
    }
    shown[what] = true;
    $('notice-text').textContent = text(what);
    $('notice').dataset.kind = what;
    $('notice').hidden = false;
  };
  $('notice-close').addEventListener('click', function () {
    $('notice').hidden = true;
    Module.canvas.focus();
  });

  // --- Downloads ---------------------------------------------------------------------------------

  // What the first screen needs; the bar shows these. The rest comes after the first frame.
  var FIRST = ['chatquest.wasm', 'chatquest.data'];
  var LATE = 'chatquest-late.data';
  var received = {};
  var barFiles = FIRST;
  function showProgress() {
    var total = 0;
    var got = 0;
    barFiles.forEach(function (name) {
      total += build.files[name] || 0;
      got += Math.min(received[name] || 0, build.files[name] || 0);
    });
    var value = total ? Math.floor(100 * got / total) : 0;
    bar.style.width = value + '%';
    percent.textContent = value + ' %';
  }

  function showError(kind, detail) {
    if (detail) {
      console.error('chatquest: ' + detail);
    }
    message.dataset.error = kind;
    message.textContent = text(kind);
    loading.dataset.state = 'error';
    retry.hidden = kind === 'noWasm';
    loading.hidden = false;
  }

  // The whole file, with progress; fails when nothing arrives for stallSeconds.
  function download(name, onProgress) {
    var controller = typeof AbortController === 'function' ? new AbortController() : null;
    var stalled = false;
    var timer = null;
    function watch() {
      clearTimeout(timer);
      timer = setTimeout(function () {
        stalled = true;
        if (controller) {
          controller.abort();
        }
      }, stallSeconds * 1000);
    }
    watch();
    received[name] = 0;
    var url = name + (build.version ? '?v=' + build.version : '');
    return fetch(url, {signal: controller ? controller.signal : undefined})
      .then(function (response) {
        if (!response.ok) {
          throw new Error(name + ': HTTP ' + response.status);
        }
        if (!response.body || !response.body.getReader) {
          return response.arrayBuffer();
        }
        var reader = response.body.getReader();
        var parts = [];
        var length = 0;
        function next() {
          return reader.read().then(function (step) {
            if (stalled) {
              throw new Error(name + ': stalled');
            }
            if (step.done) {
              var whole = new Uint8Array(length);
              var at = 0;
              parts.forEach(function (part) { whole.set(part, at); at += part.length; });
              return whole.buffer;
            }
            watch();
            parts.push(step.value);
            length += step.value.length;
            received[name] = length;
            onProgress();
            return next();
          });
        }
        return next();
      })
      .then(function (buffer) {
        clearTimeout(timer);
        if (stalled) {
          throw new Error(name + ': stalled');
        }
        received[name] = buffer.byteLength;
        onProgress();
        return buffer;
      }, function (error) {
        clearTimeout(timer);
        var failure = new Error(stalled ? name + ': nothing arrived for ' + stallSeconds + ' s'
                                        : String(error && error.message || error));
        failure.stalled = stalled;
        throw failure;
      });
  }

  var started = false;
  function start() {
    message.dataset.error = '';
    loading.dataset.state = 'loading';
    retry.hidden = true;
    message.textContent = text('loading');
    showProgress();
    if (typeof WebAssembly !== 'object') {
      showError('noWasm', 'no WebAssembly');
      return;
    }
    Promise.all(FIRST.map(function (name) { return download(name, showProgress); }))
      .then(function (files) {
        var wasm = files[0];
        var data = files[1];
        Module.instantiateWasm = function (imports, done) {
          WebAssembly.instantiate(wasm, imports).then(function (result) {
            done(result.instance, result.module);
          }, function (error) {
            showError('failed', 'the game could not be started: ' + error);
          });
          return {};
        };
        Module.getPreloadedPackage = function () { return data; };
        // The runtime's own script, kept inert in a template until its files are here.
        var inert = $('game-script').content.querySelector('script');
        var script = document.createElement('script');
        script.src = inert.getAttribute('src') + (build.version ? '?v=' + build.version : '');
        script.onerror = function () { showError('failed', 'chatquest.js did not load'); };
        started = true;
        document.body.appendChild(script);
      })
      .catch(function (error) {
        showError(error.stalled ? 'stalled' : 'failed', error.message);
      });
  }

  retry.addEventListener('click', function () {
    if (started) {
      location.reload();  // the runtime is already running: start afresh
    } else {
      start();
    }
  });

  Module.onRuntimeInitialized = function () {
    gameLanguage();
    loading.hidden = true;
    Module.canvas.focus();
  };
  // The late assets and the offline copy wait until the first frame is drawn, so that nothing
  // shares the network before.
  Module.onFirstFrame = function () {
    Module.firstFrameAt = performance.now();
    fetchLate(0);
  };
  // A tap on Play before the late assets are in: the loading screen shows their bar meanwhile.
  Module.onWaitingForLateAssets = function (waiting) {
    Module.lateAssets.waitedFor = Module.lateAssets.waitedFor || waiting;
    if (message.dataset.error) {
      return;
    }
    barFiles = [LATE];
    loading.dataset.state = 'loading';
    message.textContent = text('loading');
    showProgress();
    loading.hidden = !waiting;
  };

  // --- After the first frame ----------------------------------------------------------------

  // The late assets go into the game's asset folder all in one go, between two of its frames:
  // the game waits for them (engine/platform/LateAssets.h), so a failed download is tried again,
  // and told on screen once it keeps failing.
  var LATE_RETRY_SECONDS = [2, 5, 15, 30];
  Module.lateAssets = {state: 'waiting', tries: 0};
  function fetchLate(failures) {
    Module.lateAssets.state = 'downloading';
    Module.lateAssets.tries = failures + 1;
    download(LATE, showProgress)
      .then(function (buffer) {
        var bytes = new Uint8Array(buffer);
        (build.late || []).forEach(function (entry) {
          var path = '/assets/' + entry[0];
          FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
          FS.writeFile(path, bytes.subarray(entry[1], entry[1] + entry[2]));
        });
        Module.lateAssets.state = 'arrived';
        Module.lateAssets.at = performance.now();
        keepOffline();
      })
      .catch(function (error) {
        console.warn('chatquest: ' + error.message);
        Module.lateAssets.state = 'failed';
        if (failures + 1 >= LATE_RETRY_SECONDS.length) {
          showError(error.stalled ? 'stalled' : 'failed', error.message);
          started = true;  // Retry reloads the page
          return;
        }
        setTimeout(function () { fetchLate(failures + 1); },
                   LATE_RETRY_SECONDS[failures] * 1000);
      });
  }
  Module.onAbort = function (what) {
    Module.canvas.style.visibility = 'hidden';
    showError('stopped', 'the game stopped: ' + what);
    retry.hidden = false;
  };
  Module.setStatus = function (line) {
    if (line) {
      console.log('chatquest: ' + line);
    }
  };
  Module.print = function (line) { console.log(line); };
  Module.printErr = function (line) { console.warn(line); };
  window.addEventListener('error', function (event) {
    if (started) {
      showError('stopped', event.message);
    }
  });

  // --- The page's shape ---------------------------------------------------------------------------

  // The canvas follows the viewport between 9:21 and 9:16 and keeps clear of the safe area; a
  // phone on its side is asked to turn (CSS does the measuring; this keeps the state in step).
  function fit() {
    var sideways = window.innerWidth > window.innerHeight && window.innerHeight < 540 &&
                   matchMedia('(pointer: coarse)').matches;
    document.body.classList.toggle('sideways', sideways);
  }
  window.addEventListener('resize', fit);
  fit();

  // --- Offline -------------------------------------------------------------------------------------

  // Taken once the whole build is here, from the browser's cache: on a first visit the offline
  // copy never competes with the download the player waits for.
  function keepOffline() {
    if ('serviceWorker' in navigator && location.protocol !== 'file:' && build.version) {
      navigator.serviceWorker.register('sw.js').catch(function (error) {
        console.warn('chatquest: no offline copy: ' + error);
      });
    }
  }

  applyTexts();
  start();
})();
