// WindowHostWeb.pre.js: runs in the page before the game starts. The save folder is an IDBFS
// mount that is filled from the page's IndexedDB first, so that a reload continues the game;
// WindowHostWeb.js copies it back after each write-back. IndexedDB's copy finishes some frames
// later, so each write-back also leaves a copy of save.db in localStorage at once; both carry a
// number that grows with each write-back, and the game starts from the newer one. The assets
// come packed with the page.
Module['saveFolder'] = '/save';
Module['saveCopyKey'] = 'parcel-depot-save';  // localStorage's copy: "NUMBER:BASE64"
Module['saveNumber'] = 0;                      // of the newest copy, kept in save.number too
Module['arguments'] = ['--save-dir', Module['saveFolder'], '--assets', '/assets'];
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function() {
    var folder = Module['saveFolder'];
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('depot-save');
    FS.syncfs(true, function(error) {
        if (error) {
            console.error('The browser gives no saved game; a new one starts:', error);
        }
        depotTakeNewestSave(folder);
        if (window.depotStartSave) {  // the browser test's save to play from
            depotPutSave(folder, window.depotStartSave, Module['saveNumber'] + 1);
        }
        removeRunDependency('depot-save');
    });
});

function depotPutSave(folder, bytes, number) {
    ['save.db-journal', 'save.db-wal', 'save.db-shm'].forEach(function(name) {
        if (FS.analyzePath(folder + '/' + name).exists) {
            FS.unlink(folder + '/' + name);
        }
    });
    FS.writeFile(folder + '/save.db', bytes);
    FS.writeFile(folder + '/save.number', String(number));
    Module['saveNumber'] = number;
}

// Puts localStorage's copy in the save folder unless IndexedDB's is newer.
function depotTakeNewestSave(folder) {
    var numberFile = folder + '/save.number';
    var kept = FS.analyzePath(numberFile).exists ? Number(FS.readFile(numberFile, { encoding: 'utf8' })) : 0;
    Module['saveNumber'] = kept || 0;
    var copy = null;
    try {
        copy = window.localStorage.getItem(Module['saveCopyKey']);
    } catch (error) {
        console.error('The browser gives no copy of the saved game in localStorage:', error);
    }
    var colon = copy ? copy.indexOf(':') : -1;
    var number = colon > 0 ? Number(copy.slice(0, colon)) : 0;
    // localStorage's copy is written at once at each write-back, IndexedDB's some frames later,
    // and emscripten's copy to IndexedDB reads a file's contents only when it writes them, so it
    // may hold a number whose save.db it has not copied yet: the same number is localStorage's.
    if (!(number > 0 && number >= Module['saveNumber'])) {
        return;
    }
    var text = '';
    try {
        text = atob(copy.slice(colon + 1));
    } catch (error) {
        text = '';
    }
    if (text.slice(0, 16) !== 'SQLite format 3\0') {  // the first bytes of every SQLite file
        console.error('The copy of the saved game in localStorage is broken; IndexedDB\'s is played');
        return;
    }
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) {
        bytes[i] = text.charCodeAt(i);
    }
    depotPutSave(folder, bytes, number);
}
