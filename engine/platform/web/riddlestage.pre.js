// Runs inside the game's module, before main: the data folder on IndexedDB, the command
// line from the page's address, and the copies to IndexedDB the game asks for.

// The page hands the command line in Module.riddlestageArgs. A script named there is an
// address, fetched before main and read from /scripts.
var riddlestageScripts = [];
function riddlestageFetchScripts(args) {
  for (var i = 0; i + 1 < args.length; ++i) {
    if (args[i] !== '--script') continue;
    var file = '/scripts/' + args[i + 1].split('/').pop();
    riddlestageScripts.push({url: args[i + 1], file: file});
    args[i + 1] = file;
  }
}

var riddlestageSyncing = false, riddlestageSyncAgain = false, riddlestageSyncDue = false;
function riddlestageSyncNow() {
  if (riddlestageSyncing) {
    riddlestageSyncAgain = true;
    return;
  }
  riddlestageSyncing = true;
  FS.syncfs(false, function (err) {
    riddlestageSyncing = false;
    if (err) console.warn('riddlestage: the data folder could not be saved to IndexedDB: ' + err);
    if (riddlestageSyncAgain) {
      riddlestageSyncAgain = false;
      riddlestageSyncNow();
    }
  });
}
// Asked for after each commit: copied once the commit has returned, once for any
// number of asks meanwhile.
Module['riddlestageSync'] = function () {
  if (riddlestageSyncDue) return;
  riddlestageSyncDue = true;
  setTimeout(function () {
    riddlestageSyncDue = false;
    riddlestageSyncNow();
  }, 0);
};

Module['noInitialRun'] = true;
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  ENV['XDG_DATA_HOME'] = '/data';
  addRunDependency('riddlestage-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('riddlestage: the saved data could not be read from IndexedDB: ' + err);
    removeRunDependency('riddlestage-data');
  });
  FS.mkdir('/scripts');
  riddlestageFetchScripts(Module['riddlestageArgs'] = Module['riddlestageArgs'] || []);
  riddlestageScripts.forEach(function (s) {
    addRunDependency('riddlestage-script ' + s.url);
    fetch(s.url).then(function (r) {
      if (!r.ok) throw new Error(s.url + ': ' + r.status);
      return r.text();
    }).then(function (text) {
      FS.writeFile(s.file, text);
      removeRunDependency('riddlestage-script ' + s.url);
    }, function (e) {
      console.error('riddlestage: cannot fetch the script ' + e);
    });
  });
}]);
Module['onRuntimeInitialized'] = function () {
  var code = Module['callMain'](Module['riddlestageArgs']);
  if (Module['onGameReturned']) Module['onGameReturned'](code);
};

addEventListener('pagehide', riddlestageSyncNow);
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') riddlestageSyncNow();
});
