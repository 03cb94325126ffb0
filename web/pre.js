// Runs before the game starts. The per-user data folder (saves, prefs.json, the log) is SDL's
// /libsdl/chatquest/chatquest/: a file system in memory whose contents are kept in the browser's
// IndexedDB. It is read back before main runs, and written back after every change the game
// makes (the game calls Module.persistDataFolder after each atomic write, move and delete).
//
// What is kept must never be lost without the player hearing of it:
// - storage blocked, missing or full: the page tells the player once (Module.tellPlayer, from
//   web/loader.js) that progress cannot be kept in this browser;
// - a write-back that does not finish in time counts as failed and is tried again later;
// - only one tab writes: it holds a lock for its lifetime, and a generation number stored beside
//   the saves refuses a write-back from a tab that loaded an older copy than what is stored.
var DATA_ROOT = '/libsdl';
var GENERATION_KEY = 'chatquest-saves-generation';
var SAVES_LOCK = 'chatquest-saves';
var WRITE_BACK_TIMEOUT_MS = 10000;
var RETRY_DELAYS_MS = [2000, 5000, 15000, 30000];
var MAX_CHANGED_UNDERFOOT = 3;

var dataFolder = {
  loaded: false,     // read back from the browser: write-backs may run
  writable: true,    // false once another tab owns the saves
  generation: 0,     // what this tab loaded (then wrote) last
  failures: 0,       // write-backs failed in a row
  toldNoStorage: false,
  toldElsewhere: false
};

function tellPlayer(what) {
  if (Module.tellPlayer) {
    Module.tellPlayer(what);
  } else {
    console.warn('chatquest: ' + what);
  }
}

function tellNoStorage(reason) {
  console.error('The saved games cannot be kept in this browser: ' + reason);
  if (!dataFolder.toldNoStorage) {
    dataFolder.toldNoStorage = true;
    tellPlayer('storage');
  }
}

function tellOpenElsewhere() {
  dataFolder.writable = false;
  if (!dataFolder.toldElsewhere) {
    dataFolder.toldElsewhere = true;
    console.warn('The game is open in another tab: this one keeps nothing');
    tellPlayer('elsewhere');
  }
}

// The stored generation; null when the browser keeps none (no local storage at all).
function storedGeneration() {
  try {
    var text = window.localStorage.getItem(GENERATION_KEY);
    var value = text === null ? 0 : parseInt(text, 10);
    return isFinite(value) ? value : 0;
  } catch (e) {
    return null;
  }
}

function storeGeneration(value) {
  try {
    window.localStorage.setItem(GENERATION_KEY, String(value));
    return true;
  } catch (e) {
    return false;
  }
}

// The lock is held until the tab closes; a tab that cannot take it at once is the second one.
function takeSavesLock(then) {
  if (!navigator.locks || !navigator.locks.request) {
    then(true);  // no locks here: the generation number alone guards the saves
    return;
  }
  navigator.locks.request(SAVES_LOCK, {ifAvailable: true}, function (lock) {
    then(lock !== null);
    return lock ? new Promise(function () {}) : undefined;
  }).catch(function () { then(true); });
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(DATA_ROOT);
  addRunDependency('chatquest-data');
  var done = false;
  function finish() {
    if (!done) {
      done = true;
      removeRunDependency('chatquest-data');
    }
  }
  var hasIndexedDB = false;
  try {
    hasIndexedDB = !!window.indexedDB;
  } catch (e) {
    // a browser that blocks the site's storage may throw on the very look-up
  }
  if (!hasIndexedDB) {
    // The folder stays in memory: the game plays, and the player knows it keeps nothing.
    tellNoStorage('this browser has no IndexedDB');
    finish();
    return;
  }
  try {
    FS.mount(IDBFS, {}, DATA_ROOT);
  } catch (e) {
    tellNoStorage(String(e));
    finish();
    return;
  }
  // A storage that never answers must not hold the game on its loading screen.
  var timer = setTimeout(function () {
    tellNoStorage('reading the saved games took too long');
    finish();
  }, WRITE_BACK_TIMEOUT_MS);
  takeSavesLock(function (owner) {
    FS.syncfs(true, function (error) {
      clearTimeout(timer);
      if (done) {
        return;  // timed out already: the game started without them and writes nothing back
      }
      if (error) {
        // The game then starts as on a first launch. Writing back would make the browser's
        // copy match that empty folder, deleting what it kept: nothing is written back.
        tellNoStorage('the saved games could not be read: ' + error);
      } else {
        dataFolder.loaded = true;
        var stored = storedGeneration();
        dataFolder.generation = stored === null ? 0 : stored;
        if (!owner) {
          tellOpenElsewhere();
        }
      }
      finish();
    });
  });
});

// One write-back runs at a time; changes made while it runs are taken by one more after it. A
// failed one is tried again after a pause, longer each time.
Module.persistDataFolder = (function () {
  var running = false;
  var again = false;
  var retryTimer = null;
  var attempt = 0;
  var changedUnderfoot = 0;  // write-backs in a row failed while the game changed the folder

  function failed(reason) {
    running = false;
    changedUnderfoot = 0;
    dataFolder.failures++;
    tellNoStorage(reason);
    var delay = RETRY_DELAYS_MS[Math.min(dataFolder.failures - 1, RETRY_DELAYS_MS.length - 1)];
    if (retryTimer === null) {
      retryTimer = setTimeout(function () {
        retryTimer = null;
        request();
      }, delay);
    }
  }

  function run() {
    var stored = storedGeneration();
    if (stored !== null && stored > dataFolder.generation) {
      tellOpenElsewhere();  // another tab stored a newer copy: this one must not overwrite it
      return;
    }
    running = true;
    again = false;
    var mine = ++attempt;
    var timer = setTimeout(function () {
      if (mine === attempt && running) {
        failed('storing the saved games took too long');
      }
    }, WRITE_BACK_TIMEOUT_MS);
    FS.syncfs(false, function (error) {
      clearTimeout(timer);
      if (mine !== attempt || !running) {
        return;  // given up on already; a later write-back carries its changes
      }
      if (error) {
        // The game moving a file while it was being stored fails the write-back too; one more,
        // which sees the folder as it is now, tells that apart from storage that is broken.
        if (again && changedUnderfoot < MAX_CHANGED_UNDERFOOT) {
          changedUnderfoot++;
          running = false;
          request();
          return;
        }
        failed('the saved games could not be stored: ' + error);
        return;
      }
      changedUnderfoot = 0;
      running = false;
      dataFolder.failures = 0;
      dataFolder.generation++;
      if (!storeGeneration(dataFolder.generation) && stored !== null) {
        tellNoStorage('the saves\' generation could not be stored');
      }
      if (again) {
        request();
      }
    });
  }

  function request() {
    if (!dataFolder.loaded || !dataFolder.writable) {
      return;
    }
    if (running) {
      again = true;
    } else {
      run();
    }
  }
  return request;
})();

// What the page's notices and the tests read of the saves' state.
Module.dataFolderState = function () {
  return {
    loaded: dataFolder.loaded,
    writable: dataFolder.writable,
    generation: dataFolder.generation,
    failures: dataFolder.failures
  };
};

// A fixed frame rate instead of the browser's animation frames, from the page's address
// ("?fps=30"): headless browsers that render on demand do not run animation frames.
Module.fixedFrameRate = (function () {
  var match = /[?&]fps=(\d{1,3})(&|$)/.exec(location.search);
  var fps = match ? parseInt(match[1], 10) : 0;
  return fps >= 1 && fps <= 240 ? fps : 0;
})();
