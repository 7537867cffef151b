// Runs inside the game's module, before main: the player's saves live in
// the browser's IndexedDB, mounted where the game keeps its documents and
// read in before the game starts. The game calls Module.gorvantaSaved()
// after each save has been written and renamed into place.
Module['arguments'] = ['--data-dir', '/save', '--assets', '/assets'].concat(Module['arguments'] || []);
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('gorvanta: cannot read the saves: ' + err);
    removeRunDependency('saves');
  });
});
(function () {
  var syncing = false, again = false;
  function sync() {
    syncing = true;
    again = false;
    FS.syncfs(false, function (err) {
      if (err) console.warn('gorvanta: cannot keep the saves: ' + err);
      syncing = false;
      if (again) sync();
      else if (Module['onSavesKept']) Module['onSavesKept']();
    });
  }
  // A save while one is being kept is kept right after it.
  Module['gorvantaSaved'] = function () {
    if (syncing) again = true;
    else sync();
  };
})();
