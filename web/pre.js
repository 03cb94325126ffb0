// Runs before the game starts. The per-user data folder (saves, prefs.json, the log) is SDL's
// /libsdl/chatquest/chatquest/: a file system in memory whose contents are kept in the browser's
// IndexedDB. It is read back before main runs, and written back after every change the game
// makes (the game calls Module.persistDataFolder after each atomic write, move and delete).
var dataFolderLoaded = false;
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('chatquest-data');
  FS.syncfs(true, function (error) {
    if (error) {
      // The game then starts as on a first launch. Writing back would make the browser's copy
      // match that empty folder, deleting what it kept: nothing is written back this session.
      console.error('The saved games could not be read from the browser: ' + error +
                    '; nothing is stored until the page is opened again');
    } else {
      dataFolderLoaded = true;
    }
    removeRunDependency('chatquest-data');
  });
});

// One write-back runs at a time; changes made while it runs are taken by one more after it.
Module.persistDataFolder = (function () {
  var running = false;
  var again = false;
  function run() {
    running = true;
    again = false;
    FS.syncfs(false, function (error) {
      if (error) {
        console.error('The saved games could not be stored in the browser: ' + error);
      }
      running = false;
      if (again) {
        run();
      }
    });
  }
  return function () {
    if (!dataFolderLoaded) {
      return;
    }
    if (running) {
      again = true;
    } else {
      run();
    }
  };
})();

// A fixed frame rate instead of the browser's animation frames, from the page's address
// ("?fps=30"): headless browsers that render on demand do not run animation frames.
Module.fixedFrameRate = (function () {
  var match = /[?&]fps=(\d{1,3})(&|$)/.exec(location.search);
  var fps = match ? parseInt(match[1], 10) : 0;
  return fps >= 1 && fps <= 240 ? fps : 0;
})();
